/*
 * Casts the resource, then has the shared step reseed, draw and store.
 */
#include "random/procedural_integer_generator.h"

#include "framework/parameters/procedural_integer.h"
#include "random/procedural_draw.h"

namespace Pavix {

void ProceduralIntegerGenerator::Generate(const std::shared_ptr<vexaPLY::vPResource>& resource) {
    auto& parameter = detail::ParameterOfKind<ProceduralInteger>(
        resource, "Pavix.ProceduralIntegerGenerator", "Pavix.ProceduralInteger");
    // Truncation comes before the clamp: a normal draw of -2.7 is clamped as -2.
    detail::DrawProceduralValue(*this, parameter, [](double draw) {
        return std::optional<std::int32_t>(DrawToInteger(draw));
    });
}

}  // namespace Pavix
