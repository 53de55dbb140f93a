#include "random/seed_generator.h"

#include <limits>

#include "framework/vp_object.h"
#include "random/draw_conversion.h"

namespace Pavix {

std::shared_ptr<Seed> SeedGenerator::Generate() {
    auto seed = vexaPLY::Create<Seed>("seed");
    seed->SetDeviationValue(0);
    seed->SetDistribution(UNIFORM);
    seed->SetMaxValue(std::numeric_limits<std::uint64_t>::max());
    seed->SetMinValue(0);
    seed->SetMeanValue(0);
    // A draw from [0, 2^64) is never negative; the fallback is only formal.
    const std::uint64_t value = DrawToUlong(Uniform(0.0, 0x1.0p64)).value_or(0);
    seed->SetValue(value);
    seed->SetDefaultValue(value);
    return seed;
}

}  // namespace Pavix
