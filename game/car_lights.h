// CarLights: the car's head lights and tail lights, switched on when night falls
// over the run (DayLightAt of RunOdometer's distance shows more than half night)
// and off by day. Lit, they are drawn unlit in their bright colours, so they
// shine whatever the sun does; off, they are plain lit glass. The optional
// `road_glow` (a faint patch on the road ahead) is shown only while they shine.
// While they shine they also light the road ahead: each frame the beam (from
// `beam_origin`, along the object's forward axis) goes to the `environment`'s
// RoadHeadlights, whose strength is 0 while they are off.
#pragma once

#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/render/environment.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

class CarLights final : public platform::CloneableComponent<CarLights> {
public:
    /// Objects whose MeshRenderer draws the lamps.
    platform::Handle<platform::GameObject> head_lights;
    platform::Handle<platform::GameObject> tail_lights;
    /// Shown while the lights are on; none: no patch.
    platform::Handle<platform::GameObject> road_glow;
    platform::Color head_colour{1.0f, 0.96f, 0.82f, 1.0f};
    platform::Color tail_colour{1.0f, 0.12f, 0.08f, 1.0f};
    /// The night share above which the lights are on.
    float night_threshold = 0.5f;
    /// Where the road's pool of headlight is painted (its settings.headlights);
    /// none: the lights do not light the road.
    platform::Handle<platform::gfx::Environment> environment;
    /// Where the beams start, in this object's space: between the head lamps.
    platform::Vector3 beam_origin{0.0f, -0.18f, 2.06f};
    /// The light the pool adds at its brightest, in multiples of head_colour:
    /// above 1, so that it reads on dark asphalt under the night's dim light.
    float beam_strength = 2.2f;

    void Start() override;
    void LateUpdate() override;
    void RemapReferences(const platform::CloneMap& map) override;

    bool AreOn() const { return on_; }
    /// Switches the lamps' look (what LateUpdate does when the night share crosses
    /// the threshold).
    void Switch(bool on);

private:
    void AimBeam();

    bool on_ = false;
};

}  // namespace game
