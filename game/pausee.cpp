#include "game/pausee.h"

#include "game/game_settings.h"
#include "game/ima_dumb_car.h"
#include "game/player_settings.h"
#include "platform/scene/engine.h"
#include "platform/scene/input.h"
#include "platform/scene/time.h"

namespace game {

void pausee::pausegame() {
    PauseMenuUI->SetActive(true);
    platform::Time::Current().SetTimeScale(0.0f);
    GameIsPaused = true;
    if (music.IsLive())
        music->Pause();
}

void pausee::Resume() {
    PauseMenuUI->SetActive(false);
    platform::Time::Current().SetTimeScale(1.0f);
    GameIsPaused = false;
    if (music.IsLive())
        music->UnPause();
}

void pausee::LoadMenu() {
    platform::Engine::Instance().GetSceneManager().LoadScene(MENU_SCENE);
}

void pausee::Start() {
    GameIsPaused = false;
}

void pausee::Update() {
    const platform::Input& input = platform::Input::Current();
    if (!input.GetKeyDown(platform::Key::ESCAPE) &&
        !input.GetKeyDown(CurrentPlayerSettings().KeyFor(Action::PAUSE)))
        return;
    // The pause menu would open behind the crash screen, its buttons under the
    // crash screen's, and Resume would start time for a crashed car.
    if (IMADumbCar::IsCrashed())
        return;
    if (PauseMenuUI->IsActiveSelf())
        Resume();
    else
        pausegame();
}

}  // namespace game
