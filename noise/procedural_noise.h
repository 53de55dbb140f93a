// ProceduralNoise: the base of the abstract artifacts that describe noise.
#pragma once

#include <memory>

#include "framework/vp_abstract.h"
#include "noise/px_noise.h"

namespace Pavix {

/// The base of the noise artifacts: holds the noise list its generator builds.
class ProceduralNoise : public vexaPLY::vPAbstract {
public:
    using vPAbstract::vPAbstract;

    void Terminate() override {}

    /// The noise list built by the last generation; null until the first. Each
    /// generation replaces it with a new list.
    std::shared_ptr<PXNoise> noise;

protected:
    void Setup() override {}
};

}  // namespace Pavix
