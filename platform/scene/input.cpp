/*
 * Collects raw input as queued events and turns them into a state that stays steady for a whole
 * frame. The Push methods check their arguments and append to pending_, so a reader sees nothing
 * of them until BeginFrame runs. BeginFrame first clears what belonged to the previous frame, then
 * replays the queue in push order, working out presses, releases and touch phases by comparing
 * each event with the held state. The getters only read that result, so BeginFrame has to run once
 * per frame before components look at it.
 */
#include "platform/scene/input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/base/assert.h"
#include "platform/base/errors.h"

namespace platform {

namespace {

// Indexed by the numeric value of Key, so the order must match the enum: Alpha0 sits at 26, right
// after the letters 0 to 25. The assertion below catches a missing entry but not two swapped ones.
constexpr std::string_view kKeyNames[] = {
    "A",          "B",         "C",          "D",           "E",
    "F",          "G",         "H",          "I",           "J",
    "K",          "L",         "M",          "N",           "O",
    "P",          "Q",         "R",          "S",           "T",
    "U",          "V",         "W",          "X",           "Y",
    "Z",          "Alpha0",    "Alpha1",     "Alpha2",      "Alpha3",
    "Alpha4",     "Alpha5",    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9",     "Space",     "Tab",        "Escape",      "Return",
    "Backspace",  "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt",  "UpArrow",    "DownArrow",   "LeftArrow",
    "RightArrow", "F1",        "F2",         "F3",          "F4",
    "F5",         "F6",        "F7",         "F8",          "F9",
    "F10",        "F11",       "F12",        "BackQuote"};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::COUNT));

// Turns an enum value into an array index, throwing for COUNT and anything beyond it. A negative
// value becomes a huge unsigned number, so the single comparison rejects it too, while the message
// still prints the signed value.
template <class Enum>
std::size_t IndexOf(Enum value, Enum count, const char* what) {
    const auto index = static_cast<std::size_t>(value);
    if (index >= static_cast<std::size_t>(count)) {
        throw Error(std::string("not a valid ") + what + ": " +
                    std::to_string(static_cast<long long>(value)));
    }
    return index;
}

void RequireFinite(Vector2 value, const char* what) {
    if (!value.IsFinite())
        throw Error(std::string(what) + " is not finite");
}

}  // namespace

// Leaves value and phase at their defaults; callers whose kind uses them fill them in before
// queuing.
Input::Event Input::MakeEvent(Event::Kind kind, int code, bool down) {
    Event event;
    event.kind = kind;
    event.code = code;
    event.down = down;
    return event;
}

std::string_view KeyName(Key key) {
    return kKeyNames[IndexOf(key, Key::COUNT, "key")];
}

// Linear, case-sensitive search: "space" finds nothing, "Space" does.
std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kKeyNames); ++i) {
        if (kKeyNames[i] == name)
            return static_cast<Key>(i);
    }
    return std::nullopt;
}

bool Input::GetKey(Key key) const {
    return held_[IndexOf(key, Key::COUNT, "key")];
}
bool Input::GetKeyDown(Key key) const {
    return went_down_[IndexOf(key, Key::COUNT, "key")];
}
bool Input::GetKeyUp(Key key) const {
    return went_up_[IndexOf(key, Key::COUNT, "key")];
}

// Looks at went_down_ as well, because a key pressed and released within one frame is no longer
// held. Mouse and gamepad buttons do not count.
bool Input::AnyKey() const {
    return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; }) ||
           std::any_of(went_down_.begin(), went_down_.end(), [](bool b) { return b; });
}

// The reference points into touches_, which BeginFrame edits, so it must not be kept across
// frames. A finger's index can also drop when an earlier touch is removed; its id is the stable
// way to follow it.
const Touch& Input::GetTouch(std::size_t index) const {
    if (index >= touches_.size()) {
        throw std::out_of_range("touch " + std::to_string(index) + " does not exist (there are " +
                                std::to_string(touches_.size()) + ")");
    }
    return touches_[index];
}

Vector2 Input::GetGamepadStick(GamepadStick stick) const {
    return sticks_[stick == GamepadStick::LEFT ? 0 : 1];
}

bool Input::GetGamepadButton(GamepadButton button) const {
    return pad_held_[IndexOf(button, GamepadButton::COUNT, "gamepad button")];
}

bool Input::GetGamepadButtonDown(GamepadButton button) const {
    return pad_down_[IndexOf(button, GamepadButton::COUNT, "gamepad button")];
}

bool Input::GetMouseButton(MouseButton button) const {
    return mouse_held_[IndexOf(button, MouseButton::COUNT, "mouse button")];
}

bool Input::GetMouseButtonDown(MouseButton button) const {
    return mouse_down_[IndexOf(button, MouseButton::COUNT, "mouse button")];
}

// The key is checked here, so a bad one fails at the caller and BeginFrame can index its arrays
// with the stored code unchecked.
void Input::PushKeyDown(Key key) {
    pending_.push_back(
        MakeEvent(Event::Kind::KEY, static_cast<int>(IndexOf(key, Key::COUNT, "key")), true));
}

void Input::PushKeyUp(Key key) {
    pending_.push_back(
        MakeEvent(Event::Kind::KEY, static_cast<int>(IndexOf(key, Key::COUNT, "key")), false));
}

void Input::PushTouch(int id, Vector2 position, TouchPhase phase) {
    RequireFinite(position, "a touch position");
    SEAMROAD_ASSERT(phase != TouchPhase::STATIONARY,
                    "a touch event cannot be STATIONARY; that phase is derived");
    Event event = MakeEvent(Event::Kind::TOUCH, id, false);
    event.value = position;
    event.phase = phase;
    pending_.push_back(event);
}

// The down flag carries the connection state for this kind of event.
void Input::PushGamepadConnected(bool connected) {
    pending_.push_back(MakeEvent(Event::Kind::PAD_CONNECTED, 0, connected));
}

// The finite check comes before the clamp because std::clamp would let a NaN through. Axes are
// clamped separately, so (1.5, -0.2) becomes (1, -0.2) and a full diagonal (1, 1) keeps a length
// above 1.
void Input::PushGamepadStick(GamepadStick stick, Vector2 value) {
    RequireFinite(value, "a gamepad stick value");
    Event event = MakeEvent(Event::Kind::PAD_STICK, stick == GamepadStick::LEFT ? 0 : 1, false);
    event.value = {std::clamp(value.x, -1.0f, 1.0f), std::clamp(value.y, -1.0f, 1.0f)};
    pending_.push_back(event);
}

void Input::PushGamepadButton(GamepadButton button, bool down) {
    pending_.push_back(
        MakeEvent(Event::Kind::PAD_BUTTON,
                  static_cast<int>(IndexOf(button, GamepadButton::COUNT, "gamepad button")), down));
}

void Input::PushMousePosition(Vector2 position) {
    RequireFinite(position, "a mouse position");
    Event event = MakeEvent(Event::Kind::MOUSE_MOVE, 0, false);
    event.value = position;
    pending_.push_back(event);
}

void Input::PushMouseButton(MouseButton button, bool down) {
    pending_.push_back(
        MakeEvent(Event::Kind::MOUSE_BUTTON,
                  static_cast<int>(IndexOf(button, MouseButton::COUNT, "mouse button")), down));
}

void Input::PushMouseWheel(float notches) {
    if (!std::isfinite(notches))
        throw std::invalid_argument("a mouse wheel turn is not finite");
    Event event = MakeEvent(Event::Kind::MOUSE_WHEEL, 0, false);
    event.value = {notches, 0.0f};
    pending_.push_back(event);
}

void Input::BeginFrame() {
    mouse_wheel_ = 0.0f;
    went_down_.fill(false);
    went_up_.fill(false);
    pad_down_.fill(false);
    mouse_down_.fill(false);
    // Ended touches were visible for one whole frame and go now. This must precede the reset to
    // STATIONARY, which would overwrite the phase that marks them, and the replay, whose new
    // endings must survive until the next call.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::ENDED || t.phase == TouchPhase::CANCELED;
    });
    for (Touch& touch : touches_)
        touch.phase = TouchPhase::STATIONARY;

    for (const Event& event : pending_) {
        // Used as an index by the kinds whose code was checked when pushed; a touch compares the
        // original event.code, since a finger id can be any int.
        const auto code = static_cast<std::size_t>(event.code);
        switch (event.kind) {
            case Event::Kind::KEY:
                // Edges come from comparing with held_, so a repeated down for a held key reports
                // nothing new. Down then up in one frame sets both went_down_ and went_up_ and
                // leaves held_ false.
                if (event.down) {
                    if (!held_[code])
                        went_down_[code] = true;
                } else if (held_[code]) {
                    went_up_[code] = true;
                }
                held_[code] = event.down;
                break;
            case Event::Kind::TOUCH: {
                auto it = std::find_if(touches_.begin(), touches_.end(),
                                       [&](const Touch& t) { return t.id == event.code; });
                // BEGAN for a finger already listed restarts its entry in place, keeping its
                // index. The UI test is asked only here, so later moves leave on_ui unchanged; it
                // runs while pending_ is being iterated and must not push events.
                if (event.phase == TouchPhase::BEGAN || it == touches_.end()) {
                    // A move or end of an unknown finger starts it; ends of unknown
                    // fingers are dropped.
                    if (it == touches_.end()) {
                        if (event.phase == TouchPhase::ENDED || event.phase == TouchPhase::CANCELED)
                            break;
                        it = touches_.insert(touches_.end(), Touch{});
                    }
                    *it = {event.code, event.value, TouchPhase::BEGAN,
                           ui_hit_test_ && ui_hit_test_(event.value)};
                    break;
                }
                it->position = event.value;
                // A move in the frame the finger came down updates the position but keeps BEGAN,
                // so readers do not miss the start.
                if (event.phase == TouchPhase::MOVED) {
                    if (it->phase != TouchPhase::BEGAN)
                        it->phase = TouchPhase::MOVED;
                } else {
                    it->phase = event.phase;
                }
                break;
            }
            case Event::Kind::PAD_CONNECTED:
                gamepad_connected_ = event.down;
                // An unplugged pad sends no releases, so sticks and held buttons are cleared here;
                // otherwise they would stay stuck.
                if (!event.down) {
                    sticks_ = {};
                    pad_held_.fill(false);
                }
                break;
            case Event::Kind::PAD_STICK:
                sticks_[code] = event.value;
                break;
            case Event::Kind::PAD_BUTTON:
                if (event.down && !pad_held_[code])
                    pad_down_[code] = true;
                pad_held_[code] = event.down;
                break;
            case Event::Kind::MOUSE_MOVE:
                mouse_position_ = event.value;
                break;
            case Event::Kind::MOUSE_BUTTON:
                if (event.down && !mouse_held_[code])
                    mouse_down_[code] = true;
                mouse_held_[code] = event.down;
                break;
            case Event::Kind::MOUSE_WHEEL:
                // Turns add up within a frame: pushes of 1 and -3 notches read as -2.
                mouse_wheel_ += event.value.x;
                break;
        }
    }
    pending_.clear();
}

void Input::Reset() {
    *this = Input();
}

}  // namespace platform
