/*
 * Turns a finger dragged on a round base into steering from -1 to 1, and draws that base and its
 * knob. Drawing lays the stick out in UI points and records the screen size; Update needs both to
 * map touches, so it does nothing until a first placement. The finger's id carries the hold from
 * one Update to the next, and the knob's offset feeds both the steering and the drawing.
 */
#include "game/touch_joystick.h"

#include <algorithm>
#include <cmath>

#include "game/player_settings.h"
#include "game/scenes/ui_layout.h"
#include "game/screen_size.h"
#include "platform/scene/input.h"
#include "platform/scene/time.h"
#include "platform/ui/gui_context.h"
#include "platform/ui/ui_draw.h"

namespace game {

using platform::gfx::ScreenRect;

ScreenRect TouchJoystick::BaseArea(float width, float height, float ui_scale, float min_touch,
                                   bool left_handed) {
    const bool portrait = height > width;
    // Three thumbs across, so the knob (under half of it) is still a thumb wide.
    const float size = std::max((portrait ? 250.0f : 180.0f) * ui_scale, 3.0f * min_touch);
    const float side = (portrait ? scenes::SAFE_SIDE + 24.0f : 36.0f) * ui_scale;
    const float bottom = (portrait ? scenes::SAFE_BOTTOM + 90.0f : 60.0f) * ui_scale;
    // On an 800 by 400 screen at scale 1 with a 48-point touch size, the base is 180 wide and lies
    // at x 584, y 160; left-handed, x is 36.
    const float x = left_handed ? side : width - side - size;
    return {x, height - bottom - size, size, size};
}

float TouchJoystick::SteeringFor(float offset, float radius) {
    // Written as a negated comparison so that a NaN radius is refused along with zero and negative
    // ones.
    if (!(radius > 0.0f) || !std::isfinite(offset))
        return 0.0f;
    const float reach = std::clamp(offset / radius, -1.0f, 1.0f);
    if (std::fabs(reach) <= DEAD_ZONE)
        return 0.0f;
    // Rescales what lies beyond the dead zone so steering grows from 0 at its edge instead of
    // jumping to 0.08. An offset of 54 on a radius of 100 gives (0.54 - 0.08) / 0.92 = 0.5.
    return std::copysign((std::fabs(reach) - DEAD_ZONE) / (1.0f - DEAD_ZONE), reach);
}

void TouchJoystick::Update() {
    const bool chosen = CurrentPlayerSettings().controls == TouchControls::JOYSTICK;
    // Forgetting the finger here means that changing the control scheme in mid-drag leaves no
    // steering behind.
    if (!chosen || !placed_) {
        finger_ = -1;
        steering_ = 0.0f;
        knob_offset_ = 0.0f;
        return;
    }
    const platform::Vector2 drawable = DrawableSize();
    const float to_points_x = screen_width_ / drawable.x;
    const float to_points_y = screen_height_ / drawable.y;
    const float radius = base_.width * 0.5f;
    bool held = false;
    for (const platform::Touch& touch : platform::Input::Current().GetTouches()) {
        const float x = touch.position.x * to_points_x;
        // Touch heights count up from the bottom, while the base's rectangle counts down from the
        // top, so y is flipped before scaling.
        const float y = (drawable.y - touch.position.y) * to_points_y;
        // Only a touch that begins on the base can take the stick; one that slides onto it cannot,
        // and a second finger is ignored while the first holds.
        if (finger_ < 0 && touch.phase == platform::TouchPhase::BEGAN && base_.Contains(x, y))
            finger_ = touch.id;
        if (touch.id != finger_)
            continue;
        // Leaving the loop with held still false releases the stick below, as does a finger that
        // is no longer in the list.
        if (touch.phase == platform::TouchPhase::ENDED ||
            touch.phase == platform::TouchPhase::CANCELED)
            break;
        held = true;
        // The clamp keeps the knob's centre within the base when the finger goes past the rim; the
        // finger keeps its hold there.
        knob_offset_ = std::clamp(x - base_.CenterX(), -radius, radius);
    }
    if (!held) {
        finger_ = -1;
        knob_offset_ = 0.0f;
    }
    steering_ = SteeringFor(knob_offset_, radius);
}

void TouchJoystick::Place(float width, float height, float ui_scale, float min_touch) {
    base_ = BaseArea(width, height, ui_scale, min_touch, CurrentPlayerSettings().left_handed);
    // The element's own rectangle follows, for whoever lays out or hit-tests the screen.
    const float scale = ui_scale > 0.0f ? ui_scale : 1.0f;
    rect = {0.0f,
            0.0f,
            0.0f,
            0.0f,
            base_.x / scale,
            base_.y / scale,
            (base_.x + base_.width) / scale,
            (base_.y + base_.height) / scale};
    // BaseArea has already chosen by orientation, so a separate portrait rectangle must not
    // override the result.
    portrait_rect.reset();
    screen_width_ = width;
    screen_height_ = height;
    placed_ = width > 0.0f && height > 0.0f;
}

void TouchJoystick::DrawUi(const platform::gfx::UiFrame& frame) {
    if (frame.gui == nullptr)
        return;
    // Placed before the checks that hide the stick, so Update has a current base even after frames
    // that draw nothing.
    Place(frame.screen_width, frame.screen_height, frame.ui_scale, frame.gui->MinTouchSize());
    // Hidden while time stands still (paused, crashed): it steers nothing then.
    if (CurrentPlayerSettings().controls != TouchControls::JOYSTICK ||
        platform::Time::Current().GetTimeScale() <= 0.0f)
        return;
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 centre(base_.CenterX(), base_.CenterY());
    const float radius = base_.width * 0.5f;
    list->AddCircleFilled(centre, radius, platform::gfx::ui_draw::Packed({0, 0, 0, 0.28f}), 48);
    list->AddCircle(centre, radius, platform::gfx::ui_draw::Packed({1, 1, 1, 0.55f}), 48,
                    std::max(2.0f, frame.ui_scale * 2.0f));
    // The groove the knob slides in: the stick steers sideways only.
    list->AddRectFilled(
        ImVec2(base_.x + radius * 0.2f, centre.y - 3.0f * frame.ui_scale),
        ImVec2(base_.x + base_.width - radius * 0.2f, centre.y + 3.0f * frame.ui_scale),
        platform::gfx::ui_draw::Packed({1, 1, 1, 0.35f}), 3.0f * frame.ui_scale);
    // This is a radius: a base 180 wide gives a knob of 37.8, about 76 points across.
    const float knob = std::max(radius * 0.42f, frame.gui->MinTouchSize() * 0.5f);
    list->AddCircleFilled(
        ImVec2(centre.x + knob_offset_, centre.y), knob,
        platform::gfx::ui_draw::Packed({0.95f, 0.95f, 0.95f, IsHeld() ? 0.9f : 0.7f}), 40);
}

}  // namespace game
