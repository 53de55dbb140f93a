// ProceduralFloatGenerator: draws a new current value for a ProceduralFloat (or a subclass).
#pragma once

#include <memory>

#include "framework/vp_resource.h"
#include "random/prn_generator.h"

namespace Pavix {

class ProceduralFloatGenerator : public PRNGenerator {
public:
    using PRNGenerator::PRNGenerator;

    /// Reseeds this tool with the parameter's seed and replaces its current
    /// value by a fresh draw of its distribution (see random/procedural_draw.h);
    /// the default value is never touched. Fails with MissingObjectError for no
    /// resource and InvalidCastError for one that is not a ProceduralFloat,
    /// leaving it unchanged.
    void Generate(const std::shared_ptr<vexaPLY::vPResource>& resource) override;
};

}  // namespace Pavix
