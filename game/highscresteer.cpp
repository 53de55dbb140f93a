#include "game/highscresteer.h"

#include <string>

#include "game/game_settings.h"
#include "game/text_formats.h"
#include "platform/services/settings_store.h"

namespace game {

void highscresteer::Start() {
    highscore->SetText(std::to_string(Settings().GetInt(HIGHSCORE_KEY, 0)));
}

void highscresteer::Update() {
    // The score is the height as the display writes it, read back as a number.
    score_ = static_cast<std::int32_t>(std::stoi(FormatWhole(scoreball->GetPosition().y)));
    scoretext->SetText(FormatWhole(scoreball->GetPosition().y));
    platform::SettingsStore& settings = Settings();
    if (settings.GetInt(HIGHSCORE_KEY, 0) < score_) {
        settings.SetInt(HIGHSCORE_KEY, score_);
        highscore->SetText(std::to_string(score_));
    }
}

}  // namespace game
