// ProceduralMeshGenerator: the base of the generators that fill mesh artifacts.
// On its own it does nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/vp_generator.h"
#include "noise/px_noise.h"

namespace Pavix {

class ProceduralMeshGenerator : public vexaPLY::vPGenerator {
public:
    using vPGenerator::vPGenerator;

    /// Does nothing.
    void Generate(const std::shared_ptr<vexaPLY::vPResource>& resource) override;
    /// Holds nothing to release.
    void Terminate() override {}

protected:
    /// Acquires nothing.
    void Setup() override {}

    /// A new ProceduralNoise artifact seeded with `seed`, run through a
    /// ProceduralNoiseGenerator; answers that artifact's noise list (the base noise
    /// generator builds none, so the answer is null until a subclass uses a
    /// generator of its own kind).
    std::shared_ptr<PXNoise> GenerateNoise(std::uint64_t seed);
};

}  // namespace Pavix
