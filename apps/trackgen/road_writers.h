// The three output forms of seamroad-trackgen.
//   JSON: the seed, every piece's placement, angles, coupling point and corners
//         (piece-local and world), and the road's digest.
//   OBJ, glTF: the road's world-space mesh with one material group per face
//         kind (front, back, left, right, upper, bottom), in right-handed axes
//         (z negated and each triangle's order reversed, so that triangles still
//         face outward, counter-clockwise seen from outside).
#pragma once

#include <ostream>

#include "apps/trackgen/road_sampler.h"

namespace trackgen {

void WriteJson(const SampledRoad& road, std::ostream& out);
void WriteObj(const SampledRoad& road, std::ostream& out);
/// Fails with std::runtime_error when tinygltf cannot write the model.
void WriteGltf(const SampledRoad& road, std::ostream& out);

}  // namespace trackgen
