/*
 * Poses the visible car relative to its parent and animates the wheels. The parent's forward and
 * up vectors give pitch and roll against the horizon; these are clamped, rebuilt as a rotation and
 * expressed in the parent's space, and the tilt cut off becomes a lift. After that, only if game
 * time has passed, the distance covered spins the wheels and the steering eases the front ones.
 * The last position and the wheel angles carry over between frames.
 */
#include "game/car_look.h"

#include <algorithm>
#include <cmath>

#include "game/quality.h"
#include "platform/math/quaternion.h"
#include "platform/scene/time.h"

namespace game {

namespace {
constexpr float kDegrees = 57.2957795f;
}  // namespace

void CarLook::RemapReferences(const platform::CloneMap& map) {
    steering = map.Map(steering);
    front_left = map.Map(front_left);
    front_right = map.Map(front_right);
    rear_left = map.Map(rear_left);
    rear_right = map.Map(rear_right);
    shadow = map.Map(shadow);
}

void CarLook::LateUpdate() {
    using platform::Quaternion;
    using platform::Vector3;
    if (shadow.IsLive()) {
        const bool shown = QualityProfileOf(CurrentQuality()).car_shadow;
        if (shadow->IsActiveSelf() != shown)
            shadow->SetActive(shown);
    }
    platform::Transform& look = GetTransform();
    platform::Transform* car = look.GetParentPointer();
    if (car == nullptr)
        return;
    const float dt = platform::Time::Current().GetDeltaTime();
    const Vector3 position = car->GetPosition();
    // Makes the first distance 0, so the wheels do not start with a jump.
    if (!placed_) {
        placed_ = true;
        last_position_ = position;
    }

    // The car's slope and bank against the horizon.
    const Vector3 forward = car->GetForward();
    Vector3 heading{forward.x, 0.0f, forward.z};
    heading = heading.SqrMagnitude() > 1e-6f ? heading.Normalized() : Vector3::Forward();
    const Vector3 right = Vector3::Cross(Vector3::Up(), heading);
    const float pitch = std::asin(std::clamp(forward.y, -1.0f, 1.0f)) * kDegrees;
    const Vector3 car_up = car->GetUp();
    const float roll =
        std::atan2(-Vector3::Dot(car_up, right), Vector3::Dot(car_up, Vector3::Up())) * kDegrees;
    shown_pitch_ = std::clamp(pitch, -max_pitch, max_pitch);
    shown_roll_ = std::clamp(roll, -max_roll, max_roll);

    const float pitch_radians = shown_pitch_ / kDegrees;
    const float roll_radians = shown_roll_ / kDegrees;
    const Vector3 shown_forward =
        heading * std::cos(pitch_radians) + Vector3::Up() * std::sin(pitch_radians);
    const Vector3 level_up = Vector3::Cross(shown_forward, right);
    const Vector3 shown_up = level_up * std::cos(roll_radians) - right * std::sin(roll_radians);
    const Quaternion shown = Quaternion::LookRotation(shown_forward, shown_up);
    // The inverse cancels the parent's rotation, which leaves `shown` as the final one.
    look.SetLocalRotation(Quaternion::Inverse(car->GetRotation()) * shown);
    const float taken_pitch = std::fabs(pitch - shown_pitch_) / kDegrees;
    const float taken_roll = std::fabs(roll - shown_roll_) / kDegrees;
    // On a 20 degree slope the limit of 15 takes 5 away, which lifts the look by 2.1 * sin(5°),
    // about 0.18. Within both limits the lift is 0.
    look.SetLocalPosition(
        {0.0f, half_length * std::sin(taken_pitch) + half_width * std::sin(taken_roll), 0.0f});

    // The tilt above is still refreshed in a pause. last_position_ stays as it was, so movement
    // made meanwhile counts in the next running frame.
    if (dt <= 0.0f)
        return;
    // With a radius of 0.38 one turn takes about 2.39 units. The remainder keeps the angle small,
    // so precision does not fade on a long drive.
    spin_degrees_ = std::fmod(
        spin_degrees_ + Vector3::Distance(position, last_position_) / wheel_radius * kDegrees,
        360.0f);
    last_position_ = position;
    // The easing below closes 12 * dt of the gap, a fifth at 60 frames per second; its cap of 1
    // prevents overshoot in frames longer than 1/12 second.
    const float steer = steering.IsLive() ? steering->GetSteering() : 0.0f;
    // Eased: the autopilot's corrections come in steps from piece to piece.
    wheel_angle_ += (steer * max_wheel_angle - wheel_angle_) * std::min(1.0f, 12.0f * dt);
    const Quaternion spin = Quaternion::Euler(spin_degrees_, 0.0f, 0.0f);
    const Quaternion steered = Quaternion::Euler(spin_degrees_, wheel_angle_, 0.0f);
    for (const auto* wheel : {&front_left, &front_right})
        if (wheel->IsLive())
            (*wheel)->SetLocalRotation(steered);
    for (const auto* wheel : {&rear_left, &rear_right})
        if (wheel->IsLive())
            (*wheel)->SetLocalRotation(spin);
}

}  // namespace game
