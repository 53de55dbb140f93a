// crashmenu: the crash screen's buttons. Retry starts the game scene again with
// time running, on the same road; Menu goes back to the menu (which starts time
// again on play); Copy puts the road's code on the clipboard.
#pragma once

#include "platform/scene/component.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace game {

class crashmenu final : public platform::CloneableComponent<crashmenu> {
public:
    /// Loads the game scene at once; the new run starts with time scale 1 (the
    /// crashed car stops time again until its scene is gone, so the new scene's
    /// crash menu starts it when it wakes).
    void Retry();
    /// Loads "Menu" at once.
    void BackToMenu();

    /// Puts the road's code on the clipboard; `copy_button` then reads "Copied"
    /// (or "No clipboard" when there is none).
    void CopyCode();

    /// Shows "Copied" after a copy.
    platform::Handle<platform::gfx::UiButton> copy_button;

    /// Starts time when this scene was loaded by Retry.
    void Awake() override;
    void RemapReferences(const platform::CloneMap& map) override;

private:
    static inline bool start_time_on_wake_ = false;
};

}  // namespace game
