/*
 * Changes the values of the parameters Block has already added instead of adding its own; only
 * length differs, 5 instead of 8.
 */
#include "mesh/standard_block.h"

#include <string>
#include <string_view>
#include <utility>

#include "framework/parameters/float.h"

namespace Pavix {

void StandardBlock::Setup() {
    // Has to run first, since the loop below expects all three parameters to exist.
    Block::Setup();
    using namespace std::string_view_literals;
    for (const auto& [name, value] :
         {std::pair{"width"sv, 10.0f}, std::pair{"height"sv, 3.0f}, std::pair{"length"sv, 5.0f}}) {
        // The failure message is only put together when the lookup fails.
        auto* parameter = vexaPLY::ParameterKind<Float>(PeekParameter(name));
        // Reached when the parameter is absent or not a Float; CastObject then reports the failure
        // by name.
        if (parameter == nullptr) {
            parameter = vexaPLY::CastObject<Float>(
                            SelectParameter(name),
                            std::string("StandardBlock parameter \"") + std::string(name) + "\"")
                            .get();
        }
        parameter->current_value = value;
        parameter->default_value = value;
    }
}

}  // namespace Pavix
