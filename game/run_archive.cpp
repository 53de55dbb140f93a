/*
 * Takes one snapshot of the run's figures from the score keeper, the odometer and the run clock,
 * then hands it to the records and, joined with the recorded poses, to the ghost store.
 */
#include "game/run_archive.h"

#include "game/day_cycle.h"
#include "game/ima_dumb_car.h"
#include "game/road_choice.h"

namespace game {

void RunArchive::LateUpdate() {
    if (IMADumbCar::IsCrashed())
        Record();
}

void RunArchive::RecordLeftRun() {
    Record();
}

void RunArchive::Record() {
    // LateUpdate gets here in every frame after the crash, so the filled `recorded_` is what keeps
    // a run from being added twice.
    if (recorded_ || !score.IsLive() || !record.IsLive())
        return;
    RunResult run;
    run.score = score->GetScore();
    run.distance = RunOdometer::Distance();
    run.seconds = record->Seconds();
    run.date = TodayUtc();
    run.seed = ChosenRoad().seed;
    recorded_ = run;
    RecordRun(run);
    if (recorder.IsLive()) {
        GhostRun ghost = recorder->Run();
        ghost.seed = run.seed;
        ghost.score = run.score;
        ghost.seconds = run.seconds;
        ghost.distance = run.distance;
        kept_as_ghost_ = KeepGhostIfBest(ghost);
    }
}

void RunArchive::RemapReferences(const platform::CloneMap& map) {
    score = map.Map(score);
    record = map.Map(record);
    recorder = map.Map(recorder);
}

}  // namespace game
