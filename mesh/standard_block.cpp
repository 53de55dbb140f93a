#include "mesh/standard_block.h"

#include <string>
#include <utility>

#include "framework/parameters/float.h"

namespace Pavix {

void StandardBlock::Setup() {
    Block::Setup();
    for (const auto& [name, value] :
         {std::pair{"width", 10.0f}, std::pair{"height", 3.0f}, std::pair{"length", 5.0f}}) {
        auto parameter = vexaPLY::CastObject<Float>(
            SelectParameter(name), std::string("StandardBlock parameter \"") + name + "\"");
        parameter->current_value = value;
        parameter->default_value = value;
    }
}

}  // namespace Pavix
