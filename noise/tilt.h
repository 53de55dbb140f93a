// Tilt: one of the three distortions of a track piece.
#pragma once

#include "noise/distortion.h"

namespace Pavix {

/// Banks a track piece about z: angles 89.9 to 90.1. The track piece generator uses the angle
/// minus 90.
class Tilt : public Distortion {
public:
    using Distortion::Distortion;

protected:
    void Setup() override { SetUpTrackDistortion(89.9f, 90.1f); }
};

}  // namespace Pavix
