// seamroad_durability: kills the real game with SIGKILL while it is beating and
// storing its best score, again and again, and checks what a kill leaves behind.
//
// Each run starts the program headless (no rendering, the autopilot driving,
// --print-score, frames paced at twenty times real time) with XDG_DATA_HOME on a temporary folder
// that every run shares, reads the scores it shows through a pipe, and kills it at a random moment
// 0.3 to 1.5 s after the score starts rising (a fixed seed, so a failure repeats). Then:
//   - a fresh platform::SettingsStore on the folder opens without a warning, or, if
//     it had to fall back to the kept copy, still gives a best score;
//   - the stored best is at most one above the last score read (the kill may land
//     after the frame stored a score and before the program printed it);
//   - the stored best is never more than MAX_LAG_S behind: the first score shown
//     above the stored best was shown at most that long before the kill (the store
//     writes about once a second).
// Before each run the stored best is set back to 0, so that every run beats it.
// Prints the figures; exit status 0 all runs held, 1 a failure, 2 a bad command line.
//
// Sections: [run] [check] [main]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/log.h"
#include "platform/services/settings_store.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view HIGHSCORE_KEY = "highscore";
constexpr double MAX_LAG_S = 1.5;
constexpr double KILL_AFTER_MIN_S = 0.3;
constexpr double KILL_AFTER_MAX_S = 1.5;
// Twenty times real time: the score climbs 20 points a second, so a kill always
// lands while the best is being beaten (the car outruns the road only at a score of
// about 161), and the store still coalesces many changes into each write.
constexpr const char* FRAME_RATE = "1200";
// Waiting longer than this for the first score means the program is stuck.
constexpr double FIRST_SCORE_WAIT_S = 30.0;

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// [run]

struct Shown {
    int score = 0;
    Clock::time_point at;
};

struct RunResult {
    std::vector<Shown> shown;
    Clock::time_point killed_at;
    bool killed = false;  // false: the program ended before the kill
};

/// Starts `program` with its stdout on a pipe, kills it `kill_after_s` after the
/// first positive score and answers every score it showed. Throws on a system failure
/// or when no score comes.
RunResult RunAndKill(const std::string& program, const std::filesystem::path& data_home,
                     double kill_after_s) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        setenv("XDG_DATA_HOME", data_home.c_str(), 1);
        // Long enough that the kill always comes first.
        const char* args[] = {program.c_str(), "--headless",   "--no-render", "--autopilot",
                              "--print-score", "--frame-rate", FRAME_RATE,    "--seconds",
                              "600",           "--report",     "/dev/null",   nullptr};
        execv(program.c_str(), const_cast<char* const*>(args));
        _exit(127);
    }
    close(fds[1]);

    RunResult result;
    std::string pending;
    const Clock::time_point started = Clock::now();
    std::optional<Clock::time_point> kill_at;
    auto take_lines = [&](Clock::time_point at) {
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line.rfind("score ", 0) != 0)
                continue;
            const int score = std::stoi(line.substr(6));
            result.shown.push_back({score, at});
            if (!kill_at && score > 0)
                kill_at = at + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(kill_after_s));
        }
    };
    bool open_end = true;
    while (open_end) {
        const Clock::time_point now = Clock::now();
        if (kill_at && now >= *kill_at)
            break;
        if (!kill_at && SecondsBetween(started, now) > FIRST_SCORE_WAIT_S) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            close(fds[0]);
            throw std::runtime_error("no score shown within 30 s");
        }
        const double wait_s = kill_at ? SecondsBetween(now, *kill_at) : 0.1;
        pollfd readable{fds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, std::max(1, static_cast<int>(wait_s * 1000.0)));
        if (ready <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) {
            open_end = false;
            break;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        take_lines(Clock::now());
    }
    result.killed = open_end && kill(child, SIGKILL) == 0;
    result.killed_at = Clock::now();
    // What the program wrote before it died was shown before the kill.
    for (;;) {
        char buffer[4096];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(got));
    }
    take_lines(result.killed_at);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.killed = result.killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return result;
}

// [check]

struct Totals {
    int runs = 0;
    int fallbacks = 0;
    int writes_seen = 0;  // runs whose stored best was above 0 (a write had landed)
    double max_lag_s = 0.0;
    int max_points_behind = 0;
    int max_score_shown = 0;
};

/// Opens a fresh store on `folder` and checks the run; answers the failure, if any.
std::optional<std::string> CheckAfterKill(const std::filesystem::path& folder, const RunResult& run,
                                          Totals& totals) {
    if (!run.killed)
        return "the program ended before it was killed";
    if (run.shown.empty())
        return "no score was shown";
    std::vector<platform::LogEntry> warnings;
    int stored = 0;
    bool has_best = false;
    {
        platform::CapturedLog log;
        platform::SettingsStore store(folder);
        stored = store.GetInt(HIGHSCORE_KEY, 0);
        has_best = store.HasKey(HIGHSCORE_KEY);
        warnings = log.Entries();
        warnings.erase(std::remove_if(warnings.begin(), warnings.end(),
                                      [](const platform::LogEntry& entry) {
                                          return entry.level == platform::LogLevel::INFO;
                                      }),
                       warnings.end());
    }
    if (!warnings.empty()) {
        ++totals.fallbacks;
        std::cout << "  run " << totals.runs << ": the store warned: " << warnings.front().line
                  << "\n";
        if (!has_best)
            return "the settings file was damaged and the kept copy gave no best score";
    }
    const int last = run.shown.back().score;
    totals.max_score_shown = std::max(totals.max_score_shown, last);
    if (stored > 0)
        ++totals.writes_seen;
    if (stored > last + 1)
        return "stored best " + std::to_string(stored) + " is above the last score shown " +
               std::to_string(last);
    if (stored >= last)
        return std::nullopt;
    const auto first_above = std::find_if(run.shown.begin(), run.shown.end(),
                                          [&](const Shown& s) { return s.score > stored; });
    const double lag_s = SecondsBetween(first_above->at, run.killed_at);
    totals.max_lag_s = std::max(totals.max_lag_s, lag_s);
    totals.max_points_behind = std::max(totals.max_points_behind, last - stored);
    if (lag_s > MAX_LAG_S)
        return "stored best " + std::to_string(stored) + " is " + std::to_string(lag_s) +
               " s behind the scores shown (last " + std::to_string(last) + ")";
    return std::nullopt;
}

/// Sets the stored best back to 0 so that the next run beats it from its first point.
void LowerBest(const std::filesystem::path& folder) {
    platform::CapturedLog quiet;
    platform::SettingsStore store(folder);
    store.SetInt(HIGHSCORE_KEY, 0);
    if (!store.Flush())
        throw std::runtime_error("cannot write the settings in " + folder.string());
}

int Durability(const std::string& program, int runs, std::uint32_t seed) {
    char root_template[] = "/tmp/seamroad-durability-XXXXXX";
    if (mkdtemp(root_template) == nullptr) {
        std::perror("seamroad_durability: mkdtemp");
        return 1;
    }
    const std::filesystem::path data_home = root_template;
    const std::filesystem::path folder = data_home / "seamroad";
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> kill_after(KILL_AFTER_MIN_S, KILL_AFTER_MAX_S);
    Totals totals;
    std::optional<std::string> failure;
    const Clock::time_point started = Clock::now();
    try {
        for (int run = 1; run <= runs && !failure; ++run) {
            LowerBest(folder);
            const double delay = kill_after(random);
            const RunResult result = RunAndKill(program, data_home, delay);
            totals.runs = run;
            failure = CheckAfterKill(folder, result, totals);
            if (failure)
                *failure = "run " + std::to_string(run) + " (killed " + std::to_string(delay) +
                           " s after the score rose): " + *failure;
            if (run % 50 == 0 || run == runs)
                std::printf(
                    "runs %3d  store fallbacks %d  runs with a write %3d  max lag %.3f s  "
                    "max points behind %d  max score shown %d  %.1f s so far\n",
                    run, totals.fallbacks, totals.writes_seen, totals.max_lag_s,
                    totals.max_points_behind, totals.max_score_shown,
                    SecondsBetween(started, Clock::now()));
            std::fflush(stdout);
        }
    } catch (const std::exception& error) {
        failure = "run " + std::to_string(totals.runs + 1) + ": " + error.what();
    }
    std::error_code ignored;
    std::filesystem::remove_all(data_home, ignored);
    if (failure) {
        std::cerr << "seamroad_durability: FAILED " << *failure << "\n";
        return 1;
    }
    std::printf("seamroad_durability: %d kills, every stored best read back and kept up\n",
                totals.runs);
    return 0;
}

}  // namespace

// [main]

int main(int argc, char** argv) {
    std::string program;
    int runs = 200;
    std::uint32_t seed = 20261223;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        try {
            if (arg == "--program" && i + 1 < argc) {
                program = argv[++i];
            } else if (arg == "--runs" && i + 1 < argc) {
                runs = std::stoi(argv[++i]);
                if (runs < 1)
                    throw std::invalid_argument("runs");
            } else if (arg == "--seed" && i + 1 < argc) {
                seed = static_cast<std::uint32_t>(std::stoul(argv[++i]));
            } else {
                throw std::invalid_argument("option");
            }
        } catch (const std::exception&) {
            std::cerr << "seamroad_durability: bad option \"" << arg
                      << "\"\nusage: seamroad_durability --program PATH [--runs N (>= 1, "
                         "default 200)] [--seed N]\n";
            return 2;
        }
    }
    if (program.empty() || access(program.c_str(), X_OK) != 0) {
        std::cerr << "seamroad_durability: --program must name the seamroad program, got \""
                  << program << "\"\n";
        return 2;
    }
    return Durability(program, runs, seed);
}
