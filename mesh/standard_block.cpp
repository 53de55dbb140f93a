#include "mesh/standard_block.h"

#include <string>
#include <utility>

#include "framework/parameters/float.h"

namespace Pavix {

void StandardBlock::Setup() {
    Block::Setup();
    for (const auto& [name, value] :
         {std::pair{"width", 10.0f}, std::pair{"height", 3.0f}, std::pair{"length", 5.0f}}) {
        // The failure message is only put together when the lookup fails.
        const std::shared_ptr<vexaPLY::vPParameter> found = SelectParameter(name);
        auto* parameter = dynamic_cast<Float*>(found.get());
        if (parameter == nullptr) {
            parameter = vexaPLY::CastObject<Float>(
                            found, std::string("StandardBlock parameter \"") + name + "\"")
                            .get();
        }
        parameter->current_value = value;
        parameter->default_value = value;
    }
}

}  // namespace Pavix
