/*
 * Gives Generate an empty base body, so building a graph takes an override.
 */
#include "noise/procedural_noise_generator.h"

namespace Pavix {

void ProceduralNoiseGenerator::Generate(const std::shared_ptr<vexaPLY::vPResource>&) {}

}  // namespace Pavix
