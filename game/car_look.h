// CarLook: the visible car on top of the car's body. The car's own rotation
// follows the road's surface (its slope and bank, which add up along a long
// road); the look shows no more than `max_pitch` and `max_roll` of them against
// the horizon, lifted off the road by what the limit takes away so that no
// corner sinks into it. The car's body, colliders and trigger volume keep the
// road's angles: this changes the picture only. The front wheels turn with the
// steering and all four spin with the distance driven. Runs in LateUpdate on the
// game's clock, after the car has moved and steered.
#pragma once

#include "game/car_steering.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace game {

class CarLook final : public platform::CloneableComponent<CarLook> {
public:
    /// Where the steering is read (the car's own CarSteering); none: wheels straight.
    platform::Handle<CarSteering> steering;
    /// The wheels, children of this component's object; front ones steer.
    platform::Handle<platform::Transform> front_left;
    platform::Handle<platform::Transform> front_right;
    platform::Handle<platform::Transform> rear_left;
    platform::Handle<platform::Transform> rear_right;
    float wheel_radius = 0.38f;
    /// Angle of the front wheels at full steering, degrees.
    float max_wheel_angle = 26.0f;
    /// Most slope and bank shown against the horizon, degrees.
    float max_pitch = 15.0f;
    float max_roll = 25.0f;
    /// The blob shadow under the car (optional), shown when the quality level has it.
    platform::Handle<platform::GameObject> shadow;
    /// Half the body's length and width, for the lift that keeps its corners clear.
    float half_length = 2.1f;
    float half_width = 1.0f;

    void LateUpdate() override;
    void RemapReferences(const platform::CloneMap& map) override;

    /// The slope and bank the look shows, degrees (nose up and right side up positive).
    float GetShownPitch() const { return shown_pitch_; }
    float GetShownRoll() const { return shown_roll_; }

private:
    bool placed_ = false;
    platform::Vector3 last_position_;
    float spin_degrees_ = 0.0f;
    float wheel_angle_ = 0.0f;
    float shown_pitch_ = 0.0f;
    float shown_roll_ = 0.0f;
};

}  // namespace game
