/*
 * Turns player input or an autopilot into the car's heading, and fits the car to the road piece
 * beneath it. Update finds the piece, changes the stored yaw, derives the reported steering from
 * that change, then tilts the car to the piece and sets its height. Nothing here moves it along
 * the road. The yaw is kept apart from the transform, so the tilt does not feed back into the
 * heading.
 */
#include "game/car_steering.h"

#include <algorithm>
#include <cmath>

#include "game/player_settings.h"
#include "game/screen_size.h"
#include "game/touch_joystick.h"
#include "platform/math/quaternion.h"
#include "platform/scene/engine.h"
#include "platform/scene/input.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "track/artifact_data_access.h"

namespace game {

namespace {
constexpr float kDegrees = 57.2957795f;

// Yaw is 0 along +z and 90 along +x, and height is ignored; HorizontalDirection is the inverse.
float YawOf(platform::Vector3 direction) {
    return std::atan2(direction.x, direction.z) * kDegrees;
}

platform::Vector3 HorizontalDirection(float yaw_degrees) {
    const float radians = yaw_degrees / kDegrees;
    return {std::sin(radians), 0.0f, std::cos(radians)};
}
}  // namespace

void CarSteering::Start() {
    // Takes over the direction the car was placed in, so the first Update does not turn it
    // elsewhere.
    yaw_degrees_ = YawOf(GetTransform().GetForward());
}

float CarSteering::ReadKeyboardSteering() {
    using platform::Key;
    const platform::Input& input = platform::Input::Current();
    const PlayerSettings& settings = CurrentPlayerSettings();
    float steer = 0.0f;
    // A key and its arrow count once together, while left and right held at the same time cancel
    // to 0.
    if (input.GetKey(settings.KeyFor(Action::STEER_LEFT)) || input.GetKey(Key::LEFT_ARROW))
        steer -= 1.0f;
    if (input.GetKey(settings.KeyFor(Action::STEER_RIGHT)) || input.GetKey(Key::RIGHT_ARROW))
        steer += 1.0f;
    return steer;
}

float CarSteering::ReadAnalogueSteering() {
    const platform::Input& input = platform::Input::Current();
    float steer = 0.0f;
    if (CurrentPlayerSettings().controls == TouchControls::JOYSTICK) {
        for (const auto& stick : platform::Engine::Instance().FindComponents<TouchJoystick>())
            steer += stick->Steering();
    } else if (input.GetTouchCount() > 0) {
        // Touches: a finger on the left half steers left, on the right half right
        // (touch positions are drawable pixels); one on a button or panel is the UI's.
        const float middle = DrawableSize().x * 0.5f;
        // Fingers on opposite halves cancel; several on one half add up, and the clamp at the end
        // holds them to full steering.
        for (const platform::Touch& touch : input.GetTouches()) {
            if (!touch.on_ui)
                steer += touch.position.x < middle ? -1.0f : 1.0f;
        }
    }
    if (input.IsGamepadConnected()) {
        const float stick = input.GetGamepadStick(platform::GamepadStick::LEFT).x;
        // The dead zone is not rescaled: the stick contributes nothing up to 0.15 and its full
        // reading beyond.
        if (std::fabs(stick) > 0.15f)
            steer += stick;
    }
    return std::clamp(steer, -1.0f, 1.0f);
}

float CarSteering::ReadSteeringInput() {
    return std::clamp(ReadKeyboardSteering() + ReadAnalogueSteering(), -1.0f, 1.0f);
}

const platform::GameObject* CarSteering::FindPieceBelow(platform::Vector3 position, float width,
                                                        float length) {
    const platform::GameObject* best = nullptr;
    float best_height = 0.0f;
    for (const auto& access :
         platform::Engine::Instance().FindComponents<Pavix::ArtifactDataAccess>()) {
        const platform::GameObject& piece = access->GetGameObject();
        if (piece.IsDestroyPending())
            continue;
        const platform::Vector3 local = piece.GetTransform().InverseTransformPoint(position);
        // Measured in the piece's own axes with a margin of 1 at each side and 0.5 at each end, so
        // neighbours overlap at a join. A width of 10 accepts up to 6 from the middle.
        if (std::fabs(local.x) > width * 0.5f + 1.0f || std::fabs(local.z) > length * 0.5f + 0.5f)
            continue;
        // Of several candidates (a join, a road passing below) the one closest under the car.
        const float height = std::fabs(local.y);
        if (best == nullptr || height < best_height) {
            best = &piece;
            best_height = height;
        }
    }
    return best;
}

void CarSteering::Update() {
    const float dt = platform::Time::Current().GetDeltaTime();
    // Also guards the division by dt in the steering value below.
    if (dt <= 0.0f)
        return;
    driven_seconds_ += dt;
    platform::Transform& transform = GetTransform();
    const platform::GameObject* piece =
        FindPieceBelow(transform.GetPosition(), road_width, road_length);
    platform::Vector3 up = platform::Vector3::Up();
    if (piece != nullptr)
        up = piece->GetTransform().GetUp();

    const float yaw_before = yaw_degrees_;
    if (autopilot && piece != nullptr) {
        const platform::Transform& road = piece->GetTransform();
        const float road_yaw = YawOf(road.GetForward());
        const float offset = road.InverseTransformPoint(transform.GetPosition()).x;
        // Steers back toward the middle line: 2 units to the right gives -8 degrees, and the limit
        // of 25 is reached at 6.25 units.
        float correction = std::clamp(-offset * 4.0f, -25.0f, 25.0f);
        // After the set time a fixed 50 degrees replaces the correction and turns the car off the
        // road's direction; a negative time disables this.
        if (steer_off_after >= 0.0f && driven_seconds_ >= steer_off_after)
            correction = 50.0f;
        yaw_degrees_ = road_yaw + correction;
    } else if (!autopilot) {
        // Keys ease in and out over the ramp; touches and the stick act at once.
        const float keys = ReadKeyboardSteering();
        // With a ramp of 0.2 seconds and frames of 0.02 each step is 0.1, so full steering takes
        // ten frames. A ramp of 0 allows a step of 1 per frame.
        const float ramp_step = key_ramp_seconds > 0.0f ? dt / key_ramp_seconds : 1.0f;
        key_steering_ += std::clamp(keys - key_steering_, -ramp_step, ramp_step);
        const float sensitivity =
            static_cast<float>(CurrentPlayerSettings().steer_sensitivity) / 100.0f;
        yaw_degrees_ += std::clamp(key_steering_ + ReadAnalogueSteering(), -1.0f, 1.0f) *
                        steer_rate * sensitivity * dt;
    }
    // Taken from the yaw change rather than from the input, so the autopilot yields a value too.
    // With the autopilot on and no piece below, the yaw stays and this is 0.
    steering_ = steer_rate > 0.0f
                    ? std::clamp((yaw_degrees_ - yaw_before) / (steer_rate * dt), -1.0f, 1.0f)
                    : 0.0f;

    // Lays the heading onto the road's surface. If the two are almost perpendicular the projection
    // vanishes, and the level heading is used so that normalising still works.
    platform::Vector3 forward =
        platform::Vector3::ProjectOnPlane(HorizontalDirection(yaw_degrees_), up);
    if (forward.SqrMagnitude() < 1e-6f)
        forward = HorizontalDirection(yaw_degrees_);
    transform.SetRotation(platform::Quaternion::LookRotation(forward.Normalized(), up));

    if (piece != nullptr) {
        const platform::Transform& road = piece->GetTransform();
        platform::Vector3 local = road.InverseTransformPoint(transform.GetPosition());
        // Stricter than FindPieceBelow, which accepts a further unit at each side: in that strip
        // the car still tilts with the piece but keeps its height.
        if (std::fabs(local.x) <= road_width * 0.5f) {
            // The piece's origin is taken as the middle of the road's thickness, so its surface
            // lies half of road_height above it.
            local.y = road_height * 0.5f + ride_height;
            transform.SetPosition(road.TransformPoint(local));
        }
    }
}

}  // namespace game
