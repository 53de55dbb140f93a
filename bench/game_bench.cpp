// Whole-game frames, headless: the game scene as the program builds it, with
// the autopilot driving, physics on and no renderer, after 30 s of play so that
// 60 road pieces are alive (a piece every half second, each gone after 30 s).
//
//   worst_frame_vs_120hz_budget  the worst frame of a steady minute of play
//                         (spawns, expiries and settings saves included)
//                         against the 8.3 ms a frame has at 120 Hz
//   worst_spawn_frame_vs_2ms     the worst frame that made a piece in that
//                         minute against 2 ms
//   spawn_frame_vs_frame  reported only: mean CPU time of the frames in which
//                         the spawner makes a piece against that of the
//                         frames in which it does not, both from the same stretch of play and
//                         compared at equal physics work: quiet frames count
//                         by how many fixed steps they ran, weighted as the
//                         spawning frames ran them (see BM_SpawnPeriod)
//   sim_hour_per_minute   frames per second of CPU time over all frames of
//                         the run, divided by 3,600: 1.0 plays an hour of game
//                         (60 frames a second) in a minute. The numerator is a
//                         reference that spins for exactly one millisecond of
//                         thread CPU time, scaled to a second.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "bench/ratio_report.h"
#include "game/game_settings.h"
#include "game/ima_dumb_car.h"
#include "game/real_time_track.h"
#include "game/scenes/game_scenes.h"
#include "platform/physics/physics.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/services/ad_service.h"
#include "platform/services/settings_store.h"
#include "tests/game/game_test_support.h"
#include "track/artifact_data_access.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
// What a frame may take on a 120 Hz display, renderer and all.
constexpr double kFrameBudgetSeconds = 1.0 / 120.0;
// What a spawning frame may take: a quarter of that budget, so that the frame
// that makes a piece leaves the renderer most of its share.
constexpr double kSpawnLimitSeconds = 0.002;

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// The game scene in an engine with physics, filled with 60 live pieces.
class HeadlessGame {
public:
    HeadlessGame() {
        platform::InstallAdvertising(nullptr);
        game::RealTimeTrack::GetStatistics().record_spawn_times = true;  // for spawner_us
        game::scenes::GameSceneOptions options;
        options.autopilot = true;
        game::scenes::RegisterGameScenes(engine_.GetSceneManager(), options);
        ready_ = Restart();
    }

    /// Whether the first run reached 60 live pieces.
    bool IsReady() const { return ready_; }

    /// A new run, played until 60 pieces are alive; false when two minutes of play
    /// leave fewer (every spawn fails, say, when a plug-in library cannot be found).
    bool Restart() {
        engine_.GetSceneManager().LoadSceneNow("Game");
        engine_.GetTime().SetTimeScale(1.0f);
        spawner_ = engine_.FindComponents<game::RealTimeTrack>().front();
        constexpr int kPatience = 2 * 60 * 60;
        for (int frame = 0; LivePieces() < 60; ++frame) {
            if (frame == kPatience)
                return false;
            engine_.RunFrame(kStep);
        }
        return true;
    }

    std::size_t LivePieces() const {
        return engine_.FindComponents<Pavix::ArtifactDataAccess>().size();
    }
    /// Whether the coming frame of kStep makes a piece.
    bool NextFrameSpawns() const {
        return spawner_->block_creation_timer + kStep >= spawner_->block_creation_frequency;
    }
    /// The fixed (physics) steps the last frame ran.
    int FixedStepsOfLastFrame() { return engine_.GetTime().GetFixedStepsThisFrame(); }
    /// One frame; false when a crash ended the run and the run must be restarted.
    bool Frame() {
        engine_.RunFrame(kStep);
        return !game::IMADumbCar::IsCrashed();
    }
    /// The settings store the game writes to during play.
    platform::SettingsStore& Settings() { return settings_.store(); }

private:
    // Declared before the engine so that they go after it: its teardown writes settings.
    game_test::ScratchFolder folder_;
    game_test::TestSettings settings_{folder_.path()};
    platform::Engine engine_;
    platform::Physics physics_{engine_};
    platform::Handle<game::RealTimeTrack> spawner_;
    bool ready_ = false;
};

constexpr const char* kNoRoad = "the game scene made no road of 60 pieces in two minutes of play";

/// Frame CPU times of one kind, kept apart by the fixed steps each frame ran.
class FramesBySteps {
public:
    void Add(int steps, double seconds) {
        const auto at = static_cast<std::size_t>(std::clamp(steps, 0, kMaxSteps));
        seconds_[at] += seconds;
        ++frames_[at];
    }

    std::uint64_t Frames() const {
        std::uint64_t all = 0;
        for (const std::uint64_t frames : frames_)
            all += frames;
        return all;
    }

    double Mean() const {
        double all = 0.0;
        for (const double seconds : seconds_)
            all += seconds;
        return all / static_cast<double>(Frames());
    }

    /// The mean of these frames taken step count by step count in the shares in
    /// which `like` ran them; a step count these frames never ran counts at their
    /// overall mean.
    double MeanWeightedAs(const FramesBySteps& like) const {
        double weighted = 0.0;
        for (std::size_t at = 0; at < frames_.size(); ++at) {
            const double mean =
                frames_[at] != 0 ? seconds_[at] / static_cast<double>(frames_[at]) : Mean();
            weighted += mean * static_cast<double>(like.frames_[at]);
        }
        return weighted / static_cast<double>(like.Frames());
    }

private:
    static constexpr int kMaxSteps = 31;  // more in one frame count as this many
    std::array<double, kMaxSteps + 1> seconds_{};
    std::array<std::uint64_t, kMaxSteps + 1> frames_{};
};

/// Frames that spawn a piece and frames that do not, timed side by side: each
/// iteration plays on to the next spawn and times every frame on the way with the
/// thread's CPU clock. Both kinds thus come from the same minutes of the same run,
/// and a machine whose speed drifts moves both alike.
///
/// A frame's physics work depends on how many 0.02 s fixed steps fall into it: at
/// 60 frames a second five frames in six run one and the sixth none, and since
/// half a second is exactly 25 steps, the spawning frame always lands on the same
/// place in that pattern (here, a frame with a step). So the quiet frames are
/// compared at the spawning frames' step counts; their plain mean, which mixes in
/// the frames without physics, is shown as quiet_all_frames_s.
void BM_SpawnPeriod(benchmark::State& state) {
    HeadlessGame game;
    if (!game.IsReady()) {
        state.SkipWithError(kNoRoad);
        return;
    }
    FramesBySteps spawning, quiet;
    const char* wrong = nullptr;
    for (auto _ : state) {
        for (bool spawned = false; !spawned && wrong == nullptr;) {
            const bool spawns = game.NextFrameSpawns();
            const std::uint64_t before = game::RealTimeTrack::GetStatistics().pieces_spawned;
            const double started = ThreadCpuSeconds();
            const bool running = game.Frame();
            const double seconds = ThreadCpuSeconds() - started;
            spawned = game::RealTimeTrack::GetStatistics().pieces_spawned != before;
            if (spawned != spawns) {
                wrong = spawns ? "a frame due to spawn a piece did not"
                               : "a quiet frame spawned a piece";
            } else {
                (spawned ? spawning : quiet).Add(game.FixedStepsOfLastFrame(), seconds);
            }
            if (!running && !game.Restart())
                wrong = kNoRoad;
        }
        if (wrong != nullptr) {
            state.SkipWithError(wrong);
            break;
        }
    }
    if (state.error_occurred() || spawning.Frames() == 0 || quiet.Frames() == 0)
        return;
    state.counters["spawning_frame_s"] = spawning.Mean();
    state.counters["quiet_frame_s"] = quiet.MeanWeightedAs(spawning);
    state.counters["quiet_all_frames_s"] = quiet.Mean();
    state.counters["live_pieces"] = static_cast<double>(game.LivePieces());
    auto spawn_ms = game::RealTimeTrack::GetStatistics().spawn_ms;
    if (!spawn_ms.empty()) {
        std::nth_element(spawn_ms.begin(), spawn_ms.begin() + spawn_ms.size() / 2, spawn_ms.end());
        state.counters["spawner_us"] = spawn_ms[spawn_ms.size() / 2] * 1e3;
    }
}
BENCHMARK(BM_SpawnPeriod)->Repetitions(5);

/// A steady minute of play as a player meets it: 3,600 frames of 1/60 s with
/// the road spawning a piece every half second and dropping the oldest, and the
/// settings changed every second and saved by the store's own frame hook, as the
/// game's score keeping does. Each repetition is one minute of a fresh run; its
/// worst frame and its worst spawning frame (thread CPU time) are the counters the
/// gates read, so the reported figure is the median over repetitions of each
/// minute's worst.
void BM_SteadyMinute(benchmark::State& state) {
    HeadlessGame game;
    if (!game.IsReady()) {
        state.SkipWithError(kNoRoad);
        return;
    }
    constexpr int kFrames = 60 * 60;
    double worst_frame = 0.0;
    double worst_spawn = 0.0;
    std::uint64_t spawns = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            const std::uint64_t before = game::RealTimeTrack::GetStatistics().pieces_spawned;
            const double started = ThreadCpuSeconds();
            if (frame % 60 == 0)
                game.Settings().SetInt("bench_minute_frame", frame);
            const bool running = game.Frame();
            game.Settings().Tick();
            const double seconds = ThreadCpuSeconds() - started;
            worst_frame = std::max(worst_frame, seconds);
            if (game::RealTimeTrack::GetStatistics().pieces_spawned != before) {
                worst_spawn = std::max(worst_spawn, seconds);
                ++spawns;
            }
            if (!running) {
                state.PauseTiming();
                const bool ready = game.Restart();
                state.ResumeTiming();
                if (!ready) {
                    state.SkipWithError(kNoRoad);
                    return;
                }
            }
        }
    }
    state.counters["worst_frame_s"] = worst_frame;
    state.counters["worst_spawning_frame_s"] = worst_spawn;
    state.counters["spawns"] = static_cast<double>(spawns);
    state.counters["frame_budget_s"] = kFrameBudgetSeconds;
    state.counters["spawn_limit_s"] = kSpawnLimitSeconds;
}
BENCHMARK(BM_SteadyMinute)->Iterations(1)->Repetitions(5);

/// Every frame as it comes, spawning or not.
void BM_GameFrame(benchmark::State& state) {
    HeadlessGame game;
    if (!game.IsReady()) {
        state.SkipWithError(kNoRoad);
        return;
    }
    for (auto _ : state) {
        if (!game.Frame()) {
            state.PauseTiming();
            const bool ready = game.Restart();
            state.ResumeTiming();
            if (!ready) {
                state.SkipWithError(kNoRoad);
                break;
            }
        }
    }
    state.counters["live_pieces"] = static_cast<double>(game.LivePieces());
}
BENCHMARK(BM_GameFrame)->Repetitions(5);

/// The reference for frames per second: one millisecond of thread CPU time.
void BM_CpuMillisecond(benchmark::State& state) {
    for (auto _ : state) {
        const double until = ThreadCpuSeconds() + 1e-3;
        while (ThreadCpuSeconds() < until) {
        }
    }
}
BENCHMARK(BM_CpuMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{.name = "worst_frame_vs_120hz_budget",
                                  .numerator = {"BM_SteadyMinute:worst_frame_s"},
                                  .denominator = {"BM_SteadyMinute:frame_budget_s"},
                                  .limit = 1.0},
                                 {.name = "worst_spawn_frame_vs_2ms",
                                  .numerator = {"BM_SteadyMinute:worst_spawning_frame_s"},
                                  .denominator = {"BM_SteadyMinute:spawn_limit_s"},
                                  .limit = 1.0},
                                 {.name = "spawn_frame_vs_frame",
                                  .numerator = {"BM_SpawnPeriod:spawning_frame_s"},
                                  .denominator = {"BM_SpawnPeriod:quiet_frame_s"},
                                  .limit = 1.5,
                                  .gated = false},
                                 {.name = "sim_hour_per_minute",
                                  .numerator = {"BM_CpuMillisecond"},
                                  .denominator = {"BM_GameFrame"},
                                  .limit = 1.0,
                                  .at_most = false,
                                  .numerator_scale = 1000.0,
                                  .denominator_scale = 3600.0}});
}
