/*
 * Samples the daylight for the distance driven and spreads that one sample over the scene, so sky,
 * sun, hills and lamps agree within a frame. Apply drives everything: it fills the environment's
 * settings, turns the sun, paints ground and hills, then places the sun's disc and relights the
 * roadside. The disc reads its direction back from the sun's transform, so the sun has to be
 * turned first. The only thing remembered between calls is the camera handle, once found.
 */
#include "game/world_look.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "game/player_settings.h"
#include "game/roadside_scenery.h"
#include "platform/math/quaternion.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace game {

namespace {

// Skips a renderer that is not live, so callers can pass optional handles unchecked.
void Paint(const platform::Handle<platform::MeshRenderer>& renderer, platform::Color color) {
    if (renderer.IsLive()) {
        for (platform::Material& material : renderer->materials)
            material.color = color;
    }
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
    // Night is clamped before scaling, so the glow stays between 0 and `night_glow`: night 0.5
    // with a glow of 0.9 gives 0.45.
    settings.road.paint_glow = std::clamp(light.night, 0.0f, 1.0f) * night_glow;
    const MarkingColours markings = MarkingColoursOf(CurrentPlayerSettings().palette);
    settings.road.paint_color = markings.paint;
    settings.road.kerb_color = markings.kerb;
    settings.road.kerb_alternate_color = markings.kerb_alternate;
}

platform::Color WorldLook::HillColor(const DayLight& light, float haze) {
    // A haze of 0.3 is 30% of the way from the ground's colour to the fog's, so hills with more
    // haze sink further into the fog.
    return platform::Color::Lerp(light.ground, light.fog, std::clamp(haze, 0.0f, 1.0f));
}

void WorldLook::Apply() {
    const DayLight light = DayLightAt(RunOdometer::Distance());
    if (environment.IsLive())
        ApplyDayLight(light, night_paint_glow, environment->settings);
    if (sun.IsLive()) {
        sun->color = light.sun_colour;
        sun->intensity = light.sun_intensity;
        // Must come before PlaceSunDisc, which takes the light's direction from this transform.
        sun->GetTransform().SetEulerAngles(light.sun_angles);
    }
    Paint(ground, light.ground);
    Paint(near_hills, HillColor(light, 0.3f));
    Paint(far_hills, HillColor(light, 0.6f));
    PlaceSunDisc(light);
    RoadsideScenery::RelightAll(light.night);
}

void WorldLook::PlaceSunDisc(const DayLight& light) {
    if (!sun_disc.IsLive() || !sun.IsLive())
        return;
    // The tag is searched only while no live camera is held; a failed search is repeated on the
    // next call, and a destroyed camera is replaced the same way.
    if (!camera.IsLive()) {
        const platform::Handle<platform::GameObject> found =
            platform::GameObject::FindWithTag(platform::gfx::Camera::kMainCameraTag);
        if (found.IsLive())
            camera = found->GetTransformHandle();
    }
    // The light travels along the sun's forward axis; the disc lies the other way.
    const platform::Vector3 travel = sun->GetTransform().GetForward();
    // The disc shows only a little above the horizon (0.02 is about one degree) and while the sun
    // is bright enough. Including the camera in this test is what allows the code below to use it
    // unchecked.
    const bool up = camera.IsLive() && -travel.y > 0.02f && light.sun_intensity > 0.3f;
    platform::GameObject& disc = sun_disc->GetGameObject();
    disc.SetActive(up);
    if (!up)
        return;
    // Inside the camera's far plane, the disc scaled down with its distance so it
    // keeps its size in the sky.
    float distance = sun_distance;
    const platform::Handle<platform::gfx::Camera> lens =
        camera->GetGameObject().GetComponent<platform::gfx::Camera>();
    // With a far plane of 1000 and a `sun_distance` of 1200 the disc sits at 950 and is scaled by
    // about 0.79, which leaves its apparent size unchanged.
    if (lens.IsLive())
        distance = std::min(distance, 0.95f * lens->far_clip_plane);
    disc.GetTransform().SetPosition(camera->GetPosition() - travel * distance);
    disc.GetTransform().SetRotation(platform::Quaternion::LookRotation(travel));
    disc.GetTransform().SetLocalScale(platform::Vector3::One() * (distance / sun_distance));
    const platform::Color c = light.sun_colour;
    // Brighter than the light it gives: the sun's face is near white.
    Paint(sun_disc, {std::min(1.0f, 0.35f + c.r), std::min(1.0f, 0.35f + c.g),
                     std::min(1.0f, 0.3f + c.b), 1.0f});
}

// Builds a triangle fan in the xy plane: vertex 0 is the centre and vertices 1 to `segments` form
// the rim.
platform::Handle<platform::Mesh> WorldLook::CreateDiscMesh(float radius, int segments) {
    std::vector<platform::Vector3> vertices{platform::Vector3::Zero()};
    std::vector<std::int32_t> triangles;
    for (int k = 0; k < segments; ++k) {
        const float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(segments);
        vertices.push_back({std::cos(angle) * radius, std::sin(angle) * radius, 0.0f});
        // The modulo closes the fan: with 8 segments the last step, k = 7, joins vertex 8 back to
        // vertex 1.
        const std::int32_t a = k + 1, b = (k + 1) % segments + 1;
        // Both windings: the disc is seen from either side.
        triangles.insert(triangles.end(), {0, a, b, 0, b, a});
    }
    platform::Handle<platform::Mesh> mesh = platform::Mesh::Create("sun disc");
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace game
