/*
 * Connects the crash screen's buttons to scene loads and the clipboard. Retry leaves a static flag
 * that outlives the scene change; the next crashmenu to wake consumes it and sets the time scale
 * back to 1.
 */
#include "game/crash_menu.h"

#include "game/game_settings.h"
#include "game/road_choice.h"
#include "platform/scene/engine.h"
#include "platform/scene/time.h"
#include "platform/ui/clipboard.h"

namespace game {

void crashmenu::Retry() {
    start_time_on_wake_ = true;
    platform::Engine::Instance().GetSceneManager().LoadScene(GAME_SCENE);
}

void crashmenu::Awake() {
    if (!start_time_on_wake_)
        return;
    // Cleared at once, so a later load not made by Retry leaves the time scale alone.
    start_time_on_wake_ = false;
    platform::Time::Current().SetTimeScale(1.0f);
}

void crashmenu::RemapReferences(const platform::CloneMap& map) {
    copy_button = map.Map(copy_button);
}

void crashmenu::CopyCode() {
    const bool copied = platform::gfx::CopyToClipboard(ChosenRoad().Code());
    if (copy_button.IsLive())
        copy_button->label = copied ? "Copied" : "No clipboard";
}

void crashmenu::BackToMenu() {
    platform::Engine::Instance().GetSceneManager().LoadScene(MENU_SCENE);
}

}  // namespace game
