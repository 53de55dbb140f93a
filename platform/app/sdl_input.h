// SdlInput: SDL's events turned into the engine's input pushes — keys, touches
// (down, move, up), the mouse, and a game controller's sticks and buttons.
//
// Touch and mouse positions become drawable pixels with the origin at the
// bottom left, as the engine's input reports them. While paused (the window
// lost focus) everything held is released once and later events are dropped,
// so no key stays stuck down while the player is away.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/render/window.h"
#include "platform/scene/input.h"

namespace platform::gfx {

/// The engine key for an SDL key code, or none for keys the engine does not know.
std::optional<Key> KeyFromSdl(SDL_Keycode code);

class SdlInput {
public:
    /// Feeds `input`, which must outlive this bridge. Opens the game controller
    /// subsystem; without one, controllers are simply never seen.
    explicit SdlInput(Input& input);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Translates one event. `window` gives the sizes that map SDL's
    /// coordinates to drawable pixels.
    void HandleEvent(const SDL_Event& event, const Window& window);

    /// Pausing releases what is held (keys, touches, buttons, sticks) and drops
    /// events until resumed.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }

private:
    struct Finger {
        SDL_FingerID sdl;
        int id;  // the engine's touch id
        Vector2 position;
    };

    void ReleaseEverything();
    Finger* FindFinger(SDL_FingerID finger, bool allocate);
    void OpenController(int device_index);
    void CloseController();

    Input& input_;
    bool paused_ = false;
    bool controller_subsystem_ = false;
    SDL_GameController* controller_ = nullptr;
    SDL_JoystickID controller_id_ = -1;
    std::vector<Key> held_keys_;
    std::vector<Finger> fingers_;
    bool mouse_held_[3] = {false, false, false};
};

}  // namespace platform::gfx
