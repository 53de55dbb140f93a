/*
 * Registers the three sizes as Float parameters that start at their defaults.
 */
#include "mesh/block.h"

#include <string>
#include <string_view>
#include <utility>

#include "framework/parameters/float.h"

namespace Pavix {

void Block::Setup() {
    ProceduralMesh::Setup();
    using namespace std::string_view_literals;
    // BlockGenerator looks these names up by the same spelling; a renamed one would make its
    // Generate fail.
    for (const auto& [name, value] :
         {std::pair{"width"sv, 10.0f}, std::pair{"height"sv, 3.0f}, std::pair{"length"sv, 8.0f}}) {
        auto parameter = vexaPLY::Create<Float>(std::string(name));
        parameter->current_value = value;
        parameter->default_value = value;
        AddParameter(name, std::move(parameter));
    }
}

}  // namespace Pavix
