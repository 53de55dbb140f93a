// Ghost runs: recording the car's pose, the ghost file and its checks, the
// replay of the best run of a road in a later run, and a damaged ghost file
// that is set aside while the run goes on.
#include "game/ghost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "game/crash_menu.h"
#include "game/game_settings.h"
#include "game/ghost_car.h"
#include "game/ima_dumb_car.h"
#include "game/pausee.h"
#include "game/records.h"
#include "game/road_choice.h"
#include "game/run_archive.h"
#include "game/run_record.h"
#include "game/scenes/game_scenes.h"
#include "game/trigger_driver.h"
#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/services/ad_service.h"
#include "platform/ui/ui_button.h"
#include "tests/game/game_test_support.h"

namespace {

using game::GhostFrame;
using game::GhostRun;

constexpr float kStep = 1.0f / 60.0f;

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

GhostRun SmallGhost() {
    GhostRun run;
    run.seed = 666;
    run.score = 12;
    run.seconds = 0.2;
    run.distance = 6.0;
    for (int i = 0; i < 5; ++i) {
        GhostFrame frame;
        frame.time = 0.05f * static_cast<float>(i);
        frame.distance = 1.5f * static_cast<float>(i);
        frame.position = {0.1f * static_cast<float>(i), 2.3f, -35.0f + frame.distance};
        frame.rotation = platform::Quaternion::Euler(0.0f, 4.0f * static_cast<float>(i), 0.0f);
        run.frames.push_back(frame);
    }
    return run;
}

void ExpectSamePose(const GhostFrame& a, const GhostFrame& b) {
    EXPECT_NEAR(a.position.x, b.position.x, 1e-4f);
    EXPECT_NEAR(a.position.y, b.position.y, 1e-4f);
    EXPECT_NEAR(a.position.z, b.position.z, 1e-4f);
    // q and -q are one rotation.
    EXPECT_NEAR(std::fabs(platform::Quaternion::Dot(a.rotation, b.rotation)), 1.0f, 1e-5f);
}

TEST(GhostFile, ARunSurvivesItsFileAndEveryDamageIsRefused) {
    const GhostRun run = SmallGhost();
    const std::string bytes = game::EncodeGhost(run);
    const GhostRun back = game::DecodeGhost(bytes);
    EXPECT_EQ(back.seed, run.seed);
    EXPECT_EQ(back.score, run.score);
    ASSERT_EQ(back.frames.size(), run.frames.size());
    for (std::size_t i = 0; i < run.frames.size(); ++i) {
        EXPECT_EQ(back.frames[i].time, run.frames[i].time);
        ExpectSamePose(back.frames[i], run.frames[i]);
    }
    // Offsets: 0 the mark, 8 the version, 48 the frame count, 52 the first frame.
    auto changed = [&](std::size_t at, const void* value, std::size_t size) {
        std::string damaged = bytes;
        std::memcpy(damaged.data() + at, value, size);
        return damaged;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::uint32_t version = 2;
    const std::uint32_t huge_count = 1u << 30;
    const float late = 10.0f;
    const float stretched = 2.0f;
    const struct {
        const char* what;
        std::string bytes;
        const char* message_part;
    } kCases[] = {
        {"empty", "", "not a ghost file"},
        {"another file", "{\"version\": 1}", "not a ghost file"},
        {"another version", changed(8, &version, 4), "version 2"},
        {"cut short", bytes.substr(0, bytes.size() - 3), "frames need"},
        {"a byte too many", bytes + "x", "frames need"},
        {"too many frames", changed(48, &huge_count, 4), "more than"},
        {"not a number", changed(52 + 8, &nan, 4), "not finite"},
        {"time running back", changed(52 + 36, &late, 4), "does not follow"},
        {"a stretched rotation", changed(52 + 5 * 4, &stretched, 4), "unit quaternion"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        try {
            game::DecodeGhost(c.bytes);
            ADD_FAILURE() << "taken";
        } catch (const game::GhostError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos)
                << error.what();
        }
    }
    GhostRun too_long = run;
    too_long.frames.resize(game::MAX_GHOST_FRAMES + 1, run.frames.back());
    EXPECT_THROW(game::EncodeGhost(too_long), game::GhostError);
}

TEST(GhostFile, PosesBetweenFramesAreInterpolatedAndTheGapComesFromDistance) {
    const GhostRun run = SmallGhost();
    for (const GhostFrame& frame : run.frames)
        ExpectSamePose(*run.PoseAt(frame.time), frame);
    const GhostFrame half = *run.PoseAt(0.075f);
    EXPECT_NEAR(half.position.x, 0.15f, 1e-5f);
    EXPECT_NEAR(half.distance, 2.25f, 1e-5f);
    EXPECT_FALSE(run.PoseAt(0.25f).has_value());
    EXPECT_NEAR(*run.TimeAtDistance(2.25f), 0.075f, 1e-6f);
    EXPECT_FALSE(run.TimeAtDistance(6.5f).has_value());
    EXPECT_EQ(game::FormatGap(1.44), "+1.4 s");
    EXPECT_EQ(game::FormatGap(-0.76), "-0.8 s");
    EXPECT_EQ(game::FormatGap(-0.04), "+0.0 s");
}

/// The game scene with the autopilot, leaving the road after a few seconds.
class GhostInTheGame : public ::testing::Test {
protected:
    GhostInTheGame() {
        platform::InstallAdvertising(nullptr);
        game::scenes::GameSceneOptions options;
        options.autopilot = true;
        options.steer_off_after = 4.0f;
        game::scenes::RegisterGameScenes(world_.engine.GetSceneManager(), options);
    }
    ~GhostInTheGame() override {
        game::triggerDriver::canJump = true;
        game::pausee::GameIsPaused = false;
    }

    /// A new run whose first frame lasts `first_step` (a slow load makes it long).
    void StartRun(float first_step = kStep) {
        world_.engine.GetSceneManager().LoadSceneNow(std::string(game::GAME_SCENE));
        world_.engine.GetTime().SetTimeScale(1.0f);
        // The new scene's first frame: the last crash's flag is set back then.
        world_.engine.RunFrame(first_step);
    }
    template <typename T>
    platform::Handle<T> Find() {
        return world_.engine.FindComponents<T>().front();
    }
    /// Frames until the crash (at most a minute of them); `each` sees every one.
    template <typename Each>
    void DriveToTheCrash(Each each) {
        for (int frame = 0; frame < 3600 && !game::IMADumbCar::IsCrashed(); ++frame) {
            world_.engine.RunFrame(kStep);
            each();
        }
        ASSERT_TRUE(game::IMADumbCar::IsCrashed());
        world_.engine.RunFrame(kStep);
    }
    std::filesystem::path GhostPath() const {
        return game::GhostFile(folder_.path(), game::CLASSIC_SEED);
    }

    game_test::ScratchFolder folder_;
    game_test::TestSettings settings_{folder_.path()};
    game_test::EngineWithPhysics world_;
};

TEST_F(GhostInTheGame, TheBestRunIsReplayedWhereItWasRecorded) {
    StartRun();
    EXPECT_FALSE(Find<game::GhostCar>()->HasGhost());
    DriveToTheCrash([] {});
    const GhostRun recorded = Find<game::GhostRecorder>()->Run();
    ASSERT_TRUE(Find<game::RunArchive>()->KeptAsGhost());
    ASSERT_GT(recorded.frames.size(), 40u);
    // About 20 frames a second of run time.
    const double rate = static_cast<double>(recorded.frames.size() - 1) /
                        static_cast<double>(recorded.frames.back().time);
    EXPECT_NEAR(rate, game::GHOST_RATE_HZ, 1.0);
    const std::optional<GhostRun> kept = game::LoadGhost(game::CLASSIC_SEED);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->score, Find<game::RunArchive>()->Recorded()->score);
    ASSERT_EQ(kept->frames.size(), recorded.frames.size());

    // The next run on the road drives the same (a fixed step and the autopilot):
    // at each recorded time the ghost stands where the recording has it, and in
    // every frame close to the car, though this run's first frame took 0.3 s.
    StartRun(0.3f);
    EXPECT_FALSE(Find<game::RunArchive>()->Recorded().has_value())
        << "the last run's crash is not this run's";
    ASSERT_TRUE(Find<game::GhostCar>()->HasGhost());
    const platform::Handle<platform::GameObject> look = Find<game::GhostCar>()->look;
    const platform::Handle<game::GhostRecorder> recorder = Find<game::GhostRecorder>();
    const std::uint64_t shown_before = game::GhostCar::FramesShown();
    std::size_t compared = 0;
    std::size_t next = 1;
    float farthest = 0.0f;
    DriveToTheCrash([&] {
        while (next < kept->frames.size() &&
               kept->frames[next].time < static_cast<float>(recorder->Time()) - 1e-6f)
            ++next;
        if (next < kept->frames.size() &&
            kept->frames[next].time == static_cast<float>(recorder->Time())) {
            SCOPED_TRACE(kept->frames[next].time);
            ASSERT_TRUE(look->IsActiveInHierarchy());
            GhostFrame shown;
            shown.position = look->GetTransform().GetPosition();
            shown.rotation = look->GetTransform().GetRotation();
            ExpectSamePose(shown, kept->frames[next]);
            ++compared;
        }
        // Until the autopilot steers off, which it times by the frames.
        if (look->IsActiveInHierarchy() && recorder->Time() < 3.5) {
            const float apart = platform::Vector3::Distance(look->GetTransform().GetPosition(),
                                                            recorder->car->GetPosition());
            farthest = std::max(farthest, apart);
        }
    });
    EXPECT_GT(compared, kept->frames.size() / 2);
    // Between the recorded frames too the ghost rides on the car (a car is 4 long).
    // What differs: the phase of the fixed steps against the frames, and the score
    // ball's head start of the long first frame, which makes this run a little faster.
    EXPECT_LT(farthest, 1.5f);
    EXPECT_GT(game::GhostCar::FramesShown(), shown_before);
    // The kept ghost is the better of the two runs, and both are in the records.
    const game::RunResult second = *Find<game::RunArchive>()->Recorded();
    EXPECT_GT(second.seconds, 3.0);
    EXPECT_EQ(game::CurrentRecords().Runs(), 2u);
    const bool second_better = second.score > kept->score ||
                               (second.score == kept->score && second.seconds > kept->seconds);
    EXPECT_EQ(Find<game::RunArchive>()->KeptAsGhost(), second_better);
    EXPECT_EQ(game::LoadGhost(game::CLASSIC_SEED)->score, std::max(second.score, kept->score));
}

// The crash flag of the last run is not this run's: a Retry's first frame counts
// in the run's time.
TEST_F(GhostInTheGame, ARetriedRunCountsItsFirstFrame) {
    StartRun();
    DriveToTheCrash([] {});
    StartRun(0.3f);
    EXPECT_NEAR(Find<game::RunRecord>()->Seconds(), 0.3, 1e-6);
}

// Leaving a run through pause and Menu counts it in the totals and the lists like
// a crash; it becomes the road's ghost only when it beats the one kept.
TEST_F(GhostInTheGame, ARunLeftFromThePauseMenuIsRecorded) {
    const struct {
        const char* what;
        std::int32_t kept_score;  // of the ghost kept before; 0: none
        bool becomes_ghost;
    } kCases[] = {{"no ghost kept", 0, true}, {"a better ghost kept", 100000, false}};
    std::uint64_t runs = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        if (c.kept_score > 0) {
            GhostRun better = SmallGhost();
            better.seed = game::CLASSIC_SEED;
            better.score = c.kept_score;
            ASSERT_TRUE(game::KeepGhostIfBest(better));
        }
        StartRun();
        for (int frame = 0; frame < 120; ++frame)
            world_.engine.RunFrame(kStep);
        ASSERT_FALSE(game::IMADumbCar::IsCrashed());
        Find<game::pausee>()->pausegame();
        world_.engine.RunFrame(kStep);
        const platform::Handle<game::RunArchive> archive = Find<game::RunArchive>();
        platform::GameObject::Find("MenuButton")
            ->GetComponent<platform::gfx::UiButton>()
            ->on_click();
        ASSERT_TRUE(archive->Recorded().has_value());
        const game::RunResult left = *archive->Recorded();
        EXPECT_EQ(archive->KeptAsGhost(), c.becomes_ghost);
        world_.engine.RunFrame(kStep);
        EXPECT_EQ(world_.engine.GetSceneManager().GetActiveScene().GetName(), game::MENU_SCENE);
        world_.engine.GetTime().SetTimeScale(1.0f);

        const game::Records records = game::CurrentRecords();
        EXPECT_EQ(records.Runs(), ++runs);
        EXPECT_GT(left.distance, 0.0);
        EXPECT_NEAR(left.seconds, 121 * kStep, 1e-3);  // StartRun's frame and 120
        EXPECT_GE(records.TotalDistance(), left.distance);
        EXPECT_GE(records.TotalSeconds(), left.seconds);
        ASSERT_FALSE(records.Best().empty());
        EXPECT_NE(std::find(records.Best().begin(), records.Best().end(), left),
                  records.Best().end());
        EXPECT_EQ(game::LoadGhost(game::CLASSIC_SEED)->score,
                  c.becomes_ghost ? left.score : c.kept_score);
    }
}

TEST_F(GhostInTheGame, ADamagedGhostIsSetAsideAndTheRunGoesOn) {
    const struct {
        const char* what;
        std::string bytes;
    } kCases[] = {
        {"garbage", "not a ghost at all"},
        {"another road's ghost",
         [] {
             GhostRun other = SmallGhost();
             other.seed = 7;
             return game::EncodeGhost(other);
         }()},
        {"another road form",
         [] {
             GhostRun other = SmallGhost();
             other.road_form = game::GHOST_ROAD_FORM + 1;
             return game::EncodeGhost(other);
         }()},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(GhostPath().string() + ".bad");
        std::filesystem::create_directories(GhostPath().parent_path());
        std::ofstream(GhostPath(), std::ios::binary) << c.bytes;
        platform::CapturedLog log;
        StartRun();
        EXPECT_FALSE(Find<game::GhostCar>()->HasGhost());
        EXPECT_EQ(Read(GhostPath().string() + ".bad"), c.bytes);
        bool warned = false;
        for (const platform::LogEntry& entry : log.Entries())
            warned = warned || (entry.level == platform::LogLevel::WARNING &&
                                entry.line.find(".ghost is damaged") != std::string::npos);
        EXPECT_TRUE(warned);
        for (int frame = 0; frame < 120; ++frame)
            world_.engine.RunFrame(kStep);
        EXPECT_FALSE(game::IMADumbCar::IsCrashed());
    }
    // The run that crashes becomes the road's ghost beside the set-aside file.
    platform::CapturedLog log;
    DriveToTheCrash([] {});
    EXPECT_TRUE(Find<game::RunArchive>()->KeptAsGhost());
    EXPECT_TRUE(game::LoadGhost(game::CLASSIC_SEED).has_value());
    for (const platform::LogEntry& entry : log.Entries())
        EXPECT_EQ(entry.level, platform::LogLevel::INFO) << entry.line;
    EXPECT_TRUE(std::filesystem::exists(GhostPath().string() + ".bad"));
}

TEST_F(GhostInTheGame, NoGhostIsShownWhenGhostsAreOff) {
    game::KeepGhostIfBest(SmallGhost());
    game::ShowGhost(false);
    StartRun();
    game::ShowGhost(true);
    EXPECT_FALSE(Find<game::GhostCar>()->HasGhost());
    EXPECT_FALSE(Find<game::GhostCar>()->look->IsActiveInHierarchy());
}

}  // namespace
