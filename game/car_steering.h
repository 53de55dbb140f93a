// CarSteering: turns the car. The player steers with the steer keys of the player
// settings (A / D unless rebound) or the arrow keys, by touching the left or right
// half of the screen or with the on-screen stick (whichever the settings chose),
// or with a gamepad's left stick, at a rate scaled by the steering sensitivity;
// with `autopilot` the component follows the road by itself (the game's attract
// mode), and with `steer_off_after` it leaves the road after that many seconds of
// driving. The car's nose follows the surface of the road piece below it (pitch
// and bank) and the car rides `ride_height` above that surface, so IMADumbCar's
// velocity along the forward direction runs along the road and the car's hull never
// scrapes the road's edges; past the road's edge nothing holds it. Turning happens
// on scaled time: a paused or crashed game does not steer. Keys steer in over a
// short ramp so a tap makes a small correction.
#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace platform {
class GameObject;
}

namespace game {

class CarSteering final : public platform::CloneableComponent<CarSteering> {
public:
    /// Turning rate at full input, degrees per second.
    float steer_rate = 70.0f;
    /// Follow the road without input.
    bool autopilot = false;
    /// Scaled seconds of driving after which the autopilot turns off the road; < 0 never.
    float steer_off_after = -1.0f;
    /// Width of the road pieces (their local x extent), for finding the piece below.
    float road_width = 10.0f;
    /// Length of the road pieces (their local z extent).
    float road_length = 50.0f;
    /// Height of the road pieces (their local y extent; the surface lies at half of it).
    float road_height = 3.0f;
    /// Distance from the road's surface to the car's origin.
    float ride_height = 0.8f;

    void Start() override;
    void Update() override;

    /// Seconds the keys take to steer fully from straight (and back); touches and the
    /// gamepad's stick act at once.
    float key_ramp_seconds = 0.15f;

    /// How hard the car turned in its last step, in [-1, 1] (negative left; 1 is
    /// `steer_rate`), whether the player or the autopilot steered: what the front
    /// wheels show.
    float GetSteering() const { return steering_; }

    /// The steering input of this frame in [-1, 1] (negative left) from keys, touches
    /// and the gamepad, before the keys' ramp.
    static float ReadSteeringInput();
    /// The keys' part of it: -1, 0 or 1.
    static float ReadKeyboardSteering();
    /// The touches' and the stick's part, in [-1, 1]; touches on the UI do not count.
    static float ReadAnalogueSteering();

private:
    /// The road piece whose block lies below `position`, or null.
    static const platform::GameObject* FindPieceBelow(platform::Vector3 position, float width,
                                                      float length);

    float yaw_degrees_ = 0.0f;
    float driven_seconds_ = 0.0f;
    float key_steering_ = 0.0f;
    float steering_ = 0.0f;
};

}  // namespace game
