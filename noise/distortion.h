// Distortion: Perlin noise that bends a track piece, the position where it is
// sampled and the angle range the sample is mapped onto. Its three kinds are
// Curvature, Inclination and Tilt (curvature.h, inclination.h, tilt.h).
#pragma once

#include <memory>

#include "noise/perlin_noise.h"
#include "noise/px_points.h"

namespace Pavix {

class Float;

/// Adds to the Perlin noise parameters, all of class Float with equal current and
/// default values:
///   "point_x", "point_y", "point_z"  0.0   where the noise is sampled
///   "start_angle"                    45.0  degrees the noise value -1 maps to
///   "end_angle"                      135.0 degrees the noise value +1 maps to
///   "distortion_angle"               0.0   the result, written by DistortionGenerator
class Distortion : public PerlinNoise {
public:
    using PerlinNoise::PerlinNoise;

    /// The sample of the last generation (one point whose height is the noise
    /// value used); null until the first. Each generation replaces it.
    std::shared_ptr<PXPoints> points;

protected:
    void Setup() override;

    /// The Setup of a track piece's distortion (Curvature, Inclination, Tilt): this
    /// class's Setup, then the track's settings: "frequency" 0.007, "lacunarity"
    /// 0.13 and "persistance" 0.8, all three with distribution NONE, so only "seed"
    /// is drawn (their defaults stay); "quality" 1; "octaves" 5; the sample position
    /// 0; the angle range `start_angle` to `end_angle`, current and default. The
    /// settings go straight to the parameters just made, without looking them up.
    void SetUpTrackDistortion(float start_angle, float end_angle);

private:
    /// The parameters SetUpDistortion made, owned by the parameter map.
    struct DistortionParameters {
        NoiseParameters noise;
        Float* point_x;
        Float* point_y;
        Float* point_z;
        Float* start_angle;
        Float* end_angle;
        Float* distortion_angle;
    };
    /// What Setup does: the base's Setup, then the six parameters above.
    DistortionParameters SetUpDistortion();
};

}  // namespace Pavix
