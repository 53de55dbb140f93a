/*
 * Works out camera poses once per frame, for two separate components. The first ramps six amounts
 * from held keys, moves its own transform by the differences of opposite pairs and then turns
 * toward its parent. The second feeds a target's direction, bank and speed through springs that
 * keep their state between frames, and derives position, rotation and field of view from the eased
 * values. LateUpdate only supplies the screen's aspect and the unscaled time step; Follow does the
 * work and primes the springs on its first call with a live target.
 */
#include "game/camera_control.h"

#include <algorithm>
#include <cmath>

#include "game/player_settings.h"
#include "game/screen_size.h"
#include "platform/math/quaternion.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/input.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace game {

namespace {
// Linear and held within 0 to 1: at a rate of 0.6 per second a full rise takes about 1.67 seconds.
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

    // Space wins when both directions are held. Pressing one direction drops the opposite amount
    // to 0 at once, so a reversal does not first have to ease out; only with neither held do both
    // fade. The other two axes follow the same pattern.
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
    // Opposite amounts subtract, so an amount of 0.5 at a movement_rate of 10 moves 5 units per
    // second.
    transform.Translate(platform::Vector3::Up() * movement_rate * dt * (up_smooth - down_smooth));
    transform.Translate(platform::Vector3::Forward() * movement_rate * dt *
                        (forward_smooth - backward_smooth));
    transform.Translate(platform::Vector3::Left() * movement_rate * dt *
                        (left_smooth - right_smooth));
    // Done after the moves, so that the view is aimed from this frame's position.
    if (platform::Transform* parent = transform.GetParentPointer())
        transform.LookAt(parent->GetPosition(), platform::Vector3::Up());
}

void ChaseCamera::RemapReferences(const platform::CloneMap& map) {
    target = map.Map(target);
}

void ChaseCamera::LateUpdate() {
    const platform::Vector2 size = DrawableSize();
    Follow(size.x / size.y, platform::Time::Current().GetUnscaledDeltaTime());
}

void ChaseCamera::Follow(float aspect, float dt) {
    using platform::Vector3;
    if (!target.IsLive())
        return;
    const platform::Transform& car = *target;
    const Vector3 car_position = car.GetPosition();
    const Vector3 forward = car.GetForward();

    // Without this the direction would ease in from a zero vector, and the first distance would be
    // measured from a position never taken from the target.
    if (!placed_) {
        placed_ = true;
        direction_.Reset(forward);
        bank_.Reset(0.0f);
        speed_.Reset(0.0f);
        last_target_position_ = car_position;
    }
    // The speed on the game's clock: nothing moves while it stands still.
    const float game_dt = platform::Time::Current().GetDeltaTime();
    // Guards the division. While game time stands still speed_ keeps its value, though direction
    // and bank go on easing on `dt`.
    if (game_dt > 0.0f) {
        const float seen = Vector3::Distance(car_position, last_target_position_) / game_dt;
        speed_.Step(seen, 3.0f, game_dt);
    }
    // Updated in a pause too, so a target moved meanwhile does not show up as a burst of speed
    // afterwards.
    last_target_position_ = car_position;

    // The spring eases x, y and z separately, so the value is not of unit length: a reversal from
    // z = 1 to z = -1 passes through 0. That is why the heading is normalised below and has two
    // fallbacks, the target's own direction and then the world's forward.
    direction_.Step(forward, follow_frequency, dt);
    Vector3 heading{direction_.value.x, 0.0f, direction_.value.z};
    if (heading.SqrMagnitude() < 1e-6f)
        heading = Vector3{forward.x, 0.0f, forward.z};
    if (heading.SqrMagnitude() < 1e-6f)
        heading = Vector3::Forward();
    heading = heading.Normalized();
    const Vector3 right = Vector3::Cross(Vector3::Up(), heading);

    constexpr float kRadians = 0.0174532924f;
    const float slope =
        std::atan2(direction_.value.y, std::sqrt(direction_.value.x * direction_.value.x +
                                                 direction_.value.z * direction_.value.z));
    // A slope of 20 degrees is shown as 10 with the default share of 0.5; one of 40 would give 20
    // and is held at 14.
    const float shown_slope =
        std::clamp(slope * slope_share, -max_slope * kRadians, max_slope * kRadians);
    const Vector3 along = heading * std::cos(shown_slope) + Vector3::Up() * std::sin(shown_slope);

    // The road's bank: how far the car's up leans toward the heading's right.
    const Vector3 car_up = car.GetUp();
    bank_.Step(std::atan2(Vector3::Dot(car_up, right), Vector3::Dot(car_up, Vector3::Up())),
               follow_frequency, dt);
    const float roll =
        std::clamp(bank_.value * roll_share, -max_roll * kRadians, max_roll * kRadians);

    // 0 in landscape, 1 from a phone's tall screen (about 9 by 19.5) on.
    const float portrait = std::clamp((1.0f - aspect) / 0.54f, 0.0f, 1.0f);
    // An aspect of 0.73 gives a portrait share of 0.5, so the defaults blend to 12.5 back and 6.6
    // up.
    const float back = distance + (portrait_distance - distance) * portrait;
    const float up = height + (portrait_height - height) * portrait;
    // The pull back follows the shown slope but the height is straight up: on a climb shown as 10
    // degrees, 11 units back lower the camera by about 1.9.
    const Vector3 position = car_position - along * back + Vector3::Up() * up;
    const Vector3 looked_at = car_position + along * look_ahead + Vector3::Up() * look_height;
    const Vector3 view_up = Vector3::Up() * std::cos(roll) + right * std::sin(roll);

    platform::Transform& transform = GetTransform();
    transform.SetPosition(position);
    transform.SetRotation(
        platform::Quaternion::LookRotation((looked_at - position).Normalized(), view_up));
    if (const platform::Handle<platform::gfx::Camera> camera =
            GetGameObject().GetComponent<platform::gfx::Camera>();
        camera.IsLive()) {
        // Reduce motion keeps the view still however fast the car goes.
        const float widening =
            CurrentPlayerSettings().reduce_motion
                ? 0.0f
                : std::clamp((speed_.value - 30.0f) * widening_per_speed, 0.0f, max_widening);
        // The widening is added after the portrait blend. At a speed of 80 it is 50 * 0.18 = 9
        // degrees, so landscape shows 69; the cap of 14 is reached near a speed of 108.
        camera->field_of_view =
            field_of_view + (portrait_field_of_view - field_of_view) * portrait + widening;
    }
}

}  // namespace game
