#include "game/crash_menu.h"

#include "game/game_settings.h"
#include "platform/scene/engine.h"
#include "platform/scene/time.h"

namespace game {

void crashmenu::Retry() {
    start_time_on_wake_ = true;
    platform::Engine::Instance().GetSceneManager().LoadScene(GAME_SCENE);
}

void crashmenu::Awake() {
    if (!start_time_on_wake_)
        return;
    start_time_on_wake_ = false;
    platform::Time::Current().SetTimeScale(1.0f);
}

void crashmenu::BackToMenu() {
    platform::Engine::Instance().GetSceneManager().LoadScene(MENU_SCENE);
}

}  // namespace game
