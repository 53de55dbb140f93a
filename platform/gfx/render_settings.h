// RenderSettings: the scene-wide look the renderer applies: ambient light,
// the default sun, distance fog and the sky gradient. Colours are linear RGB.
#pragma once

#include "platform/color.h"
#include "platform/vector3.h"

namespace platform::gfx {

struct RenderSettings {
    /// With the sun's colour it adds up to about 1, so a white surface facing
    /// the sun stays just short of pure white.
    Color ambient_color{0.32f, 0.34f, 0.40f, 1.0f};
    /// The sun used when the scene has no Light: the direction its light travels.
    Vector3 sun_direction{0.3f, -0.8f, 0.5f};
    Color sun_color{0.68f, 0.66f, 0.60f, 1.0f};
    /// Linear fog from fog_start to fog_end (world units from the camera).
    bool fog = true;
    Color fog_color{0.62f, 0.72f, 0.85f, 1.0f};
    float fog_start = 60.0f;
    float fog_end = 400.0f;
    /// The sky of cameras that clear with the sky: from the horizon colour up to
    /// the zenith colour overhead, and down to the ground colour, which it reaches
    /// where the view ray's height (the y of its unit direction) falls to
    /// -sky_ground_fade; below that the screen is cleared with the ground colour.
    Color sky_horizon_color{0.62f, 0.72f, 0.85f, 1.0f};
    Color sky_zenith_color{0.20f, 0.38f, 0.75f, 1.0f};
    Color sky_ground_color{0.42f, 0.46f, 0.53f, 1.0f};
    float sky_ground_fade = 0.1f;
};

}  // namespace platform::gfx
