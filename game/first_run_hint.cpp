#include "game/first_run_hint.h"

#include <string>

#include "game/game_settings.h"
#include "game/ima_dumb_car.h"
#include "platform/scene/time.h"
#include "platform/services/settings_store.h"

namespace game {

void FirstRunHint::Start() {
    if (!hint.IsLive())
        return;
    platform::SettingsStore& settings = Settings();
    const std::string key(HINT_RUNS_KEY);
    const int runs = settings.GetInt(key, 0);
    const bool show = runs >= 0 && runs < RUNS;
    hint->SetActive(show);
    if (show)
        settings.SetInt(key, runs + 1);
}

void FirstRunHint::Update() {
    if (!hint.IsLive() || !hint->IsActiveSelf())
        return;
    shown_for_ += platform::Time::Current().GetDeltaTime();
    if (shown_for_ >= SECONDS || IMADumbCar::IsCrashed())
        hint->SetActive(false);
}

void FirstRunHint::RemapReferences(const platform::CloneMap& map) {
    hint = map.Map(hint);
}

}  // namespace game
