/*
 * Start decides from the stored count whether this run shows the hint and counts the run at once,
 * even if it ends early; Update then takes the hint away.
 */
#include "game/first_run_hint.h"

#include <string>

#include "game/game_settings.h"
#include "game/ima_dumb_car.h"
#include "game/pausee.h"
#include "platform/scene/time.h"
#include "platform/services/settings_store.h"

namespace game {

void FirstRunHint::Start() {
    if (!hint.IsLive())
        return;
    platform::SettingsStore& settings = Settings();
    const std::string key(HINT_RUNS_KEY);
    const int runs = settings.GetInt(key, 0);
    // Counts 0, 1 and 2 show the hint; 3 or a negative count hides it.
    showing_ = runs >= 0 && runs < RUNS;
    hint->SetActive(showing_);
    if (showing_)
        settings.SetInt(key, runs + 1);
}

void FirstRunHint::Update() {
    if (!hint.IsLive() || !showing_)
        return;
    shown_for_ += platform::Time::Current().GetDeltaTime();
    // Nothing here turns showing_ back on, so the hint stays gone.
    if (shown_for_ >= SECONDS || IMADumbCar::IsCrashed())
        showing_ = false;
    // The pause panel lets the road show through; the hint would show with it.
    hint->SetActive(showing_ && !pausee::GameIsPaused);
}

void FirstRunHint::RemapReferences(const platform::CloneMap& map) {
    hint = map.Map(hint);
}

}  // namespace game
