// crashmenu: the crash screen's buttons. Retry starts the game scene again with
// time running; Menu goes back to the menu (which starts time again on play).
#pragma once

#include "platform/scene/component.h"

namespace game {

class crashmenu final : public platform::CloneableComponent<crashmenu> {
public:
    /// Loads the game scene at once; the new run starts with time scale 1 (the
    /// crashed car stops time again until its scene is gone, so the new scene's
    /// crash menu starts it when it wakes).
    void Retry();
    /// Loads "Menu" at once.
    void BackToMenu();

    /// Starts time when this scene was loaded by Retry.
    void Awake() override;

private:
    static inline bool start_time_on_wake_ = false;
};

}  // namespace game
