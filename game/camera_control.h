// CameraControl: moves its camera with held keys (Space / C or Left Control up and
// down, W / S along, A / D across), eased in and out, on unscaled time so it keeps
// working while the game is paused; and keeps the camera turned toward its parent
// object when it has one.
#pragma once

#include "platform/component.h"
#include "platform/vector3.h"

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

/// CameraSpring: eases its object's local position back to where the scene put it,
/// so the camera nudged by CameraControl (whose A / D also steer the car) swings
/// back behind the car. Unscaled time, like CameraControl.
class CameraSpring final : public platform::CloneableComponent<CameraSpring> {
public:
    /// Share of the offset from the rest position recovered per second.
    float return_rate = 1.5f;

    void Start() override;
    void LateUpdate() override;

private:
    platform::Vector3 rest_position_;
};

}  // namespace game
