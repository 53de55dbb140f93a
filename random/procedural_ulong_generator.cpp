/*
 * Casts the resource, then runs the shared drawing step.
 */
#include "random/procedural_ulong_generator.h"

#include "framework/parameters/procedural_ulong.h"
#include "random/procedural_draw.h"

namespace Pavix {

void ProceduralUlongGenerator::Generate(const std::shared_ptr<vexaPLY::vPResource>& resource) {
    auto& parameter = detail::ParameterOfKind<ProceduralUlong>(
        resource, "Pavix.ProceduralUlongGenerator", "Pavix.ProceduralUlong");
    // DrawToUlong already returns an optional; empty, for a negative draw, stores the minimum.
    detail::DrawProceduralValue(*this, parameter, DrawToUlong);
}

}  // namespace Pavix
