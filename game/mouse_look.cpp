/*
 * Places the camera on a sphere around a pivot above the target, described by yaw, pitch and
 * distance. LateUpdate first asks LookAllowed; on the first allowed frame TakeOver reads the three
 * values from the camera's present position, and after that drags and the wheel change them. The
 * position is rebuilt from them every allowed frame, overriding what was set earlier.
 */
#include "game/mouse_look.h"

#include <algorithm>
#include <cmath>

#include "framework/engine_linker/vp_engine_linker.h"
#include "game/pausee.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/input.h"

namespace game {

namespace {
constexpr float kRadians = 0.0174532924f;
constexpr float kDegrees = 57.2957795f;
}  // namespace

void MouseLook::RemapReferences(const platform::CloneMap& map) {
    target = map.Map(target);
}

bool MouseLook::LookAllowed() {
    if (pausee::GameIsPaused)
        return true;
    // Outside a pause the button is tested first, so the search for linkers runs only while it is
    // held.
    if (!platform::Input::Current().GetMouseButton(platform::MouseButton::RIGHT))
        return false;
    for (const auto& linker :
         platform::Engine::Instance().FindComponents<vexaPLY::vPEngineLinker>()) {
        if (linker->IsNodeStructureShown())
            return true;
    }
    return false;
}

void MouseLook::TakeOver(platform::Vector3 pivot) {
    // Start from wherever the chase camera left the view, so nothing jumps.
    const platform::Vector3 offset = GetTransform().GetPosition() - pivot;
    distance_ = std::clamp(offset.Magnitude(), min_distance, max_distance);
    const float across = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    // Inverts the `back` formula in LateUpdate. An offset of (0, 5, -10) gives yaw 0, pitch about
    // 26.6 and distance about 11.2, which lead back to the same point unless a limit clamps them.
    yaw_ = std::atan2(-offset.x, -offset.z) * kDegrees;
    pitch_ = std::clamp(std::atan2(offset.y, across) * kDegrees, min_pitch, max_pitch);
    dragging_ = false;
}

void MouseLook::LateUpdate() {
    if (!target.IsLive() || !LookAllowed()) {
        // Clearing this makes the next allowed frame call TakeOver again instead of using old
        // angles.
        looking_ = false;
        dragging_ = false;
        return;
    }
    const platform::Vector3 pivot = target->GetPosition() + platform::Vector3::Up() * pivot_height;
    if (!looking_)
        TakeOver(pivot);
    looking_ = true;

    const platform::Input& input = platform::Input::Current();
    // The pointer: the mouse with a button held, or a single finger.
    bool held = input.GetMouseButton(platform::MouseButton::LEFT) ||
                input.GetMouseButton(platform::MouseButton::RIGHT);
    platform::Vector2 pointer = input.GetMousePosition();
    if (input.GetTouchCount() == 1) {
        held = true;
        pointer = input.GetTouch(0).position;
    }
    // The first held frame only records the pointer; turning needs a previous position, or the
    // view would jump.
    if (held && dragging_) {
        // Pointer positions have y up: dragging up looks down onto the road.
        yaw_ += (pointer.x - last_pointer_.x) * degrees_per_point;
        pitch_ = std::clamp(pitch_ + (pointer.y - last_pointer_.y) * degrees_per_point, min_pitch,
                            max_pitch);
    }
    dragging_ = held;
    last_pointer_ = pointer;
    const float wheel = input.GetMouseWheel();
    // Scaling by a power keeps zoom even: from 12, one notch gives 12 * 0.88 = 10.56, and one
    // notch back gives 12 again.
    if (wheel != 0.0f)
        distance_ = std::clamp(distance_ * std::pow(1.0f - zoom_per_notch, wheel), min_distance,
                               max_distance);

    const float yaw = yaw_ * kRadians;
    const float pitch = pitch_ * kRadians;
    const platform::Vector3 back{-std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                                 -std::cos(yaw) * std::cos(pitch)};
    platform::Transform& transform = GetTransform();
    transform.SetPosition(pivot + back * distance_);
    transform.LookAt(pivot, platform::Vector3::Up());
}

}  // namespace game
