/*
 * Supplies an empty Generate for subclasses to override and a helper that runs a seeded artifact
 * through a noise generator.
 */
#include "mesh/procedural_mesh_generator.h"

#include "framework/vp_object.h"
#include "noise/procedural_noise.h"
#include "noise/procedural_noise_generator.h"

namespace Pavix {

void ProceduralMeshGenerator::Generate(const std::shared_ptr<vexaPLY::vPResource>&) {}

std::shared_ptr<PXNoise> ProceduralMeshGenerator::GenerateNoise(std::uint64_t seed) {
    auto artifact = vexaPLY::Create<ProceduralNoise>();
    // Set before Generate, which receives the artifact already seeded.
    artifact->SetSeed(seed);
    vexaPLY::Create<ProceduralNoiseGenerator>()->Generate(artifact);
    return artifact->noise;
}

}  // namespace Pavix
