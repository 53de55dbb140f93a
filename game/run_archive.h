// RunArchive: when the run ends in a crash, adds it to the records and keeps its
// ghost when it is the best run of the road.
#pragma once

#include <optional>

#include "game/ghost_car.h"
#include "game/highscresteer.h"
#include "game/records.h"
#include "game/run_record.h"
#include "platform/scene/component.h"

namespace game {

class RunArchive final : public platform::CloneableComponent<RunArchive> {
public:
    /// The run's score.
    platform::Handle<highscresteer> score;
    /// The run's time.
    platform::Handle<RunRecord> record;
    /// The run's poses, kept as the road's ghost when the run is its best.
    platform::Handle<GhostRecorder> recorder;

    /// In the first frame whose car step found the car crashed: records the run
    /// (once). Late, because until the new car's first step the crash flag still
    /// tells of the last run.
    void LateUpdate() override;
    void RemapReferences(const platform::CloneMap& map) override;

    /// The run as recorded, once the car has crashed.
    const std::optional<RunResult>& Recorded() const { return recorded_; }
    /// Whether this run became the road's ghost.
    bool KeptAsGhost() const { return kept_as_ghost_; }

private:
    std::optional<RunResult> recorded_;
    bool kept_as_ghost_ = false;
};

}  // namespace game
