// A fair run at any frame rate, in the game scene with the autopilot: the road
// stands in front of the car before it moves, the start's grace lasts the same
// play time at any step and not while paused, the road never runs out however
// fast the car goes, and a seed keeps its road whenever its pieces are made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "game/ima_dumb_car.h"
#include "game/pausee.h"
#include "game/real_time_track.h"
#include "game/scenes/game_scenes.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/services/ad_service.h"
#include "tests/game/game_run.h"
#include "tests/game/game_test_support.h"
#include "track/artifact_data_access.h"
#include "track/road_digest.h"
#include "track/track_piece.h"
#include "track/track_piece_editor.h"

namespace {

using game_test::GameRun;

const struct {
    const char* name;
    float step;
} kFrameSteps[] = {{"30 Hz", 1.0f / 30.0f},
                   {"60 Hz", 1.0f / 60.0f},
                   {"144 Hz", 1.0f / 144.0f},
                   {"500 Hz", 1.0f / 500.0f},
                   {"1000 Hz", 1.0f / 1000.0f}};

TEST(RoadAheadTest, TheAutopilotDrivesThirtySecondsAtAnyFrameRate) {
    for (const auto& rate : kFrameSteps) {
        GameRun run;
        run.Frame(rate.step);
        // The road is there before the car has moved.
        const std::optional<float> at_start = run.Spawner().GetRoadAhead();
        ASSERT_TRUE(at_start.has_value()) << rate.name;
        EXPECT_GE(*at_start, run.Spawner().min_road_ahead) << rate.name;
        run.PlayUntil(30.0, rate.step);
        EXPECT_FALSE(run.Crashed()) << rate.name << ": crashed after " << run.GameSeconds() << " s";
        EXPECT_NEAR(run.GameSeconds(), 30.0, 0.01) << rate.name;
    }
}

TEST(RoadAheadTest, APauseAtTheStartLeavesTheRunGoing) {
    for (const float step : {1.0f / 60.0f, 1.0f / 500.0f}) {
        GameRun run;
        run.PlayUntil(0.05, step);
        const auto pause = run.Engine().FindComponents<game::pausee>().front();
        pause->pausegame();
        ASSERT_EQ(run.Engine().GetTime().GetTimeScale(), 0.0f);
        const auto paused_frames = static_cast<int>(2.95f / step);
        for (int frame = 0; frame < paused_frames; ++frame)
            run.Frame(step);
        pause->Resume();
        run.PlayUntil(10.0, step);
        EXPECT_FALSE(run.Crashed())
            << 1.0f / step << " Hz: crashed after " << run.GameSeconds() << " s";
    }
}

// Seed 20240601 keeps the autopilot on the road beyond the time at which the
// interval alone (100 units a second) falls behind the car (about 170 s); the car
// then drives more than three times that fast.
TEST(RoadAheadTest, TheRoadNeverRunsOutAtSpeed) {
    constexpr float kStep = 1.0f / 60.0f;
    GameRun run(20240601);
    float least = std::numeric_limits<float>::max();
    float fastest = 0.0f;
    const auto car = run.Engine().FindComponents<game::IMADumbCar>().front();
    run.PlayUntil(400.0, kStep, [&] {
        if (run.Engine().GetTime().GetTimeScale() > 0.0f)
            least = std::min(least, run.Spawner().GetRoadAhead().value_or(0.0f));
        fastest = std::max(fastest, car->speed);
    });
    // One frame's drive at most may be missing from the road kept ahead.
    EXPECT_GE(least, 450.0f);
    EXPECT_GE(run.GameSeconds(), 200.0);
    EXPECT_GT(fastest, 150.0f);
}

// The first 50 pieces of seed 666, as GoldenRoads in the track tests gives them.
TEST(RoadAheadTest, ASeedKeepsItsRoadWhenPiecesComeSooner) {
    constexpr std::size_t kPieces = 50;
    const struct {
        float step;
        float min_road_ahead;
    } kCases[] = {// 0: the interval alone; 2400: nearly all of them when the scene starts.
                  {1.0f / 60.0f, 0.0f},
                  {1.0f / 60.0f, 500.0f},
                  {1.0f / 500.0f, 500.0f},
                  {1.0f / 60.0f, 2400.0f}};
    for (const auto& c : kCases) {
        GameRun run;
        run.Spawner().min_road_ahead = c.min_road_ahead;
        while (!run.Crashed() && run.Spawner().point_z < static_cast<float>(kPieces))
            run.Frame(c.step);
        std::vector<std::pair<float, std::shared_ptr<Pavix::TrackPiece>>> pieces;
        for (const auto& access : run.Engine().FindComponents<Pavix::ArtifactDataAccess>()) {
            auto piece = std::dynamic_pointer_cast<Pavix::TrackPiece>(access->GetArtifact());
            ASSERT_NE(piece, nullptr);
            const float z =
                access->GetGameObject().GetComponent<Pavix::TrackPieceEditor>()->point.z;
            pieces.emplace_back(z, std::move(piece));
        }
        std::sort(pieces.begin(), pieces.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        ASSERT_GE(pieces.size(), kPieces) << "min_road_ahead " << c.min_road_ahead;
        Pavix::RoadDigest digest;
        for (std::size_t i = 0; i < kPieces; ++i) {
            EXPECT_EQ(pieces[i].first, static_cast<float>(i + 1));
            digest.Add(*pieces[i].second);
        }
        EXPECT_EQ(digest.Hex(), "0b83c60f705b001a")
            << "step " << c.step << ", min_road_ahead " << c.min_road_ahead;
    }
}

}  // namespace
