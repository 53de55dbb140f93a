#include "mesh/block.h"

#include <string>
#include <utility>

#include "framework/parameters/float.h"

namespace Pavix {

void Block::Setup() {
    ProceduralMesh::Setup();
    for (const auto& [name, value] :
         {std::pair{"width", 10.0f}, std::pair{"height", 3.0f}, std::pair{"length", 8.0f}}) {
        auto parameter = vexaPLY::Create<Float>(std::string(name));
        parameter->current_value = value;
        parameter->default_value = value;
        AddParameter(name, parameter);
    }
}

}  // namespace Pavix
