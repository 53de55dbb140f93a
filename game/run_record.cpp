/*
 * Gathers driving time and peak speed frame by frame, and freezes both at the crash.
 */
#include "game/run_record.h"

#include <algorithm>

#include "game/game_settings.h"
#include "platform/scene/time.h"
#include "platform/services/settings_store.h"

namespace game {

void RunRecord::Start() {
    // Kept as a copy, so it stays the old best even if the setting is overwritten later.
    best_at_start_ = Settings().GetInt(HIGHSCORE_KEY, 0);
}

void RunRecord::Update() {
    if (IMADumbCar::IsCrashed())
        return;
    seconds_ += platform::Time::Current().GetDeltaTime();
    if (car.IsLive())
        top_speed_ = std::max(top_speed_, car->speed);
}

void RunRecord::RemapReferences(const platform::CloneMap& map) {
    car = map.Map(car);
}

}  // namespace game
