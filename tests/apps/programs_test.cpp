// Both programs run as separate processes: what they load, the files they write,
// how they end on a signal and where their log goes.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/services/settings_store.h"
#include "tests/apps/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using apps_test::Launch;
using apps_test::Outcome;

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The report is the JSON after any "score N" lines.
nlohmann::json Report(const Outcome& run) {
    const std::size_t start = run.out.find('{');
    if (start == std::string::npos) {
        ADD_FAILURE() << "no report in: " << run.out;
        return {{"frames", -1}, {"best_score", -1}, {"pieces_spawned", -1}};
    }
    return nlohmann::json::parse(run.out.substr(start));
}

class ProgramsTest : public ::testing::Test {
protected:
    test_support::TempDir scratch{"programs"};
    fs::path data_home = scratch.path() / "data";
    fs::path state_home = scratch.path() / "state";
    fs::path output = scratch.path() / "output";

    void SetUp() override { fs::create_directories(output); }

    Launch Program(const char* program, std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), program);
        return Launch{arguments,
                      {{"XDG_DATA_HOME", data_home.string()},
                       {"XDG_STATE_HOME", state_home.string()},
                       {"SDL_AUDIODRIVER", "dummy"},
                       // Mesa's software driver keeps allocations of its own to the end.
                       {"ASAN_OPTIONS", "detect_leaks=0"}},
                      {},
                      std::nullopt};
    }
};

// Stand-ins for libnoise.so.0 (the noise plug-in's own dependency), for both
// plug-ins and for a start-up library of both programs lie in the current
// directory; the programs run the code of none of them.
TEST_F(ProgramsTest, NeitherProgramLoadsLibrariesFromTheCurrentDirectory) {
    ASSERT_TRUE(fs::exists(fs::path(DECOY_FOLDER) / "libnoise.so.0"));
    ASSERT_TRUE(fs::exists(fs::path(DECOY_FOLDER) / DECOY_STARTUP_LIBRARY));
    for (const char* library_path : {":", ".", "/nonexistent::/also-nonexistent", "lib;"}) {
        SCOPED_TRACE(std::string("LD_LIBRARY_PATH=") + library_path);
        Launch trackgen = Program(SEAMROAD_TRACKGEN, {"--pieces", "3", "--format", "obj"});
        Launch game =
            Program(SEAMROAD_GAME, {"--headless", "--no-render", "--seconds", "2", "--autopilot"});
        for (Launch* launch : {&trackgen, &game}) {
            launch->environment.emplace_back("LD_LIBRARY_PATH", library_path);
            launch->folder = DECOY_FOLDER;
        }
        const Outcome road = apps_test::Run(trackgen);
        EXPECT_EQ(road.status, 0) << road.err;
        EXPECT_NE(road.out.find("\no road\n"), std::string::npos);
        const Outcome run = apps_test::Run(game);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_GT(Report(run)["pieces_spawned"].get<int>(), 0);
    }
}

// A disk that fills up part way, as a limit on file sizes: the file that was there
// stays whole, no temporary file is left, and the error names the file.
TEST_F(ProgramsTest, AnOutputFileIsReplacedWholeOrNotAtAll) {
    const struct {
        const char* name;
        Launch launch;
        rlim_t limit;
    } kCases[] = {
        {"trackgen --out",
         Program(SEAMROAD_TRACKGEN, {"--pieces", "400", "--out", (output / "file").string()}),
         64 * 1024},
        {"seamroad --report",
         Program(SEAMROAD_GAME, {"--headless", "--no-render", "--seconds", "0.1", "--report",
                                 (output / "file").string()}),
         256},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string before = "{\"a valid\": \"file\"}\n";
        std::ofstream(output / "file") << before;
        Launch launch = c.launch;
        launch.file_size_limit = c.limit;
        const Outcome failed = apps_test::Run(launch);
        EXPECT_EQ(failed.status, 1) << failed.err;
        EXPECT_NE(failed.err.find((output / "file").string()), std::string::npos) << failed.err;
        EXPECT_EQ(apps_test::ReadFile(output / "file"), before);
        EXPECT_EQ(Names(output), std::set<std::string>{"file"});

        const Outcome written = apps_test::Run(c.launch);
        ASSERT_EQ(written.status, 0) << written.err;
        std::ifstream in(output / "file");
        EXPECT_FALSE(nlohmann::json::parse(in).contains("a valid"));
        EXPECT_EQ(Names(output), std::set<std::string>{"file"});
    }
}

TEST_F(ProgramsTest, SeamroadRefusesBadValuesAndFailsWhenTheScreenshotIsNotWritten) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string named;
    } kCases[] = {
        {{"--headless", "--no-render", "--seed", "-1"}, 2, "--seed"},
        {{"--headless", "--no-render", "--seed", "18446744073709551616"}, 2, "--seed"},
        {{"--headless", "--no-render", "--seconds", "1e10"}, 2, "--seconds"},
        {{"--headless", "--no-render", "--seed-code", "MT1"},
         2,
         "--seed-code \"MT1\": the check character does not match: a character is mistyped"},
        {{"--headless", "--no-render", "--daily", "--date", "2027-13-01"},
         2,
         "--date: \"2027-13-01\" is not a day of the calendar"},
        // A folder where the picture should go.
        {{"--headless", "--seconds", "0.2", "--size", "64x48", "--screenshot", output.string()},
         1,
         output.string()},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.arguments[c.arguments.size() - 2] + " " + c.arguments.back());
        const Outcome run = apps_test::Run(Program(SEAMROAD_GAME, c.arguments));
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
}

TEST_F(ProgramsTest, TheReportNamesTheRoadOfTheRun) {
    const struct {
        std::vector<std::string> road;
        std::uint64_t seed;
        const char* code;
    } kCases[] = {
        {{}, 666, "MT0"},
        {{"--daily", "--date", "2027-01-03"}, 16555416574651853646ull, nullptr},
        {{"--seed-code", "fzzzzzzzzzzzzb"}, 18446744073709551615ull, "FZZZZZZZZZZZZB"},
    };
    for (const auto& c : kCases) {
        std::vector<std::string> arguments = {"--headless", "--no-render", "--seconds", "1"};
        arguments.insert(arguments.end(), c.road.begin(), c.road.end());
        const Outcome run = apps_test::Run(Program(SEAMROAD_GAME, arguments));
        ASSERT_EQ(run.status, 0) << run.err;
        const nlohmann::json report = Report(run);
        EXPECT_EQ(report["seed"].get<std::uint64_t>(), c.seed);
        if (c.code != nullptr) {
            EXPECT_EQ(report["seed_code"], c.code);
        }
        EXPECT_EQ(report["ghost_frames_shown"], 0);
    }
}

// The autopilot drives at twenty times real time, so the best climbs about twenty
// a second, while the store on its own writes about once a second. The run the
// signal ends is a run driven: the records count it.
TEST_F(ProgramsTest, ATerminationSignalEndsTheRunWithTheBestScoreStored) {
    const struct {
        int signal_number;
        bool render;
    } kCases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGHUP, true}};
    for (const auto [signal_number, render] : kCases) {
        SCOPED_TRACE(std::string(strsignal(signal_number)) + (render ? ", rendering" : ""));
        fs::remove_all(data_home);
        std::vector<std::string> arguments = {"--headless",   "--autopilot", "--print-score",
                                              "--frame-rate", "1200",        "--seconds",
                                              "600",          "--size",      "64x48"};
        if (!render)
            arguments.push_back("--no-render");
        apps_test::Child child(Program(SEAMROAD_GAME, arguments));
        int shown = 0;
        while (shown < 10) {
            const auto line = child.ReadLine(std::chrono::seconds(60));
            ASSERT_TRUE(line.has_value()) << "no score came";
            if (line->starts_with("score "))
                shown = std::stoi(line->substr(6));
        }
        kill(child.Pid(), signal_number);
        const Outcome run = child.Finish();
        EXPECT_EQ(run.signal, signal_number) << "status " << run.status << "\n" << run.err;
        platform::SettingsStore stored(data_home / "seamroad");
        EXPECT_GE(stored.GetInt("highscore", 0), shown);
        const nlohmann::json report = Report(run);
        EXPECT_LT(report["frames"].get<int>(), 600 * 60);
        EXPECT_EQ(stored.GetInt("highscore", 0), report["best_score"].get<int>());
        // The run the signal ended counts in the records, once.
        const nlohmann::json records =
            nlohmann::json::parse(apps_test::ReadFile(data_home / "seamroad" / "records.json"));
        EXPECT_EQ(records["totals"]["runs"], 1);
        EXPECT_GE(records["best"][0]["score"].get<int>(), shown);
    }
}

// Information lines (the trigger's among them) go to the log file only; warnings
// and errors to both; --verbose shows everything on the terminal too.
TEST_F(ProgramsTest, TheLogFileHoldsWhatTheTerminalLeavesOut) {
    const std::vector<std::string> run = {"--headless", "--no-render", "--seconds", "3",
                                          "--autopilot"};
    const Outcome quiet = apps_test::Run(Program(SEAMROAD_GAME, run));
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("wdef"), std::string::npos) << quiet.err;
    const std::string log = apps_test::ReadFile(state_home / "seamroad" / "seamroad.log");
    EXPECT_NE(log.find("info: wdef\n"), std::string::npos) << log;
    EXPECT_NE(log.find("info: wdasfdef\n"), std::string::npos) << log;

    std::vector<std::string> verbose = run;
    verbose.push_back("--verbose");
    const Outcome loud = apps_test::Run(Program(SEAMROAD_GAME, verbose));
    ASSERT_EQ(loud.status, 0) << loud.err;
    EXPECT_NE(loud.err.find("wdef\n"), std::string::npos) << loud.err;

    // A log folder that cannot be made: one warning, and the run goes on.
    std::ofstream(scratch.path() / "blocked") << "a file, not a folder";
    Launch blocked = Program(SEAMROAD_GAME, run);
    blocked.environment.emplace_back("XDG_STATE_HOME", (scratch.path() / "blocked").string());
    const Outcome unlogged = apps_test::Run(blocked);
    EXPECT_EQ(unlogged.status, 0) << unlogged.err;
    EXPECT_NE(unlogged.err.find("warning: log: "), std::string::npos) << unlogged.err;
    EXPECT_EQ(unlogged.err.find("warning: log: "), unlogged.err.rfind("warning: log: "));
}

}  // namespace
