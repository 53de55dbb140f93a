// The game played as a player plays it, from outside: the real program, its game
// scene and its UI, driven by --frame-step (a machine of any speed) and --input
// (timed keys and clicks), judged by its report.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/apps/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

class SeamroadPlay : public ::testing::Test {
protected:
    SeamroadPlay() : folder_("play") {}

    /// Runs a headless game and answers its report; fails the test on a bad exit.
    nlohmann::json Play(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "--headless");
        arguments.insert(arguments.begin(), SEAMROAD_PROGRAM);
        apps_test::Launch launch;
        launch.arguments = arguments;
        launch.environment = {{"XDG_DATA_HOME", (folder_.path() / "data").string()},
                              {"XDG_STATE_HOME", (folder_.path() / "state").string()}};
        const apps_test::Outcome run = apps_test::Run(launch);
        EXPECT_EQ(run.status, 0) << run.err;
        try {
            return nlohmann::json::parse(run.out);
        } catch (const nlohmann::json::exception&) {
            ADD_FAILURE() << "no report: " << run.out << run.err;
            return {};
        }
    }

    std::string Script(const std::string& text) {
        const std::string path = (folder_.path() / "input.json").string();
        std::ofstream(path) << text;
        return path;
    }

    test_support::TempDir folder_;
};

// A machine at 30 frames a second, at 60, and uncapped ones up to 1,000: the first
// road and the grace at the start are the same game time on all of them.
TEST_F(SeamroadPlay, TheAutopilotDrivesThirtySecondsAtAnyFrameRate) {
    for (const double frames_per_second : {30.0, 60.0, 144.0, 500.0, 1000.0}) {
        SCOPED_TRACE(frames_per_second);
        const nlohmann::json report =
            Play({"--no-render", "--autopilot", "--seconds", "30.5", "--frame-step",
                  std::to_string(1.0 / frames_per_second)});
        EXPECT_FALSE(report.value("crashed", true));
        EXPECT_GE(report.value("score", 0), 25);
        EXPECT_GE(report.value("pieces_spawned", 0), 55);
    }
}

// Play is clicked at 0.2 s; the game scene runs from about 0.25 s. Esc pauses it
// within its first tenth of a second and Esc resumes it 3 s later: the run goes on.
TEST_F(SeamroadPlay, APauseRightAtTheStartDoesNotEndTheRun) {
    const std::string script = Script(R"([
        {"t": 0.2, "click": [640, 345]},
        {"t": 0.3, "key": "escape"},
        {"t": 3.3, "key": "escape"}])");
    for (const char* step : {"0.0166666667", "0.002"}) {
        SCOPED_TRACE(step);
        const nlohmann::json report = Play({"--stay-in-menu", "--autopilot", "--seconds", "10.3",
                                            "--frame-step", step, "--input", script});
        EXPECT_FALSE(report.value("crashed", true));
        // Three seconds of the ten were paused.
        EXPECT_GE(report.value("score", 0), 5);
    }
}

// At speeds above 100 units a second the half-second rhythm alone would fall
// behind the car at about 170 s; the spawner keeps 500 units in front of it for
// as long as the autopilot stays on (it drifts off at high speed: on this seed
// after about 318 s, at a speed near 285).
TEST_F(SeamroadPlay, TheRoadAheadNeverRunsOutInALongRun) {
    const nlohmann::json report =
        Play({"--no-render", "--autopilot", "--seconds", "400", "--seed", "20240601"});
    ASSERT_TRUE(report["min_road_ahead"].is_number()) << report.dump();
    EXPECT_GE(report["min_road_ahead"].get<double>(), 450.0);
    EXPECT_GE(report.value("score", 0), 250);
}

TEST_F(SeamroadPlay, ABadInputScriptIsRefusedNamingTheEntry) {
    apps_test::Launch launch;
    launch.arguments = {SEAMROAD_PROGRAM, "--headless", "--input",
                        Script(R"([{"t": 1, "click": [1, 2]}, {"t": 2, "key": "Nope"}])")};
    const apps_test::Outcome run = apps_test::Run(launch);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--input"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("entry 1: unknown key \"Nope\""), std::string::npos) << run.err;
}

}  // namespace
