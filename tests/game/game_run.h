// The game scene as a test plays it: loaded as Play leaves it, the autopilot
// driving, nothing drawn.
#pragma once

#include <cstdint>

#include "game/ima_dumb_car.h"
#include "game/real_time_track.h"
#include "game/scenes/game_scenes.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/services/ad_service.h"
#include "tests/game/game_test_support.h"

namespace game_test {

/// The game scene as Play leaves it, with the autopilot driving and nothing drawn.
class GameRun {
public:
    explicit GameRun(std::uint64_t seed = 666) {
        platform::InstallAdvertising(nullptr);
        game::scenes::GameSceneOptions options;
        options.road = game::RoadOfSeed(seed);
        options.autopilot = true;
        game::scenes::RegisterGameScenes(world_.engine.GetSceneManager(), options);
        world_.engine.GetSceneManager().LoadSceneNow("Game");
        world_.engine.GetTime().SetTimeScale(1.0f);
        spawner_ = world_.engine.FindComponents<game::RealTimeTrack>().front();
    }

    platform::Engine& Engine() { return world_.engine; }
    game::RealTimeTrack& Spawner() { return *spawner_; }
    double GameSeconds() { return world_.engine.GetTime().GetTime(); }
    /// Whether the car has crashed (known once a frame has run).
    bool Crashed() const { return frames_ > 0 && game::IMADumbCar::IsCrashed(); }

    /// Frames of `step` until the game clock reaches `seconds` or the car crashes;
    /// `after_frame` sees every frame.
    template <typename AfterFrame>
    void PlayUntil(double seconds, float step, AfterFrame after_frame) {
        while (!Crashed() && GameSeconds() < seconds - 0.5 * step) {
            Frame(step);
            after_frame();
        }
    }
    void PlayUntil(double seconds, float step) {
        PlayUntil(seconds, step, [] {});
    }
    void Frame(float step) {
        world_.engine.RunFrame(step);
        ++frames_;
    }

private:
    // Declared before the engine so that they go after it: its teardown writes settings.
    game_test::ScratchFolder folder_;
    game_test::TestSettings settings_{folder_.path()};
    game_test::EngineWithPhysics world_;
    platform::Handle<game::RealTimeTrack> spawner_;
    std::uint64_t frames_ = 0;
};

}  // namespace game_test
