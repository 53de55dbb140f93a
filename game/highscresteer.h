// highscresteer: shows the score (the score ball's height, rounded) and the best
// score, and stores a new best under "highscore" in the frame it is beaten.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/transform.h"
#include "platform/ui/ui_text.h"

namespace game {

class highscresteer final : public platform::CloneableComponent<highscresteer> {
public:
    /// The score ball.
    platform::Handle<platform::Transform> scoreball;
    /// Best-score display.
    platform::Handle<platform::gfx::UiText> highscore;
    /// Current-score display.
    platform::Handle<platform::gfx::UiText> scoretext;

    void Start() override;
    void Update() override;

    /// The score of the last frame.
    std::int32_t GetScore() const { return score_; }

private:
    std::int32_t score_ = 0;
};

}  // namespace game
