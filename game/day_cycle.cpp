/*
 * Turns a distance driven into a palette by blending between six fixed keys of a repeating day,
 * and adds up the distance of the current run. DayLightAt reduces the distance to a share of one
 * day, finds the two keys around it and mixes them with an eased weight. It keeps no state; the
 * running total is separate, and callers pass in whichever distance they want lit.
 */
#include "game/day_cycle.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

namespace {

struct Key {
    double at;  // share of the day, 0..1
    DayLight light;
};

DayLight Mix(const DayLight& a, const DayLight& b, float t) {
    DayLight light;
    light.sky_zenith = platform::Color::Lerp(a.sky_zenith, b.sky_zenith, t);
    light.sky_horizon = platform::Color::Lerp(a.sky_horizon, b.sky_horizon, t);
    light.fog = platform::Color::Lerp(a.fog, b.fog, t);
    light.ground = platform::Color::Lerp(a.ground, b.ground, t);
    light.sun_colour = platform::Color::Lerp(a.sun_colour, b.sun_colour, t);
    light.sun_intensity = a.sun_intensity + (b.sun_intensity - a.sun_intensity) * t;
    light.ambient = platform::Color::Lerp(a.ambient, b.ambient, t);
    // Angles blend as plain numbers, without wrapping: from noon to dusk the yaw goes from -20 up
    // to 170, passing 75 halfway.
    light.sun_angles = a.sun_angles + (b.sun_angles - a.sun_angles) * t;
    light.night = a.night + (b.night - a.night) * t;
    return light;
}

// Morning, noon, dusk, night, dawn, and morning again to close the loop.
const std::array<Key, 6>& Keys() {
    // Values follow the field order of DayLight. The at values must rise strictly from 0 to 1,
    // since the lookup divides by their gaps, and the last light must equal the first or the
    // picture jumps when a day ends.
    static const std::array<Key, 6> keys = {{
        {0.00,
         {{0.20f, 0.38f, 0.75f, 1},
          {0.62f, 0.72f, 0.85f, 1},
          {0.62f, 0.72f, 0.85f, 1},
          {0.30f, 0.40f, 0.36f, 1},
          {1.0f, 0.97f, 0.90f, 1},
          1.0f,
          {0.34f, 0.36f, 0.42f, 1},
          {35.0f, -35.0f, 0.0f},
          0.0f}},
        {0.30,
         {{0.16f, 0.36f, 0.78f, 1},
          {0.60f, 0.73f, 0.90f, 1},
          {0.60f, 0.73f, 0.90f, 1},
          {0.32f, 0.42f, 0.36f, 1},
          {1.0f, 1.0f, 0.96f, 1},
          1.0f,
          {0.36f, 0.38f, 0.44f, 1},
          {60.0f, -20.0f, 0.0f},
          0.0f}},
        {0.50,
         {{0.22f, 0.20f, 0.42f, 1},
          {0.92f, 0.52f, 0.32f, 1},
          {0.80f, 0.50f, 0.38f, 1},
          {0.30f, 0.26f, 0.30f, 1},
          {1.0f, 0.58f, 0.30f, 1},
          0.8f,
          {0.28f, 0.24f, 0.30f, 1},
          {8.0f, 170.0f, 0.0f},
          0.35f}},
        {0.62,
         {{0.02f, 0.03f, 0.08f, 1},
          {0.06f, 0.08f, 0.16f, 1},
          {0.05f, 0.07f, 0.14f, 1},
          {0.04f, 0.05f, 0.08f, 1},
          {0.55f, 0.62f, 0.85f, 1},
          0.25f,
          {0.10f, 0.11f, 0.17f, 1},
          {40.0f, 30.0f, 0.0f},
          1.0f}},
        {0.85,
         {{0.18f, 0.20f, 0.42f, 1},
          {0.90f, 0.62f, 0.50f, 1},
          {0.78f, 0.60f, 0.55f, 1},
          {0.28f, 0.28f, 0.34f, 1},
          {1.0f, 0.70f, 0.48f, 1},
          0.7f,
          {0.26f, 0.26f, 0.32f, 1},
          {10.0f, -50.0f, 0.0f},
          0.4f}},
        {1.00,
         {{0.20f, 0.38f, 0.75f, 1},
          {0.62f, 0.72f, 0.85f, 1},
          {0.62f, 0.72f, 0.85f, 1},
          {0.30f, 0.40f, 0.36f, 1},
          {1.0f, 0.97f, 0.90f, 1},
          1.0f,
          {0.34f, 0.36f, 0.42f, 1},
          {35.0f, -35.0f, 0.0f},
          0.0f}},
    }};
    return keys;
}

}  // namespace

DayLight DayLightAt(double distance) {
    const double day = std::isfinite(distance) && distance > 0.0 ? distance / DAY_LENGTH : 0.0;
    // Whole days drop out: 30000 units are 1.25 days, so the share is 0.25.
    const double share = day - std::floor(day);
    const auto& keys = Keys();
    std::size_t next = 1;
    // Stops at the last key at the latest, so keys[next] stays in range.
    while (next + 1 < keys.size() && keys[next].at < share)
        ++next;
    const Key& from = keys[next - 1];
    const Key& to = keys[next];
    // A share of 0.25 between keys 0.00 and 0.30 gives t = 0.83, eased below to about 0.93.
    const double t = std::clamp((share - from.at) / (to.at - from.at), 0.0, 1.0);
    // Smooth at each key, so no colour turns abruptly.
    const double eased = t * t * (3.0 - 2.0 * t);
    return Mix(from.light, to.light, static_cast<float>(eased));
}

void RunOdometer::Add(double units) {
    // One NaN or infinity would stay in the sum until the next Reset.
    if (std::isfinite(units) && units > 0.0)
        distance_ += units;
}

}  // namespace game
