// crashmenu: the crash screen's buttons. Retry starts the game scene again with
// time running; Menu goes back to the menu (which starts time again on play).
#pragma once

#include "platform/component.h"

namespace game {

class crashmenu final : public platform::CloneableComponent<crashmenu> {
public:
    /// Time scale 1, then loads the game scene at once.
    void Retry();
    /// Loads "Menu" at once.
    void BackToMenu();
};

}  // namespace game
