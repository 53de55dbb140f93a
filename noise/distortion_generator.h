// DistortionGenerator: evaluates a distortion's noise at its sample position and
// maps the value onto its angle range.
#pragma once

#include <memory>

#include "noise/perlin_noise_generator.h"

namespace Pavix {

/// Evaluates a distortion's noise at its sample position and writes the angle.
class DistortionGenerator : public PerlinNoiseGenerator {
public:
    using PerlinNoiseGenerator::PerlinNoiseGenerator;

    /// Runs PerlinNoiseGenerator::Generate, then, for a Distortion: a new one-point
    /// set at ("point_x", "point_y", "point_z"), evaluated through the noise plug-in,
    /// and "distortion_angle" = AngleFor("start_angle", "end_angle", the height).
    /// Fails with vexaPLY::InvalidCastError when the resource is not a Distortion
    /// (after the Perlin part), and with vexaPLY::Error when the plug-in cannot
    /// evaluate the graph or when "start_angle" is above "end_angle" (tested after
    /// the evaluation); on these errors the angle keeps its value and the artifact
    /// keeps the new noise list, point set and parameter values.
    void Generate(const std::shared_ptr<vexaPLY::vPResource>& resource) override;

    /// Maps a noise value linearly onto [start, end] in 32-bit floats: -1 gives
    /// `start`, +1 gives `end`, values outside -1..1 land outside, unclamped:
    /// start + ((end - start) * 0.5) * (h + 1), with h the noise rounded to float.
    static float AngleFor(float start, float end, double noise_value);
};

}  // namespace Pavix
