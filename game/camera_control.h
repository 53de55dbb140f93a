// CameraControl: moves its camera with held keys (Space / C or Left Control up and
// down, W / S along, A / D across), eased in and out, on unscaled time so it keeps
// working while the game is paused; and keeps the camera turned toward its parent
// object when it has one.
#pragma once

#include <cmath>

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace game {

class CameraControl final : public platform::CloneableComponent<CameraControl> {
public:
    /// Eased amounts (0 to 1) of each movement.
    float up_smooth = 0.0f;
    float down_smooth = 0.0f;
    float forward_smooth = 0.0f;
    float backward_smooth = 0.0f;
    float left_smooth = 0.0f;
    float right_smooth = 0.0f;
    /// How fast an amount rises or falls, per second.
    float smooth_rate = 0.6f;
    /// Speed in units per second at an amount of 1.
    float movement_rate = 10.0f;

    void Update() override;
};

/// A value that follows a target as a critically damped spring: after a step of
/// the target it comes to rest there without overshoot, within 1 % of the step
/// after about 6.64 / `frequency` seconds. Each Step is the exact solution over
/// `dt` for a target that holds still meanwhile, so the motion is the same at any
/// frame rate (T. Lowe, "Critically Damped Ease-In/Ease-Out Smoothing", Game
/// Programming Gems 4). `T` is float or platform::Vector3.
template <typename T>
struct CriticalSpring {
    T value{};
    T velocity{};

    /// Moves toward `target` for `dt` seconds; `frequency` in 1/s (larger is stiffer).
    void Step(T target, float frequency, float dt) {
        const T offset = value - target;
        const T drift = (velocity + offset * frequency) * dt;
        const float decay = std::exp(-frequency * dt);
        velocity = (velocity - drift * frequency) * decay;
        value = target + (offset + drift) * decay;
    }
    /// Puts the value at `target` and at rest.
    void Reset(T target) {
        value = target;
        velocity = T{};
    }
};

/// ChaseCamera: puts its camera behind and above `target` (the car) and looks at
/// the road just ahead of it. The direction it follows is the car's, eased by a
/// critical spring, so a turn pans the view smoothly and a tap of a key does not
/// swing the world. The view follows a share of the road's slope and bank and no
/// more than `max_slope` and `max_roll`, so the horizon stays in sight however the
/// road has turned. The field of view widens with the car's speed (not with the
/// player's reduce motion on), and in
/// portrait the camera pulls back and up and widens so the road ahead stays in
/// view. Runs on unscaled time in LateUpdate, after the car has moved; with the
/// target gone it stays where it is.
class ChaseCamera final : public platform::CloneableComponent<ChaseCamera> {
public:
    /// The object followed (the car).
    platform::Handle<platform::Transform> target;
    /// Distance behind and height above the target, in landscape and in portrait.
    float distance = 11.0f;
    float height = 4.2f;
    float portrait_distance = 14.0f;
    float portrait_height = 9.0f;
    /// The point looked at: this far ahead of the target and this high above it.
    float look_ahead = 8.0f;
    float look_height = 1.2f;
    /// Stiffness of the follow (1/s): 6 comes to rest in about a second.
    float follow_frequency = 6.0f;
    /// Shares of the road's slope and bank the view takes, and their limits (degrees).
    float slope_share = 0.5f;
    float max_slope = 14.0f;
    float roll_share = 0.25f;
    float max_roll = 6.0f;
    /// Vertical field of view (degrees) at the start's speed of 30, in landscape and
    /// in portrait, and how much it widens per unit of speed above 30, up to
    /// `max_widening`.
    float field_of_view = 60.0f;
    float portrait_field_of_view = 76.0f;
    float widening_per_speed = 0.18f;
    float max_widening = 14.0f;

    void LateUpdate() override;
    void RemapReferences(const platform::CloneMap& map) override;

    /// The target's speed as the camera saw it, eased (units per second; 0 until it moves).
    float GetSpeed() const { return speed_.value; }
    /// Places the camera for a screen of `aspect` (width / height) on `dt` seconds.
    void Follow(float aspect, float dt);

private:
    bool placed_ = false;
    CriticalSpring<platform::Vector3> direction_;
    CriticalSpring<float> bank_;
    CriticalSpring<float> speed_;
    platform::Vector3 last_target_position_;
};

}  // namespace game
