// ProceduralNoiseGenerator: the base of the noise generators (perlin_noise_generator.h,
// distortion_generator.h).
#pragma once

#include <memory>

#include "framework/vp_generator.h"

namespace Pavix {

/// The base of the noise generators. Generate accepts anything and leaves it
/// untouched: an artifact run through it gets no noise list.
class ProceduralNoiseGenerator : public vexaPLY::vPGenerator {
public:
    using vPGenerator::vPGenerator;

    void Terminate() override {}
    void Generate(const std::shared_ptr<vexaPLY::vPResource>& resource) override;

protected:
    void Setup() override {}
};

}  // namespace Pavix
