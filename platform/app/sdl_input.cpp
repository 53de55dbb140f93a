/*
 * Turns SDL events into pushes on the engine's Input, converting key codes, window coordinates and
 * stick values on the way. It also remembers which keys, fingers and mouse buttons are down and
 * which single controller is open. That record lets SetPaused release everything held when the
 * game loses focus, as the real key-up events may never arrive or are dropped during the pause.
 * HandleEvent is the way in for events, and it follows controllers coming and going even while the
 * rest is ignored.
 */
#include "platform/app/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"

namespace platform::gfx {
namespace {

// Buttons without a counterpart, such as the guide button, give nullopt, and HandleEvent then
// pushes nothing.
std::optional<GamepadButton> ButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::SOUTH;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::EAST;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::WEST;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::NORTH;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LEFT_SHOULDER;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RIGHT_SHOULDER;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::BACK;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::START;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LEFT_STICK;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RIGHT_STICK;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DPAD_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DPAD_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DPAD_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DPAD_RIGHT;
        default:
            return std::nullopt;
    }
}

// Stick axes in -1..1 with y up; a small dead zone keeps a resting stick at 0.
float AxisValue(Sint16 raw, bool flip) {
    // A Sint16 reaches -32768, which would give slightly less than -1, so the low end is clamped.
    float value = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    // Values past the dead zone are not rescaled: a raw 3900 (0.119) becomes 0, while 4000 stays
    // 0.122.
    if (std::abs(value) < 0.12f)
        value = 0.0f;
    // SDL counts a stick pushed down as positive y, so the y axes are passed with flip set.
    return flip ? -value : value;
}

}  // namespace

// Works from key codes, which follow the keyboard layout, not from physical positions. Keys
// without a counterpart give nullopt and are ignored by HandleEvent.
std::optional<Key> KeyFromSdl(SDL_Keycode code) {
    // The three ranges are mapped by offset: SDLK_c is 2 past SDLK_a and so becomes Key::A + 2.
    // Letters, digits and F1 to F12 must therefore each stay consecutive and in this order in Key.
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::ALPHA_0) + (code - SDLK_0));
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    }
    switch (code) {
        case SDLK_SPACE:
            return Key::SPACE;
        case SDLK_TAB:
            return Key::TAB;
        case SDLK_ESCAPE:
            return Key::ESCAPE;
        case SDLK_RETURN:
            return Key::RETURN;
        case SDLK_BACKSPACE:
            return Key::BACKSPACE;
        case SDLK_LSHIFT:
            return Key::LEFT_SHIFT;
        case SDLK_RSHIFT:
            return Key::RIGHT_SHIFT;
        case SDLK_LCTRL:
            return Key::LEFT_CONTROL;
        case SDLK_RCTRL:
            return Key::RIGHT_CONTROL;
        case SDLK_LALT:
            return Key::LEFT_ALT;
        case SDLK_RALT:
            return Key::RIGHT_ALT;
        case SDLK_UP:
            return Key::UP_ARROW;
        case SDLK_DOWN:
            return Key::DOWN_ARROW;
        case SDLK_LEFT:
            return Key::LEFT_ARROW;
        case SDLK_RIGHT:
            return Key::RIGHT_ARROW;
        case SDLK_BACKQUOTE:
            return Key::BACK_QUOTE;
        default:
            return std::nullopt;
    }
}

SdlInput::SdlInput(Input& input) : input_(input) {
    // The result is kept because SDL counts subsystem starts, and the destructor may undo only one
    // that succeeded. Without controllers, the keyboard, mouse and touch still work.
    controller_subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controller_subsystem_) {
        LogWarning(std::string("input: no game controller support (") + SDL_GetError() + ")");
    }
}

SdlInput::~SdlInput() {
    // The controller must be closed while its subsystem is still running. This also pushes a
    // disconnect, so the Input must outlive this object.
    CloseController();
    if (controller_subsystem_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Only one controller is used at a time: another one plugged in while the first is open is
// ignored.
void SdlInput::OpenController(int device_index) {
    if (controller_ != nullptr || !SDL_IsGameController(device_index))
        return;
    controller_ = SDL_GameControllerOpen(device_index);
    if (controller_ == nullptr)
        return;
    // Later events name the controller by this instance id, not by the device index it was opened
    // with.
    controller_id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
    input_.PushGamepadConnected(true);
}

// Does nothing when no controller is open, so the destructor can call it freely and a disconnect
// is pushed once per opened controller.
void SdlInput::CloseController() {
    if (controller_ == nullptr)
        return;
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    controller_id_ = -1;
    input_.PushGamepadConnected(false);
}

// Finds the entry for an SDL finger, or adds one if `allocate` is set. The pointer leads into
// `fingers_` and is good only until that vector next changes.
SdlInput::Finger* SdlInput::FindFinger(SDL_FingerID finger, bool allocate) {
    for (Finger& entry : fingers_) {
        if (entry.sdl == finger)
            return &entry;
    }
    if (!allocate)
        return nullptr;
    // The lowest id not in use, as touch screens number their fingers.
    int id = 0;
    // With ids 0 and 2 in use, the new finger gets 1.
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const Finger& entry) { return entry.id == id; })) {
        ++id;
    }
    fingers_.push_back({finger, id, Vector2()});
    return &fingers_.back();
}

void SdlInput::HandleEvent(const SDL_Event& event, const Window& window) {
    const PixelSize drawable = window.DrawableSize();
    const PixelSize points = window.WindowSize();
    // On a high-density display the drawable has more pixels than the window has points. A window
    // of 800x600 with a drawable of 1600x1200 gives a ratio of 2, so the mouse at (100, 50)
    // becomes (200, 1200 - 100) = (200, 1100). A window without size falls back to 1 instead of
    // dividing by zero.
    const float ratio_x =
        points.width > 0 ? static_cast<float>(drawable.width) / points.width : 1.0f;
    const float ratio_y =
        points.height > 0 ? static_cast<float>(drawable.height) / points.height : 1.0f;
    auto from_window = [&](float x, float y) {
        return Vector2(x * ratio_x, static_cast<float>(drawable.height) - y * ratio_y);
    };

    // Devices coming and going are tracked even while paused.
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index; in the removal event below it is an
            // instance id.
            OpenController(event.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (event.cdevice.which == controller_id_)
                CloseController();
            return;
        default:
            break;
    }
    // Events during a pause are dropped, not kept for later. ReleaseEverything has already sent
    // the releases for what was held when it began.
    if (paused_)
        return;

    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat != 0)
                return;
            const std::optional<Key> key = KeyFromSdl(event.key.keysym.sym);
            if (!key)
                return;
            if (event.type == SDL_KEYDOWN) {
                input_.PushKeyDown(*key);
                // Each key is listed once, even if two downs arrive without an up between them, so
                // a pause releases it once.
                if (std::find(held_keys_.begin(), held_keys_.end(), *key) == held_keys_.end()) {
                    held_keys_.push_back(*key);
                }
            } else {
                input_.PushKeyUp(*key);
                std::erase(held_keys_, *key);
            }
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a touch going down makes a new entry. Moves and lifts of a finger that a pause
            // has canceled find none and are ignored until it touches again.
            Finger* finger = FindFinger(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (finger == nullptr)
                return;
            // Copied, because the erase below removes the entry that `finger` points to.
            const int id = finger->id;
            // SDL gives touches as fractions of the window from the top left: (0.25, 0.25) on a
            // 1600x1200 drawable becomes (400, 900).
            const Vector2 position(event.tfinger.x * static_cast<float>(drawable.width),
                                   (1.0f - event.tfinger.y) * static_cast<float>(drawable.height));
            const TouchPhase phase = event.type == SDL_FINGERDOWN     ? TouchPhase::BEGAN
                                     : event.type == SDL_FINGERMOTION ? TouchPhase::MOVED
                                                                      : TouchPhase::ENDED;
            input_.PushTouch(id, position, phase);
            // Kept so that a pause can cancel the touch at its last known place.
            finger->position = position;
            if (phase == TouchPhase::ENDED) {
                std::erase_if(fingers_, [id](const Finger& entry) { return entry.id == id; });
            }
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                return;  // already a touch
            input_.PushMousePosition(from_window(static_cast<float>(event.motion.x),
                                                 static_cast<float>(event.motion.y)));
            return;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID)
                return;
            // A flipped wheel reports the opposite sign, so it is negated to give one direction on
            // all systems.
            input_.PushMouseWheel(static_cast<float>(
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID)
                return;
            // The index serves both as the MouseButton value and as the place in `mouse_held_`, so
            // the two must keep the order left, right, middle. Other buttons stay at -1 and are
            // dropped.
            int index = -1;
            if (event.button.button == SDL_BUTTON_LEFT)
                index = 0;
            if (event.button.button == SDL_BUTTON_RIGHT)
                index = 1;
            if (event.button.button == SDL_BUTTON_MIDDLE)
                index = 2;
            if (index < 0)
                return;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // The position goes first, so the press lands where it happened even if no motion
            // event came before it.
            input_.PushMousePosition(from_window(static_cast<float>(event.button.x),
                                                 static_cast<float>(event.button.y)));
            input_.PushMouseButton(static_cast<MouseButton>(index), down);
            mouse_held_[index] = down;
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (controller_ == nullptr || event.caxis.which != controller_id_)
                return;
            const bool left = event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                              event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY;
            const bool right = event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX ||
                               event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY;
            // The triggers are axes too, but belong to neither stick.
            if (!left && !right)
                return;
            const auto x_axis = left ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_RIGHTX;
            const auto y_axis = left ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_RIGHTY;
            // The event carries one axis only, while a stick is pushed as a whole vector, so both
            // axes are read from the controller's current state.
            const Vector2 value(AxisValue(SDL_GameControllerGetAxis(controller_, x_axis), false),
                                AxisValue(SDL_GameControllerGetAxis(controller_, y_axis), true));
            input_.PushGamepadStick(left ? GamepadStick::LEFT : GamepadStick::RIGHT, value);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (controller_ == nullptr || event.cbutton.which != controller_id_)
                return;
            if (const auto button = ButtonFromSdl(event.cbutton.button)) {
                input_.PushGamepadButton(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            return;
        }
        default:
            return;
    }
}

void SdlInput::SetPaused(bool paused) {
    // Releases only on the change from running to paused, so a repeated pause sends nothing twice.
    // Resuming does not press anything again.
    if (paused && !paused_)
        ReleaseEverything();
    paused_ = paused;
}

void SdlInput::ReleaseEverything() {
    for (Key key : held_keys_)
        input_.PushKeyUp(key);
    held_keys_.clear();
    for (const Finger& finger : fingers_) {
        // CANCELED rather than ENDED, so that a touch cut short by a pause can be told from a
        // finger that was lifted.
        input_.PushTouch(finger.id, finger.position, TouchPhase::CANCELED);
    }
    fingers_.clear();
    for (int i = 0; i < 3; ++i) {
        if (mouse_held_[i])
            input_.PushMouseButton(static_cast<MouseButton>(i), false);
        mouse_held_[i] = false;
    }
    // Held gamepad buttons are not recorded, so every button is pushed as up, pressed or not, and
    // both sticks are centred. The controller itself stays open through the pause.
    if (controller_ != nullptr) {
        input_.PushGamepadStick(GamepadStick::LEFT, Vector2());
        input_.PushGamepadStick(GamepadStick::RIGHT, Vector2());
        for (int b = 0; b < static_cast<int>(GamepadButton::COUNT); ++b) {
            input_.PushGamepadButton(static_cast<GamepadButton>(b), false);
        }
    }
}

}  // namespace platform::gfx
