// WorldLook: the time of day on the scene. Each frame it reads the light at
// the run's distance (DayLightAt of RunOdometer::Distance) and gives it to the
// scene's Environment (sky, fog, ambient light, the road's paint in the
// player's palette), to the sun, to the colours of the ground and the hills,
// and to the roadside lamps.
#pragma once

#include "game/day_cycle.h"
#include "platform/base/handle.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"
#include "platform/scene/component.h"
#include "platform/scene/mesh.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/transform.h"

namespace game {

class WorldLook final : public platform::CloneableComponent<WorldLook> {
public:
    /// What it lights; any of them may be none.
    platform::Handle<platform::gfx::Environment> environment;
    platform::Handle<platform::gfx::Light> sun;
    platform::Handle<platform::MeshRenderer> ground;
    platform::Handle<platform::MeshRenderer> near_hills;
    platform::Handle<platform::MeshRenderer> far_hills;
    /// The sun's disc in the sky (an unlit disc, not fogged), kept `sun_distance`
    /// from `camera` towards the sun and hidden while the sun is down.
    platform::Handle<platform::MeshRenderer> sun_disc;
    platform::Handle<platform::Transform> camera;
    float sun_distance = 1200.0f;
    /// Glow of the road's paint at full night (see RoadMarkings::paint_glow).
    float night_paint_glow = 0.9f;

    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }

    /// Writes `light` into `settings`: sky, fog and ground colours, ambient
    /// light and the paint's glow, which grows with the night up to `night_glow`.
    static void ApplyDayLight(const DayLight& light, float night_glow,
                              platform::gfx::RenderSettings& settings);
    /// The colour of hills at `haze` (0 near: the ground's colour, 1 far: the fog's).
    static platform::Color HillColor(const DayLight& light, float haze);
    /// A flat disc of `radius` facing both ways, for the sun.
    static platform::Handle<platform::Mesh> CreateDiscMesh(float radius, int segments);

private:
    void Apply();
    void PlaceSunDisc(const DayLight& light);
};

}  // namespace game
