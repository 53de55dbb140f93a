// Input: keys, touches, a gamepad and the mouse, as the frame sees them.
//
// Sources push events (the window layer from its event queue, ScriptedInput
// for headless runs and tests); the frame loop's input phase (BeginFrame)
// applies everything pushed since the last frame, so every component sees the
// same state for a whole frame:
//   - GetKey: held; GetKeyDown / GetKeyUp: went down / up in this frame (a
//     press and release within one frame reports both, and not held);
//   - touches: one entry per finger (BEGAN in its first frame, MOVED when it
//     moved, STATIONARY otherwise, ENDED or CANCELED in its last frame);
//   - gamepad: two sticks (each axis in [-1, 1], y up) and buttons.
// Component code reaches the running engine's input with Input::Current().
// Thread: the frame thread only.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/vector2.h"

namespace platform {

// clang-format off
enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    ALPHA_0, ALPHA_1, ALPHA_2, ALPHA_3, ALPHA_4, ALPHA_5, ALPHA_6, ALPHA_7, ALPHA_8, ALPHA_9,
    SPACE, TAB, ESCAPE, RETURN, BACKSPACE,
    LEFT_SHIFT, RIGHT_SHIFT, LEFT_CONTROL, RIGHT_CONTROL, LEFT_ALT, RIGHT_ALT,
    UP_ARROW, DOWN_ARROW, LEFT_ARROW, RIGHT_ARROW,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    BACK_QUOTE,
    COUNT
};
// clang-format on

/// "A", "Alpha0", "Space", "LeftControl", "UpArrow", "F3", ...
std::string_view KeyName(Key key);
/// The key named `name` as KeyName spells it, or none.
std::optional<Key> KeyFromName(std::string_view name);

enum class TouchPhase { BEGAN, MOVED, STATIONARY, ENDED, CANCELED };

struct Touch {
    int id = 0;
    /// Screen pixels, origin at the bottom left.
    Vector2 position;
    TouchPhase phase = TouchPhase::BEGAN;
    /// The finger came down on a UI element that takes the pointer (a button,
    /// a panel, a slider; see Input::SetUiHitTest): the touch is the UI's for its
    /// whole life, and whatever steers or aims with touches passes it by.
    bool on_ui = false;
};

enum class GamepadButton {
    SOUTH,
    EAST,
    WEST,
    NORTH,
    LEFT_SHOULDER,
    RIGHT_SHOULDER,
    BACK,
    START,
    LEFT_STICK,
    RIGHT_STICK,
    DPAD_UP,
    DPAD_DOWN,
    DPAD_LEFT,
    DPAD_RIGHT,
    COUNT
};
enum class GamepadStick { LEFT, RIGHT };
enum class MouseButton { LEFT, RIGHT, MIDDLE, COUNT };

class Input {
public:
    /// The input of the running engine; std::logic_error when no Engine exists.
    static Input& Current();

    // Reading (state of the current frame).
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    bool AnyKey() const;
    std::size_t GetTouchCount() const { return touches_.size(); }
    /// Touch `index` in order of first contact; std::out_of_range past the end.
    const Touch& GetTouch(std::size_t index) const;
    const std::vector<Touch>& GetTouches() const { return touches_; }
    bool IsGamepadConnected() const { return gamepad_connected_; }
    Vector2 GetGamepadStick(GamepadStick stick) const;
    bool GetGamepadButton(GamepadButton button) const;
    bool GetGamepadButtonDown(GamepadButton button) const;
    Vector2 GetMousePosition() const { return mouse_position_; }
    bool GetMouseButton(MouseButton button) const;
    bool GetMouseButtonDown(MouseButton button) const;
    /// Wheel turns in this frame, in notches (positive away from the player).
    float GetMouseWheel() const { return mouse_wheel_; }

    // Pushing (applied at the next BeginFrame). Bad values fail with platform::Error; a
    // STATIONARY touch (that phase is derived) is a programming error (SEAMROAD_ASSERT).
    void PushKeyDown(Key key);
    void PushKeyUp(Key key);
    /// A touch event for finger `id`: BEGAN starts it, MOVED moves it, ENDED or
    /// CANCELED ends it (STATIONARY is derived, not pushed).
    void PushTouch(int id, Vector2 position, TouchPhase phase);
    void PushGamepadConnected(bool connected);
    /// Stick position, each axis clamped to [-1, 1].
    void PushGamepadStick(GamepadStick stick, Vector2 value);
    void PushGamepadButton(GamepadButton button, bool down);
    void PushMousePosition(Vector2 position);
    void PushMouseButton(MouseButton button, bool down);
    /// A turn of the wheel by `notches` (finite; positive away from the player).
    void PushMouseWheel(float notches);

    /// The test every new touch is put to as BeginFrame starts it: whether a UI
    /// element takes the pointer at that position (screen pixels, origin at the
    /// bottom left); its answer is the touch's on_ui. The presentation sets it;
    /// without one no touch is on the UI. Pass none to remove it.
    void SetUiHitTest(std::function<bool(Vector2 position)> test) {
        ui_hit_test_ = std::move(test);
    }

    /// Applies the pushed events; the frame loop calls it in its input phase.
    void BeginFrame();
    /// Drops all state and pushed events (held keys, touches, sticks).
    void Reset();

private:
    struct Event {
        enum class Kind {
            KEY,
            TOUCH,
            PAD_CONNECTED,
            PAD_STICK,
            PAD_BUTTON,
            MOUSE_MOVE,
            MOUSE_BUTTON,
            MOUSE_WHEEL
        };
        Kind kind = Kind::KEY;
        int code = 0;
        bool down = false;
        Vector2 value;
        TouchPhase phase = TouchPhase::BEGAN;
    };
    static Event MakeEvent(Event::Kind kind, int code, bool down);
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::COUNT);
    static constexpr std::size_t kButtons = static_cast<std::size_t>(GamepadButton::COUNT);
    static constexpr std::size_t kMouse = static_cast<std::size_t>(MouseButton::COUNT);

    std::vector<Event> pending_;
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> went_down_{};
    std::array<bool, kKeys> went_up_{};
    std::vector<Touch> touches_;
    bool gamepad_connected_ = false;
    std::array<Vector2, 2> sticks_{};
    std::array<bool, kButtons> pad_held_{};
    std::array<bool, kButtons> pad_down_{};
    Vector2 mouse_position_;
    std::array<bool, kMouse> mouse_held_{};
    std::array<bool, kMouse> mouse_down_{};
    float mouse_wheel_ = 0.0f;
    std::function<bool(Vector2)> ui_hit_test_;
};

}  // namespace platform
