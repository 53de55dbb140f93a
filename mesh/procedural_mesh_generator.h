// ProceduralMeshGenerator: the base of the generators that fill mesh artifacts.
// On its own it does nothing.
#pragma once

#include <memory>

#include "framework/vp_generator.h"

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
};

}  // namespace Pavix
