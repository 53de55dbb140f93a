/*
 * Moves a camera by held keys and pulls it back toward a rest position. CameraControl turns keys
 * into eased amounts, one pair per axis, and scales them into a step for the frame. CameraSpring
 * works on the local position it noted in Start, closing part of the remaining gap each frame.
 * Both finish by aiming at the parent, if there is one.
 */
#include "game/camera_control.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace game {

namespace {
// The clamp keeps the amount in 0 to 1 whatever the frame time. At a rate of 0.6 a full rise from
// 0 takes about 1.67 seconds.
float Raise(float amount, float dt, float rate) {
    return std::min(1.0f, std::max(0.0f, amount + dt * rate));
}
float Lower(float amount, float dt, float rate) {
    return std::min(1.0f, std::max(0.0f, amount - rate * dt));
}
}  // namespace

void CameraControl::Update() {
    using platform::Key;
    const platform::Input& input = platform::Input::Current();
    const float dt = platform::Time::Current().GetUnscaledDeltaTime();

    // The first key tested wins when both directions are held. Zeroing the opposite amount makes a
    // reversal start from rest instead of working against leftover motion; with neither key held,
    // both amounts decay.
    if (input.GetKey(Key::SPACE)) {
        up_smooth = Raise(up_smooth, dt, smooth_rate);
        down_smooth = 0.0f;
    } else if (input.GetKey(Key::C) || input.GetKey(Key::LEFT_CONTROL)) {
        down_smooth = Raise(down_smooth, dt, smooth_rate);
        up_smooth = 0.0f;
    } else {
        up_smooth = Lower(up_smooth, dt, smooth_rate);
        down_smooth = Lower(down_smooth, dt, smooth_rate);
    }
    if (input.GetKey(Key::W)) {
        forward_smooth = Raise(forward_smooth, dt, smooth_rate);
        backward_smooth = 0.0f;
    } else if (input.GetKey(Key::S)) {
        backward_smooth = Raise(backward_smooth, dt, smooth_rate);
        forward_smooth = 0.0f;
    } else {
        forward_smooth = Lower(forward_smooth, dt, smooth_rate);
        backward_smooth = Lower(backward_smooth, dt, smooth_rate);
    }
    if (input.GetKey(Key::A)) {
        left_smooth = Raise(left_smooth, dt, smooth_rate);
        right_smooth = 0.0f;
    } else if (input.GetKey(Key::D)) {
        right_smooth = Raise(right_smooth, dt, smooth_rate);
        left_smooth = 0.0f;
    } else {
        left_smooth = Lower(left_smooth, dt, smooth_rate);
        right_smooth = Lower(right_smooth, dt, smooth_rate);
    }

    platform::Transform& transform = GetTransform();
    // For example, an amount of 0.5 at rate 10 over 0.02 seconds moves the camera 0.1 units.
    transform.Translate(platform::Vector3::Up() * movement_rate * dt * (up_smooth - down_smooth));
    transform.Translate(platform::Vector3::Forward() * movement_rate * dt *
                        (forward_smooth - backward_smooth));
    transform.Translate(platform::Vector3::Left() * movement_rate * dt *
                        (left_smooth - right_smooth));
    if (platform::Transform* parent = transform.GetParentPointer())
        transform.LookAt(parent->GetPosition(), platform::Vector3::Up());
}

void CameraSpring::Start() {
    rest_position_ = GetTransform().GetLocalPosition();
}

void CameraSpring::LateUpdate() {
    platform::Transform& transform = GetTransform();
    const float dt = platform::Time::Current().GetUnscaledDeltaTime();
    // At rate 1.5 and a 0.02 second frame this is 0.03 of the gap. The cap at 1 stops a long frame
    // from overshooting the rest position.
    const float share = std::min(1.0f, return_rate * dt);
    const platform::Vector3 local = transform.GetLocalPosition();
    transform.SetLocalPosition(local + (rest_position_ - local) * share);
    if (platform::Transform* parent = transform.GetParentPointer())
        transform.LookAt(parent->GetPosition(), platform::Vector3::Up());
}

}  // namespace game
