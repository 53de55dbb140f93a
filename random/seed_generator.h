// SeedGenerator: hands out the seed chain. Seeded once with SetSeed, each
// Generate() returns the next 64-bit seed of its series as a new Seed
// parameter; the series goes on across calls until the next SetSeed.
#pragma once

#include <memory>

#include "framework/parameters/seed.h"
#include "random/procedural_ulong_generator.h"

namespace Pavix {

class SeedGenerator : public ProceduralUlongGenerator {
public:
    using ProceduralUlongGenerator::Generate;
    using ProceduralUlongGenerator::ProceduralUlongGenerator;

    /// A new Seed named "seed" whose current and default values are the next
    /// value of the series: a uniform draw from 0 to 2^64 (not reseeded),
    /// truncated to 64 bits. Its bounds span the whole type, its mean and
    /// deviation are 0, its distribution UNIFORM and its own seed 0. Call
    /// SetSeed before the first call.
    std::shared_ptr<Seed> Generate();
};

}  // namespace Pavix
