// RenderSettings: the scene-wide look the renderer applies: ambient light,
// the default sun, distance fog, the sky gradient and the road's markings.
// Colours are linear RGB.
#pragma once

#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace platform::gfx {

/// How the "Road" shader paints a road piece's top face. The counts are per
/// piece and should be whole numbers, so that every pattern meets itself where
/// two pieces are welded.
struct RoadMarkings {
    /// The edge lines and the dashed centre line.
    Color paint_color{0.92f, 0.92f, 0.88f, 1.0f};
    /// The kerb along each side, in blocks of two alternating colours.
    Color kerb_color{0.80f, 0.14f, 0.10f, 1.0f};
    Color kerb_alternate_color{0.90f, 0.90f, 0.86f, 1.0f};
    /// Light the paint gives off on top of the scene's light (0 by day): it
    /// keeps the markings bright when the sun is down.
    float paint_glow = 0.0f;
    float dashes_per_piece = 5.0f;
    float kerb_blocks_per_piece = 10.0f;
    /// Cells of the asphalt's grain along and across a piece.
    float grain_cells_along = 250.0f;
    float grain_cells_across = 40.0f;
};

/// A pair of headlights as the "Road" shader paints them: a pool of light on
/// the road ahead of `position` along `direction` (world space), brightest a
/// little ahead and faded out at `reach` units, within `half_angle_degrees` of
/// the beam's axis. Nothing is painted while `strength` is 0 (by day); at 1 the
/// pool adds `colour` to the light the road already has.
struct RoadHeadlights {
    Vector3 position;
    Vector3 direction{0.0f, 0.0f, 1.0f};
    Color colour{1.0f, 0.94f, 0.78f, 1.0f};
    float strength = 0.0f;
    float reach = 55.0f;
    float half_angle_degrees = 28.0f;
};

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
    RoadMarkings road;
    /// Painted on road surfaces only, in the "Road" shader's light.
    RoadHeadlights headlights;
};

}  // namespace platform::gfx
