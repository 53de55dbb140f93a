// pausee: the pause button and the pause menu — stops and restarts game time and
// leads back to the menu. Escape toggles it too.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"

namespace game {

class pausee final : public platform::CloneableComponent<pausee> {
public:
    /// True while the pause menu is open; shared by every instance.
    static inline bool GameIsPaused = false;

    /// Pause menu panel.
    platform::Handle<platform::GameObject> PauseMenuUI;

    /// Shows the pause menu, time scale 0, GameIsPaused true.
    void pausegame();
    /// Hides the pause menu, time scale 1, GameIsPaused false.
    void Resume();
    /// Loads "Menu" at once; the time scale stays as it is.
    void LoadMenu();

    /// Escape opens the pause menu, or closes it when it is open.
    void Update() override;
};

}  // namespace game
