// TouchJoystick: the on-screen thumb-stick that steers when the player chose it
// in the settings (PlayerSettings::controls). A finger that lands on its base
// takes it; dragging sideways steers, analogue, as far as the base's rim; lifting
// the finger centres it. It sits at the bottom right, or the bottom left for a
// left-handed layout, and its knob is at least a thumb's 9 mm across. CarSteering
// reads Steering() with the touches and the gamepad.
#pragma once

#include "platform/math/vector2.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_rect.h"

namespace game {

class TouchJoystick final
    : public platform::CloneableComponent<TouchJoystick, platform::gfx::UiElement> {
public:
    /// Share of the base's radius around the centre that steers nothing.
    static constexpr float DEAD_ZONE = 0.08f;

    /// Follows the finger that holds the stick (touch positions are drawable pixels).
    void Update() override;
    void DrawUi(const platform::gfx::UiFrame& frame) override;
    /// Lays the stick out for a screen of `width` × `height` UI points (the GUI
    /// pass does this every frame before drawing it).
    void Place(float width, float height, float ui_scale, float min_touch);
    /// Where the base lies since the last Place.
    const platform::gfx::ScreenRect& Base() const { return base_; }

    /// Steering in [-1, 1] (negative left); 0 when not chosen or not held.
    float Steering() const { return steering_; }
    bool IsHeld() const { return finger_ >= 0; }

    /// The stick's base on a screen of `width` × `height` UI points at `ui_scale`,
    /// where a thumb needs `min_touch` points: a square at the bottom right, or
    /// mirrored to the bottom left when `left_handed`.
    static platform::gfx::ScreenRect BaseArea(float width, float height, float ui_scale,
                                              float min_touch, bool left_handed);
    /// Steering for a finger `offset` points right of the base's centre, on a base
    /// of `radius` points: -1 at the left rim, 1 at the right, the dead zone 0.
    static float SteeringFor(float offset, float radius);

private:
    // The frame's screen, taken when drawn: touches are mapped into it.
    platform::gfx::ScreenRect base_{};
    float screen_width_ = 0.0f;
    float screen_height_ = 0.0f;
    bool placed_ = false;
    int finger_ = -1;
    float knob_offset_ = 0.0f;
    float steering_ = 0.0f;
};

}  // namespace game
