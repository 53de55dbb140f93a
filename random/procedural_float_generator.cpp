/*
 * Checks the resource's type, then draws; a wrong resource throws before any reseeding.
 */
#include "random/procedural_float_generator.h"

#include "framework/parameters/procedural_float.h"
#include "random/procedural_draw.h"

namespace Pavix {

void ProceduralFloatGenerator::Generate(const std::shared_ptr<vexaPLY::vPResource>& resource) {
    auto& parameter = detail::ParameterOfKind<ProceduralFloat>(
        resource, "Pavix.ProceduralFloatGenerator", "Pavix.ProceduralFloat");
    // The optional is never empty here, but the shared drawing step calls value_or.
    detail::DrawProceduralValue(
        *this, parameter, [](double draw) { return std::optional<float>(DrawToFloat(draw)); });
}

}  // namespace Pavix
