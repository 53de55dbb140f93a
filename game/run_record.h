// RunRecord: the figures of the run in progress that the crash screen shows
// beside the score: how long the car drove, its top speed, and the best score
// stored when the run began (so the screen can tell a new best).
#pragma once

#include <cstdint>

#include "game/ima_dumb_car.h"
#include "platform/scene/component.h"

namespace game {

class RunRecord final : public platform::CloneableComponent<RunRecord> {
public:
    /// The car whose speed is watched.
    platform::Handle<IMADumbCar> car;

    /// Reads the stored best score.
    void Start() override;
    /// Until the crash: adds the frame's scaled time and keeps the top speed.
    void Update() override;
    void RemapReferences(const platform::CloneMap& map) override;

    /// Seconds of driving (scaled time, so a pause does not count).
    double Seconds() const { return seconds_; }
    /// Highest speed shown, units per second.
    float TopSpeed() const { return top_speed_; }
    /// The stored "highscore" when the run began.
    std::int32_t BestAtStart() const { return best_at_start_; }

private:
    double seconds_ = 0.0;
    float top_speed_ = 0.0f;
    std::int32_t best_at_start_ = 0;
};

}  // namespace game
