// The whole game headless: menu, Play, the background load, the road arriving,
// driving, steering off, the crash, the best score kept for the next start; and
// the seamroad program itself.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/game_settings.h"
#include "game/ima_dumb_car.h"
#include "game/menuscript.h"
#include "game/real_time_track.h"
#include "game/scenes/game_scenes.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/services/ad_service.h"
#include "platform/ui/ui_button.h"
#include "tests/game/game_test_support.h"

namespace {

using platform::GameObject;
using platform::Handle;

// Steps the game through a fixed sixtieth of a second per frame inside the test process, and also
// starts the built program through the shell and reads its JSON report. Both ways make a first run
// that leaves a best score in a scratch folder, then a second start on that folder which must show
// it. Buttons are pressed by calling their callbacks by label, and scene changes are seen only
// after further frames. Piece counts come from statistics shared by the whole process, so they are
// compared as differences.
constexpr float kStep = 1.0f / 60.0f;

// The first button with the label wins, and the loop ends right after the callback because a press
// may replace the scene. FAIL only leaves this helper: the calling test carries on to its next
// check.
void Press(platform::Engine& engine, const std::string& label) {
    for (const auto& button : engine.FindComponents<platform::gfx::UiButton>()) {
        if (button->label == label) {
            button->on_click();
            return;
        }
    }
    FAIL() << "no button labelled " << label;
}

std::string SceneName(platform::Engine& engine) {
    return engine.GetSceneManager().GetActiveScene().GetName();
}

// Without a live menu this gives an empty string, so a comparison with a number fails plainly and
// front() is not called on an empty list.
std::string MenuBest(platform::Engine& engine) {
    const auto menus = engine.FindComponents<game::menuscript>();
    return menus.empty() ? "" : menus.front()->highscore->GetText();
}

TEST(GameLoopTest, MenuPlayDriveCrashAndTheBestOnTheNextStart) {
    game_test::ScratchFolder folder;
    platform::InstallAdvertising(nullptr);
    game::scenes::GameSceneOptions options;
    options.autopilot = true;
    options.steer_off_after = 6.0f;
    int best = 0;
    {
        game_test::TestSettings settings(folder.path());
        game_test::EngineWithPhysics world;
        platform::Engine& engine = world.engine;
        game::scenes::RegisterGameScenes(engine.GetSceneManager(), options);
        engine.GetSceneManager().LoadSceneNow("Menu");
        engine.RunFrames(30, kStep);
        EXPECT_EQ(MenuBest(engine), "0");

        Press(engine, "Play");
        const Handle<GameObject> loading = GameObject::Find("LoadingScreen");
        ASSERT_TRUE(loading.IsLive());
        EXPECT_TRUE(loading->IsActiveSelf());
        const auto menu = engine.FindComponents<game::menuscript>().front();
        engine.RunFrame(kStep);  // staged: held back at exactly 0.9
        ASSERT_NE(menu->GetLoad(), nullptr);
        EXPECT_EQ(menu->GetLoad()->GetProgress(), 0.9f);
        EXPECT_EQ(SceneName(engine), "Menu");
        engine.RunFrame(kStep);  // the bar is filled and the game scene comes in
        ASSERT_EQ(SceneName(engine), "Game");

        // A piece every half second of game time, or sooner while less than the road
        // kept ahead of the car lies in front of it; not more than that asks for.
        const std::uint64_t spawned = game::RealTimeTrack::GetStatistics().pieces_spawned;
        engine.RunFrames(60 * 4, kStep);
        const std::uint64_t in_four_seconds =
            game::RealTimeTrack::GetStatistics().pieces_spawned - spawned;
        EXPECT_GE(in_four_seconds, 7u);
        const auto spawner = engine.FindComponents<game::RealTimeTrack>().front();
        const float ahead = spawner->GetRoadAhead().value_or(0.0f);
        EXPECT_GE(ahead, spawner->min_road_ahead);
        EXPECT_LT(ahead, spawner->min_road_ahead + game::scenes::ROAD_LENGTH);
        EXPECT_FALSE(game::IMADumbCar::IsCrashed());

        // Pause and resume from the HUD and the pause menu.
        Press(engine, "II");
        engine.RunFrame(kStep);
        const double paused_at = engine.GetTime().GetTime();
        engine.RunFrames(30, kStep);
        EXPECT_EQ(engine.GetTime().GetTime(), paused_at);
        Press(engine, "Resume");
        EXPECT_EQ(engine.GetTime().GetTimeScale(), 1.0f);

        // Six seconds into the drive the autopilot steers off the road.
        const auto song = GameObject::Find("Music")->GetComponent<platform::gfx::AudioSource>();
        EXPECT_TRUE(song->IsPlaying());
        int frames = 0;
        while (!game::IMADumbCar::IsCrashed() && frames < 60 * 10) {
            engine.RunFrame(kStep);
            ++frames;
        }
        ASSERT_TRUE(game::IMADumbCar::IsCrashed());
        EXPECT_GT(frames, 60);  // about two seconds of driving were left
        EXPECT_EQ(engine.GetTime().GetTimeScale(), 0.0f);
        EXPECT_FALSE(song->IsPlaying());
        EXPECT_TRUE(GameObject::Find("CrashScreen").IsLive());
        const double crashed_at = engine.GetTime().GetTime();
        const std::uint64_t pieces = game::RealTimeTrack::GetStatistics().pieces_spawned;
        engine.RunFrames(60, kStep);
        EXPECT_EQ(engine.GetTime().GetTime(), crashed_at);
        EXPECT_EQ(game::RealTimeTrack::GetStatistics().pieces_spawned, pieces);

        // Retry starts a new run with time going again.
        Press(engine, "Retry");
        engine.RunFrames(3, kStep);
        EXPECT_EQ(SceneName(engine), "Game");
        EXPECT_EQ(engine.GetTime().GetTimeScale(), 1.0f);
        EXPECT_FALSE(game::IMADumbCar::IsCrashed());
        EXPECT_GT(engine.GetTime().GetTime(), crashed_at);

        best = settings.store().GetInt("highscore");
        EXPECT_GE(best, 5);
        EXPECT_LE(best, 9);
        ASSERT_TRUE(settings.store().Flush());
    }
    {
        game_test::TestSettings settings(folder.path());
        game_test::EngineWithPhysics world;
        game::scenes::RegisterGameScenes(world.engine.GetSceneManager(), options);
        world.engine.GetSceneManager().LoadSceneNow("Menu");
        world.engine.RunFrames(2, kStep);
        EXPECT_EQ(MenuBest(world.engine), std::to_string(best));
    }
}

// std::system returns a wait status, not an exit code: exit 2 usually arrives as 0x200 and is
// unpacked to 2. A status that is no normal exit becomes -1, which no exit code from 0 to 255 can
// equal.
int RunCommand(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A missing or empty file makes the parser throw, which fails the test. Callers check the exit
// code first, so a failed run is reported as such.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

TEST(SeamroadProgramTest, HeadlessRunsReportTheCrashAndTheNextStartShowsTheBest) {
    game_test::ScratchFolder folder;
    const std::string program = SEAMROAD_GAME_PROGRAM;
    const std::string env = "XDG_DATA_HOME=" + folder.path().string() + " ";
    const std::string quiet = " >/dev/null 2>&1";
    EXPECT_EQ(RunCommand(program + " --help" + quiet), 0);
    EXPECT_EQ(RunCommand(program + " --version" + quiet), 0);
    EXPECT_EQ(RunCommand(program + " --no-such-option" + quiet), 2);
    EXPECT_EQ(RunCommand(program + " --headless --size 10" + quiet), 2);
    EXPECT_EQ(RunCommand(program + " --max-fps -1" + quiet), 2);
    EXPECT_EQ(RunCommand(program + " --headless --max-fps 30" + quiet), 2);

    const auto first = folder.path() / "first.json";
    ASSERT_EQ(RunCommand(env + program +
                         " --headless --no-render --seconds 12 --autopilot --steer-off-after 4 "
                         "--report " +
                         first.string() + quiet),
              0);
    const nlohmann::json run = ReadJson(first);
    EXPECT_TRUE(run["crashed"].get<bool>());
    EXPECT_EQ(run["frames"].get<int>(), 720);
    EXPECT_LT(run["game_seconds"].get<double>(), 6.5);  // time stopped at the crash
    EXPECT_GE(run["best_score"].get<int>(), 3);
    EXPECT_EQ(run["menu_best_score"].get<int>(), 0);
    // The road kept in front of the car (ten pieces), less at most one frame's drive.
    EXPECT_GE(run["min_road_ahead"].get<double>(), 450.0);
    // Seven meshes per live piece (the block and its six faces) and the scene's own,
    // made once (car, ball, scenery kinds, ground and hills: about twenty).
    EXPECT_LE(run["live_engine_meshes"].get<int>(), 7 * run["live_pieces_end"].get<int>() + 32);
    EXPECT_GT(run["live_pieces_end"].get<int>(), 0);
    EXPECT_EQ(run["plugin_random_generators"].get<int>(), 0);
    EXPECT_EQ(run["plugin_noise_generators"].get<int>(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "seamroad" / "settings.json"));

    const auto second = folder.path() / "second.json";
    ASSERT_EQ(
        RunCommand(env + program + " --headless --no-render --seconds 1 --stay-in-menu --report " +
                   second.string() + quiet),
        0);
    const nlohmann::json menu = ReadJson(second);
    EXPECT_EQ(menu["menu_best_score"], run["best_score"]);
    EXPECT_EQ(menu["pieces_spawned"].get<int>(), 0);
    EXPECT_TRUE(menu["min_road_ahead"].is_null());
}

}  // namespace

namespace {

TEST(SeamroadProgramTest, HeadlessRenderingWritesTheLastFrame) {
    game_test::ScratchFolder folder;
    const auto shot = folder.path() / "shot.png";
    const auto report = folder.path() / "report.json";
    // Mesa's software driver keeps allocations of its own to the end; they are not ours.
    const std::string env = "XDG_DATA_HOME=" + folder.path().string() +
                            " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ";
    ASSERT_EQ(RunCommand(env + SEAMROAD_GAME_PROGRAM +
                         std::string(" --headless --seconds 2 --autopilot --size 320x180 "
                                     "--screenshot ") +
                         shot.string() + " --report " + report.string() + " >/dev/null 2>&1"),
              0);
    std::ifstream png(shot, std::ios::binary);
    // A PNG file starts with one non-text byte followed by the letters P, N and G, hence the
    // offset of one below. The zeroed buffer makes an absent file fail the comparison.
    char signature[8] = {};
    png.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_EQ(ReadJson(report)["screenshot"].get<std::string>(), shot.string());
}

}  // namespace
