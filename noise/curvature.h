// Curvature: one of the three distortions of a track piece.
#pragma once

#include "noise/distortion.h"

namespace Pavix {

/// Bends a track piece about y: angles 88.0 to 92.0. The track piece generator uses the angle
/// minus 90.
class Curvature : public Distortion {
public:
    using Distortion::Distortion;

protected:
    void Setup() override { SetUpTrackDistortion(88.0f, 92.0f); }
};

}  // namespace Pavix
