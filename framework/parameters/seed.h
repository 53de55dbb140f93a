// Seed: the parameter kind of a 64-bit seed; a ProceduralUlong in all but name,
// handed out by SeedGenerator (random/seed_generator.h).
#pragma once

#include "framework/parameters/procedural_ulong.h"

namespace Pavix {

class Seed : public ProceduralUlong {
public:
    using ProceduralUlong::ProceduralUlong;
};

}  // namespace Pavix
