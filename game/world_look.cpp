#include "game/world_look.h"

#include <algorithm>
#include <vector>

#include "platform/transform.h"

namespace game {

namespace {

void Paint(const platform::Handle<platform::MeshRenderer>& renderer, platform::Color color) {
    if (renderer.IsLive()) {
        for (platform::Material& material : renderer->materials)
            material.color = color;
    }
}

platform::Color Mix(platform::Color a, platform::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

}  // namespace

void WorldLook::ApplyDayLight(const DayLight& light, float night_glow,
                              platform::gfx::RenderSettings& settings) {
    settings.sky_zenith_color = light.sky_zenith;
    settings.sky_horizon_color = light.sky_horizon;
    settings.fog_color = light.fog;
    settings.sky_ground_color = light.ground;
    settings.ambient_color = light.ambient;
    // Far enough for the road ahead and the ground below to show, and
    // for the fog to reach the horizon before the hills.
    settings.fog_start = 120.0f;
    settings.fog_end = 700.0f;
    settings.road.paint_glow = std::clamp(light.night, 0.0f, 1.0f) * night_glow;
}

platform::Color WorldLook::HillColor(const DayLight& light, float haze) {
    return Mix(light.ground, light.fog, std::clamp(haze, 0.0f, 1.0f));
}

void WorldLook::Apply() {
    const DayLight light = DayLightAt(RunOdometer::Distance());
    if (environment.IsLive())
        ApplyDayLight(light, night_paint_glow, environment->settings);
    if (sun.IsLive()) {
        sun->color = light.sun_colour;
        sun->intensity = light.sun_intensity;
        sun->GetTransform().SetEulerAngles(light.sun_angles);
    }
    Paint(ground, light.ground);
    Paint(near_hills, HillColor(light, 0.3f));
    Paint(far_hills, HillColor(light, 0.6f));
}

}  // namespace game
