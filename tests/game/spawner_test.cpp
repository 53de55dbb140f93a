// The endless spawner and the pieces' life span.
#include <gtest/gtest.h>

#include <vector>

#include "game/real_time_track.h"
#include "game/self_destruction.h"
#include "platform/scene/engine.h"
#include "platform/scene/time.h"
#include "tests/game/game_test_support.h"
#include "track/artifact_data_access.h"
#include "track/default_track_template.h"
#include "track/track_piece.h"
#include "track/track_piece_editor.h"

namespace {

using platform::GameObject;
using platform::Handle;

// Drives the endless spawner frame by frame and checks when pieces appear, how far the track
// advances, and when old pieces are destroyed. The fixture sets up an engine, a track controller
// and one spawner, then each test runs frames of chosen length and reads the results from the
// spawner's fields and from statistics shared across tests. The last test goes without the
// fixture, so that no controller has been created when the spawn comes due.
class SpawnerTest : public ::testing::Test {
protected:
    SpawnerTest() {
        Pavix::CreateTrackController(Pavix::CreateTrackPieceTemplate());
        spawner = GameObject::Create("Track")->AddComponent<game::RealTimeTrack>();
        // Lets the frames of 1 and 2 seconds used below through without being clamped.
        world.engine.GetTime().SetMaxDeltaTime(5.0f);
    }
    std::size_t LivePieces() {
        return world.engine.FindComponents<Pavix::ArtifactDataAccess>().size();
    }
    std::uint64_t Spawned() const {
        return game::RealTimeTrack::GetStatistics().pieces_spawned - spawned_before;
    }

    game_test::EngineWithPhysics world;
    Handle<game::RealTimeTrack> spawner;
    // The statistics outlive a single test, so Spawned() counts from this baseline, read before
    // the constructor body creates the spawner.
    std::uint64_t spawned_before = game::RealTimeTrack::GetStatistics().pieces_spawned;
};

TEST_F(SpawnerTest, PiecesComeEveryFifthFrameOfATenthAndALongFrameMakesOne) {
    std::vector<int> spawn_frames;
    for (int frame = 1; frame <= 15; ++frame) {
        const std::uint64_t before = Spawned();
        world.engine.RunFrame(0.1f);
        if (Spawned() != before)
            spawn_frames.push_back(frame);
    }
    EXPECT_EQ(spawn_frames, (std::vector<int>{5, 10, 15}));
    EXPECT_FLOAT_EQ(spawner->point_z, 3.0f);
    // Every piece stands alone once generated; the spawner keeps only the latest.
    ASSERT_NE(spawner->track_piece, nullptr);
    EXPECT_EQ(spawner->track_piece->GetParentNode(), nullptr);
    EXPECT_EQ(spawner->track_piece->scene_object->GetTransform().GetParent().IsNone(), true);

    // Two seconds hold four half-second intervals, yet only one piece is added, and the timer
    // returns to 0 instead of keeping the remainder.
    world.engine.RunFrame(2.0f);
    EXPECT_EQ(Spawned(), 4u);
    EXPECT_FLOAT_EQ(spawner->block_creation_timer, 0.0f);
}

TEST_F(SpawnerTest, SpawnTimesAreKeptOnlyWhileRecordingIsOn) {
    game::RealTimeTrack::Statistics& statistics = game::RealTimeTrack::GetStatistics();
    const bool was = statistics.record_spawn_times;
    const std::size_t samples_before = statistics.spawn_ms.size();
    statistics.record_spawn_times = false;
    world.engine.RunFrames(10, 0.1f);
    EXPECT_EQ(Spawned(), 2u);
    EXPECT_EQ(statistics.spawn_ms.size(), samples_before);

    statistics.record_spawn_times = true;
    world.engine.RunFrames(10, 0.1f);
    // Restored before the ASSERT, which could leave the test early and carry the changed flag into
    // later tests.
    statistics.record_spawn_times = was;
    EXPECT_EQ(Spawned(), 4u);
    ASSERT_EQ(statistics.spawn_ms.size(), samples_before + 2);
    EXPECT_GT(statistics.spawn_ms.back(), 0.0);
}

TEST_F(SpawnerTest, HalfTimeScaleAdvancesHalfAStepPerPiece) {
    world.engine.GetTime().SetTimeScale(0.5f);
    world.engine.RunFrames(20, 0.1f);  // 1 scaled second: two pieces
    EXPECT_EQ(Spawned(), 2u);
    EXPECT_FLOAT_EQ(spawner->point_z, 1.0f);
    const auto editor = spawner->track_piece->scene_object->GetComponent<Pavix::TrackPieceEditor>();
    EXPECT_FLOAT_EQ(editor->point.z, 1.0f);
    EXPECT_EQ(editor->seed, 666u);
}

TEST_F(SpawnerTest, PiecesLiveThirtyScaledSecondsAndPauseStopsTheClock) {
    world.engine.RunFrames(5, 0.1f);
    ASSERT_EQ(LivePieces(), 1u);
    // Keeps its own handle, because the spawner's track_piece moves on to each newer piece.
    const Handle<GameObject> first = spawner->track_piece->scene_object;
    ASSERT_TRUE(first->GetComponent<game::SelfDestruction>().IsLive());
    world.engine.GetTime().SetTimeScale(0.0f);
    // 40 unscaled seconds, longer than a piece's life, so a life span counted in real time would
    // end here.
    world.engine.RunFrames(400, 0.1f);  // paused: nothing new, nothing ends
    EXPECT_EQ(Spawned(), 1u);
    EXPECT_TRUE(first.IsLive());
    world.engine.GetTime().SetTimeScale(1.0f);
    // 299 frames make 29.9 seconds and the next two 30.1; the exact 30 is not tested, as summed
    // float steps may fall on either side.
    world.engine.RunFrames(299, 0.1f);
    EXPECT_TRUE(first.IsLive());
    world.engine.RunFrames(2, 0.1f);
    EXPECT_FALSE(first.IsLive());
    // With the defaults about sixty pieces are alive at a time.
    EXPECT_GE(LivePieces(), 59u);
    // 30 seconds of life at one piece per half second gives 60, with one either way for rounding.
    EXPECT_LE(LivePieces(), 61u);
}

TEST_F(SpawnerTest, WithoutSelfDestructionPiecesStay) {
    spawner->self_destruct_blocks = false;
    world.engine.RunFrames(5, 0.1f);
    const Handle<GameObject> first = spawner->track_piece->scene_object;
    EXPECT_FALSE(first->GetComponent<game::SelfDestruction>().IsLive());
    // 40 seconds, well past the 30 after which a piece would otherwise be destroyed.
    world.engine.RunFrames(40, 1.0f);
    EXPECT_TRUE(first.IsLive());
}

TEST(SpawnerFailure, AMissingTemplateRegistryFailsTheSpawnAfterTheTimerReset) {
    game_test::EngineWithPhysics world;
    auto spawner = GameObject::Create("Track")->AddComponent<game::RealTimeTrack>();
    world.engine.RunFrames(4, 0.1f);
    EXPECT_ANY_THROW(world.engine.RunFrame(0.1f));
    // The timer and point_z have both moved although the spawn threw, so the next attempt waits a
    // full interval.
    EXPECT_FLOAT_EQ(spawner->block_creation_timer, 0.0f);
    EXPECT_FLOAT_EQ(spawner->point_z, 1.0f);
}

}  // namespace
