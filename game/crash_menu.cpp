#include "game/crash_menu.h"

#include "game/game_settings.h"
#include "platform/engine.h"
#include "platform/time.h"

namespace game {

void crashmenu::Retry() {
    platform::Time::Current().SetTimeScale(1.0f);
    platform::Engine::Instance().GetSceneManager().LoadScene(GAME_SCENE);
}

void crashmenu::BackToMenu() {
    platform::Engine::Instance().GetSceneManager().LoadScene(MENU_SCENE);
}

}  // namespace game
