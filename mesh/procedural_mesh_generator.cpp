#include "mesh/procedural_mesh_generator.h"

namespace Pavix {

void ProceduralMeshGenerator::Generate(const std::shared_ptr<vexaPLY::vPResource>&) {}

}  // namespace Pavix
