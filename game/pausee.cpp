/*
 * Switches the panel, the time scale and the shared flag in one call each way; Escape picks the
 * direction from the panel's own active state, not from GameIsPaused, so PauseMenuUI must be set
 * before the first key press.
 */
#include "game/pausee.h"

#include "game/game_settings.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/time.h"

namespace game {

void pausee::pausegame() {
    PauseMenuUI->SetActive(true);
    platform::Time::Current().SetTimeScale(0.0f);
    GameIsPaused = true;
}

void pausee::Resume() {
    PauseMenuUI->SetActive(false);
    platform::Time::Current().SetTimeScale(1.0f);
    GameIsPaused = false;
}

void pausee::LoadMenu() {
    platform::Engine::Instance().GetSceneManager().LoadScene(MENU_SCENE);
}

void pausee::Update() {
    if (!platform::Input::Current().GetKeyDown(platform::Key::ESCAPE))
        return;
    if (PauseMenuUI->IsActiveSelf())
        Resume();
    else
        pausegame();
}

}  // namespace game
