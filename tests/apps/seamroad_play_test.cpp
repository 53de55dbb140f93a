// The game played as a player plays it, from outside: the real program, its game
// scene and its UI, driven by --frame-step (a machine of any speed) and --input
// (timed keys and clicks), judged by its report.
#include <gtest/gtest.h>

#include <filesystem>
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
        launch.environment = Environment();
        const apps_test::Outcome run = apps_test::Run(launch);
        EXPECT_EQ(run.status, 0) << run.err;
        try {
            return nlohmann::json::parse(run.out);
        } catch (const nlohmann::json::exception&) {
            ADD_FAILURE() << "no report: " << run.out << run.err;
            return {};
        }
    }

    /// A data and a state folder of the test's own. Under AddressSanitizer the leak
    /// check is off for the program: Mesa's drivers, unloaded at exit, leave blocks
    /// it cannot name.
    std::vector<std::pair<std::string, std::string>> Environment() const {
        return {{"XDG_DATA_HOME", (folder_.path() / "data").string()},
                {"XDG_STATE_HOME", (folder_.path() / "state").string()},
                {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1:strict_string_checks=1"}};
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

// The report's car_x says which way the car went: right of the start is positive.
TEST_F(SeamroadPlay, TheReportShowsWhichWayTheCarWasSteered) {
    const struct {
        const char* key;
        double sign;
    } kCases[] = {{"d", 1.0}, {"a", -1.0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.key);
        const std::string script =
            Script(std::string(R"([{"t": 1.5, "key": ")") + c.key + R"(", "down": true}])");
        const nlohmann::json report =
            Play({"--no-render", "--no-ghost", "--seconds", "3", "--input", script});
        ASSERT_TRUE(report["car_x"].is_number()) << report.dump();
        EXPECT_GT(c.sign * report["car_x"].get<double>(), 1.0) << report.dump();
    }
    EXPECT_TRUE(Play({"--no-render", "--stay-in-menu", "--seconds", "1"})["car_x"].is_null());
}

// A finger on the pause button (top right at 1280x720) presses it as on a phone:
// lifted at 2.1 s, it pauses the run for good, so game time stops there and not
// at the end of the five seconds.
TEST_F(SeamroadPlay, ATapOnThePauseButtonPausesTheRun) {
    const std::string script = Script(R"([
        {"t": 0.2, "click": [640, 345]},
        {"t": 2.0, "touch": [1216, 50], "phase": "began", "finger": 0},
        {"t": 2.1, "touch": [1216, 50], "phase": "ended", "finger": 0}])");
    const nlohmann::json report =
        Play({"--stay-in-menu", "--autopilot", "--seconds", "5", "--input", script});
    EXPECT_FALSE(report.value("crashed", true));
    EXPECT_EQ(report.value("scene", ""), "Game");
    EXPECT_LT(report.value("game_seconds", 99.0), 2.5);
    EXPECT_GT(report.value("game_seconds", 0.0), 2.0);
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

// The menu at 1280x720: Play (640, 346), Shop (640, 410), What's new (640, 468),
// Support (640, 518), Thanks! (154, 590). Each panel's buttons lie over menu
// buttons; a click on a panel reaches the panel and what is on it, nothing below.
// Esc closes the top panel, and leaves the shop for the menu.
TEST_F(SeamroadPlay, PanelsTakeTheirClicksAndEscClosesTheTopOne) {
    const std::filesystem::path opened = folder_.path() / "opened.txt";
    const std::filesystem::path bin = folder_.path() / "bin";
    std::filesystem::create_directories(bin);
    {
        std::ofstream opener(bin / "xdg-open");
        opener << "#!/bin/sh\necho \"$1\" >> '" << opened.string() << "'\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const struct {
        const char* name;
        const char* clicks;
        std::vector<std::string> panels;
        bool page_opened;
    } kCases[] = {
        {"Support, then Open the support page (over Shop)",
         R"({"t": 0.3, "click": [640, 518]}, {"t": 0.6, "click": [640, 396]})",
         {"SupportPanel"},
         true},
        {"Support, then Close (over What's new)",
         R"({"t": 0.3, "click": [640, 518]}, {"t": 0.6, "click": [640, 468]})",
         {},
         false},
        {"Support, then Esc",
         R"({"t": 0.3, "click": [640, 518]}, {"t": 0.6, "key": "Escape"})",
         {},
         false},
        {"Thanks!, then Close (over Shop)",
         R"({"t": 0.3, "click": [154, 590]}, {"t": 0.6, "click": [640, 410]})",
         {},
         false},
        {"What's new, then its empty middle (over Play)",
         R"({"t": 0.3, "click": [640, 468]}, {"t": 0.6, "click": [640, 346]})",
         {"UpdateInfoPanel"},
         false},
        {"Shop, then Esc (back to the menu)",
         R"({"t": 0.3, "click": [640, 410]}, {"t": 0.8, "key": "Escape"})",
         {},
         false},
        {"What's new, then Esc, then Esc again",
         R"({"t": 0.3, "click": [640, 468]}, {"t": 0.6, "key": "Escape"}, {"t": 0.8, "key": "Escape"})",
         {},
         false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(opened);
        apps_test::Launch launch;
        launch.arguments = {SEAMROAD_PROGRAM,
                            "--headless",
                            "--stay-in-menu",
                            "--seconds",
                            "1.5",
                            "--input",
                            Script(std::string("[") + c.clicks + "]")};
        launch.environment = Environment();
        launch.environment.emplace_back("PATH", bin.string());
        const apps_test::Outcome run = apps_test::Run(launch);
        ASSERT_EQ(run.status, 0) << run.err;
        const nlohmann::json report = nlohmann::json::parse(run.out);
        EXPECT_EQ(report["scene"], "Menu");
        EXPECT_EQ(report["panels"], nlohmann::json(c.panels));
        EXPECT_EQ(std::filesystem::exists(opened), c.page_opened);
    }
}

// The autopilot leaves the road after 2 s and the crash screen comes up at about
// 2.9 s. Esc there opens nothing behind it, and Retry starts a new run at once.
TEST_F(SeamroadPlay, EscOnTheCrashScreenLeavesRetryToStartANewRun) {
    const nlohmann::json report =
        Play({"--autopilot", "--steer-off-after", "2", "--seconds", "6", "--input",
              Script(R"([{"t": 4.0, "key": "Escape"}, {"t": 4.5, "click": [640, 452]}])")});
    EXPECT_EQ(report["scene"], "Game");
    EXPECT_EQ(report["panels"], nlohmann::json::array());
    // The new run has driven about 1.4 s and is still on the road.
    EXPECT_LE(report.value("score", 99), 2);
    EXPECT_GT(report.value("min_road_ahead", 0.0), 0.0);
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
