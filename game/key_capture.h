// KeyCapture: the settings panel's "press a key" for rebinding an action. While
// it waits, the next key that goes down is offered to the action: a key the game
// keeps or another action holds is refused with a message and the wait goes on;
// Escape cancels. The bound key is stored at once (StorePlayerSettings).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/player_settings.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_text.h"

namespace game {

class KeyCapture final : public platform::CloneableComponent<KeyCapture> {
public:
    /// Where the prompt and the refusals are shown (optional).
    platform::Handle<platform::gfx::UiText> message;
    /// Called after every change of the bindings or of the wait (to relabel buttons).
    std::function<void()> on_change;

    /// Waits for a key for `action`.
    void Begin(Action action);
    void Cancel();
    bool IsWaiting() const { return waiting_; }
    Action WaitingFor() const { return action_; }

    void Update() override;
    void OnDestroy() override;

    /// Whether a capture is waiting, or took a key in this frame: Escape then
    /// belongs to it, not to the menu's panels (in either order of their updates).
    static bool TookKeysThisFrame();

private:
    // `warning`: in the palette's warning colour, else in the panel's plain text colour.
    void Say(const std::string& text, bool warning = false);
    void Changed();

    bool waiting_ = false;
    Action action_ = Action::STEER_LEFT;
    static inline std::uint64_t busy_frame_ = ~std::uint64_t{0};
    static inline const KeyCapture* waiting_one_ = nullptr;
};

}  // namespace game
