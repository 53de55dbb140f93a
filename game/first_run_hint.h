// FirstRunHint: "Hold left or right to steer" over the road in the first seconds
// of a player's first runs. Runs that showed it are counted in stored settings
// under "hint_runs"; the hint goes after SECONDS of driving or at a crash, and
// stays hidden while the game is paused.
#pragma once

#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

/// Stored-settings key: how many runs have shown the steering hint.
inline constexpr std::string_view HINT_RUNS_KEY = "hint_runs";

class FirstRunHint final : public platform::CloneableComponent<FirstRunHint> {
public:
    /// How many of a player's first runs show the hint.
    static constexpr int RUNS = 3;
    /// Seconds of driving (scaled time) it stays.
    static constexpr float SECONDS = 4.0f;

    /// The hint; shown or hidden by this component.
    platform::Handle<platform::GameObject> hint;

    /// Shows the hint and counts the run when fewer than RUNS runs showed it.
    void Start() override;
    void Update() override;
    void RemapReferences(const platform::CloneMap& map) override;

private:
    bool showing_ = false;
    float shown_for_ = 0.0f;
};

}  // namespace game
