// RunArchive: when the run ends, in a crash or left from the pause menu, adds it
// to the records and keeps its ghost when it is the best run of the road.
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
    /// (once). Late, so that the frame's car step has run.
    void LateUpdate() override;
    /// Records the run as it stands when the player leaves it before a crash (the
    /// pause menu's Menu); nothing when it is recorded already.
    void RecordLeftRun();
    void RemapReferences(const platform::CloneMap& map) override;

    /// The run as recorded, once the car has crashed or the run was left.
    const std::optional<RunResult>& Recorded() const { return recorded_; }
    /// Whether this run became the road's ghost.
    bool KeptAsGhost() const { return kept_as_ghost_; }

private:
    void Record();

    std::optional<RunResult> recorded_;
    bool kept_as_ghost_ = false;
};

}  // namespace game
