/*
 * Compares the night share at the distance driven with a threshold and repaints the lamps when the
 * answer changes. LateUpdate calls Switch only on such a change, but aims the beam each frame
 * because the object moves. Both paths share on_, which decides whether the beam gets its strength
 * or 0.
 */
#include "game/car_lights.h"

#include <algorithm>
#include <vector>

#include "game/day_cycle.h"
#include "platform/scene/material.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/transform.h"

namespace game {

namespace {

void Paint(const platform::Handle<platform::GameObject>& lamps, platform::Color colour, bool on) {
    if (!lamps.IsLive())
        return;
    const platform::Handle<platform::MeshRenderer> renderer =
        lamps->GetComponent<platform::MeshRenderer>();
    if (!renderer.IsLive())
        return;
    platform::Material material =
        platform::Material::FromShaderName(on ? "Unlit/Color" : "Standard");
    // Off: the same glass, dimmed, so the lamps still read as lamps by day.
    material.color =
        on ? colour : platform::Color{colour.r * 0.55f, colour.g * 0.55f, colour.b * 0.55f, 1.0f};
    // Each material slot gets the same material, and an empty list still ends up with one.
    const std::size_t count = std::max<std::size_t>(1, renderer->materials.size());
    renderer->materials = std::vector<platform::Material>(count, material);
}

}  // namespace

void CarLights::RemapReferences(const platform::CloneMap& map) {
    head_lights = map.Map(head_lights);
    tail_lights = map.Map(tail_lights);
    road_glow = map.Map(road_glow);
    environment = map.Map(environment);
}

void CarLights::Start() {
    // Switched even by day: on_ starts false, so LateUpdate would see no change and the dimmed
    // look would not be painted.
    on_ = DayLightAt(RunOdometer::Distance()).night > night_threshold;
    Switch(on_);
}

void CarLights::LateUpdate() {
    const bool night = DayLightAt(RunOdometer::Distance()).night > night_threshold;
    if (night != on_)
        Switch(night);
    AimBeam();
}

void CarLights::AimBeam() {
    if (!environment.IsLive())
        return;
    platform::gfx::RoadHeadlights& beam = environment->settings.headlights;
    const platform::Transform& transform = GetTransform();
    beam.position = transform.TransformPoint(beam_origin);
    beam.direction = transform.GetForward();
    beam.colour = head_colour;
    beam.strength = on_ ? beam_strength : 0.0f;
}

void CarLights::Switch(bool on) {
    // Set before AimBeam below, which reads it for the strength.
    on_ = on;
    Paint(head_lights, head_colour, on);
    Paint(tail_lights, tail_colour, on);
    if (road_glow.IsLive())
        road_glow->SetActive(on);
    AimBeam();
}

}  // namespace game
