// The time of day of a run: one day (day, dusk, night, dawn) passes over a
// fixed distance of road, so a run's light follows how far the car has come, and
// a seed's road looks the same at the same distance every run.
//
// DayLightAt gives the palette at a distance; RunOdometer is the distance of the
// run in progress, kept by the car and read by whatever follows the light (the
// sky and fog, the sun, the post lamps, the car's lights).
#pragma once

#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace game {

/// Units of road for one whole day; a run starts in the morning.
inline constexpr double DAY_LENGTH = 24000.0;

struct DayLight {
    platform::Color sky_zenith;
    platform::Color sky_horizon;
    /// The fog matches the sky at the horizon.
    platform::Color fog;
    platform::Color ground;
    platform::Color sun_colour;
    /// Multiplies the sun's colour; 0 below the horizon.
    float sun_intensity = 1.0f;
    platform::Color ambient;
    /// Euler angles (degrees) of the sun's light: it travels along their forward axis.
    platform::Vector3 sun_angles;
    /// 0 in full day, 1 in full night: lamps and the car's lights shine above 0.5.
    float night = 0.0f;
};

/// The light at `distance` units from the start of a run (negative counts as 0).
DayLight DayLightAt(double distance);

/// The distance of the run in progress. The car adds what it drives each frame;
/// a new game scene starts it again at 0. Frame thread only.
class RunOdometer {
public:
    static double Distance() { return distance_; }
    static void Reset() { distance_ = 0.0; }
    /// Adds `units` (ignored unless positive and finite).
    static void Add(double units);

private:
    static inline double distance_ = 0.0;
};

}  // namespace game
