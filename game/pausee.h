// pausee: the pause button and the pause menu — stops and restarts game time
// (and the music with it) and leads back to the menu. Escape and the player's
// pause key (P unless rebound) toggle it too, except on the crash screen.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

class pausee final : public platform::CloneableComponent<pausee> {
public:
    /// True while the pause menu is open; shared by every instance.
    static inline bool GameIsPaused = false;

    /// Pause menu panel.
    platform::Handle<platform::GameObject> PauseMenuUI;
    /// The music, held while paused (none: no music).
    platform::Handle<platform::gfx::AudioSource> music;

    /// Shows the pause menu, time scale 0, GameIsPaused true; holds the music.
    void pausegame();
    /// Hides the pause menu, time scale 1, GameIsPaused false; the music goes on
    /// from where it was held.
    void Resume();
    /// Loads "Menu" at once; the time scale stays as it is.
    void LoadMenu();

    /// A new game scene starts unpaused: GameIsPaused false (a run left through
    /// the pause menu's Menu button would otherwise leave it true).
    void Start() override;
    /// Escape or the pause key opens the pause menu, or closes it when it is
    /// open; on the crash screen it does nothing (the crash screen's buttons
    /// lead on from there).
    void Update() override;
};

}  // namespace game
