// seamroad_soak: an endless session of the real game, in this process, for a given
// number of minutes of frame time (headless: no presentation, physics on, the
// autopilot driving, a fixed step of 1/60 s and no waiting). Whenever the car
// leaves the road (with the score rising it outruns the road after about 161 s)
// the crash screen's Retry is pressed a second later, and whenever the menu
// shows, its Play; the figures count the runs so started.
//
// Every minute it prints one line of figures and checks them:
//   - no leak so far (LeakSanitizer's recoverable check, in address-sanitizer builds);
//   - resident memory (after the allocator returns its free pages) no more than
//     5% above the first minute's;
//   - live engine meshes       <=  7 x pieces + 32 (the scene's own: car, ball,
//                                  scenery kinds, ground and hills, made once)
//     live framework objects   <= 44 x pieces + 16
//     live plug-in generators  <=  2 x pieces + 2
//     where pieces is the number of live road pieces at that moment.
// Exit status: 0 all checks held, 1 a check failed, 2 a bad command line.
//
// Sections: [checks] [session] [main]
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/vp_object.h"
#include "game/game_settings.h"
#include "game/ima_dumb_car.h"
#include "game/real_time_track.h"
#include "game/scenes/game_scenes.h"
#include "noise/lib_noise_plugin.h"
#include "platform/base/application.h"
#include "platform/base/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/engine.h"
#include "platform/scene/mesh.h"
#include "platform/scene/scene.h"
#include "platform/services/ad_service.h"
#include "platform/services/browser.h"
#include "platform/services/device_services.h"
#include "platform/services/settings_store.h"
#include "platform/ui/ui_button.h"
#include "random/mersenne_twister_plugin.h"
#include "track/artifact_data_access.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SEAMROAD_SOAK_LSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(SEAMROAD_SOAK_LSAN)
#define SEAMROAD_SOAK_LSAN 1
#endif
#ifdef SEAMROAD_SOAK_LSAN
#include <sanitizer/lsan_interface.h>

// Declared by clang's <sanitizer/allocator_interface.h>, which gcc does not ship.
extern "C" void __sanitizer_purge_allocator();
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();

// The quarantine of freed blocks (256 MB by default) fills over the first minutes
// and then drifts with the churn of each run; a small one keeps resident memory a
// measure of what the game holds (it still catches a use right after a free).
// ASAN_OPTIONS may override it.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=1";
}
#endif

namespace {

// [checks]

// What one live road piece holds (its meshes and its framework objects, measured:
// 7 and 44) and what the game scene holds beside the pieces (5 box meshes), with a
// little room; the plug-in generators live only during a spawn (measured: none
// between frames), allowed 2 a piece. Anything a piece or a run leaves behind
// after it is gone exceeds these within minutes.
constexpr std::int64_t MESHES_PER_PIECE = 7;
constexpr std::int64_t SCENE_MESHES = 32;
constexpr std::int64_t OBJECTS_PER_PIECE = 44;
constexpr std::int64_t SCENE_OBJECTS = 16;
constexpr std::int64_t GENERATORS_PER_PIECE = 2;
constexpr std::int64_t SCENE_GENERATORS = 2;
constexpr double RSS_TOLERANCE = 0.05;
constexpr int FRAMES_PER_MINUTE = 60 * 60;
constexpr float STEP = 1.0f / 60.0f;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size_pages = 0;
    std::uint64_t resident_pages = 0;
    statm >> size_pages >> resident_pages;
    return static_cast<double>(resident_pages) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

/// Hands the allocator's free pages back to the system, so that resident memory
/// shows what the game holds. glibc keeps the pages freed after a peak (a scene
/// reload holds two runs' pieces for a moment): without this the figure steps up
/// by a fifth and stays there. The sanitizer's allocator returns pages only on a
/// wall-clock interval, which a session far faster than real time hardly reaches.
void ReturnFreePages() {
#ifdef SEAMROAD_SOAK_LSAN
    __sanitizer_purge_allocator();
#else
    malloc_trim(0);
#endif
}

/// Bytes the program holds allocated on the heap, in MB (address-sanitizer builds;
/// elsewhere -1).
double HeapMegabytes() {
#ifdef SEAMROAD_SOAK_LSAN
    return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
    return -1.0;
#endif
}

bool LeakCheckPasses() {
#ifdef SEAMROAD_SOAK_LSAN
    return __lsan_do_recoverable_leak_check() == 0;
#else
    return true;
#endif
}

struct Figures {
    int minute = 0;
    double rss_mb = 0.0;
    double heap_mb = 0.0;
    std::int64_t pieces = 0;
    std::int64_t meshes = 0;
    std::int64_t objects = 0;
    std::int64_t generators = 0;
    std::uint64_t spawned = 0;
    int runs = 0;
    int best_score = 0;
    int warnings = 0;
    bool no_leak = true;
};

/// Prints `now` and answers the failed checks, each named.
std::vector<std::string> CheckMinute(const Figures& now, double first_rss_mb) {
    std::printf(
        "minute %3d  rss_mb %6.1f  heap_mb %6.1f  live_pieces %3lld  meshes %4lld  objects %6lld  "
        "generators "
        "%4lld  spawned %7llu  runs %4d  best %5d  warnings %d  leak_check %s\n",
        now.minute, now.rss_mb, now.heap_mb, static_cast<long long>(now.pieces),
        static_cast<long long>(now.meshes), static_cast<long long>(now.objects),
        static_cast<long long>(now.generators), static_cast<unsigned long long>(now.spawned),
        now.runs, now.best_score, now.warnings, now.no_leak ? "clean" : "LEAK");
    std::fflush(stdout);
    std::vector<std::string> failures;
    auto fail = [&](const std::string& what) {
        failures.push_back("minute " + std::to_string(now.minute) + ": " + what);
    };
    if (!now.no_leak)
        fail("LeakSanitizer found leaked memory");
    // Less than the first minute's is fine (a run that just began holds few pieces).
    if (now.rss_mb > first_rss_mb * (1.0 + RSS_TOLERANCE))
        fail("resident memory " + std::to_string(now.rss_mb) + " MB is more than 5% above " +
             "the first minute's " + std::to_string(first_rss_mb) + " MB");
    const auto bound = [&](std::int64_t per_piece, std::int64_t scene) {
        return per_piece * now.pieces + scene;
    };
    if (now.meshes > bound(MESHES_PER_PIECE, SCENE_MESHES))
        fail(std::to_string(now.meshes) + " live meshes exceed 7 x pieces + 32");
    if (now.objects > bound(OBJECTS_PER_PIECE, SCENE_OBJECTS))
        fail(std::to_string(now.objects) + " live framework objects exceed 44 x pieces + 16");
    if (now.generators > bound(GENERATORS_PER_PIECE, SCENE_GENERATORS))
        fail(std::to_string(now.generators) + " live plug-in generators exceed 2 x pieces + 2");
    return failures;
}

// [session]

/// Presses the first live button labelled `label`; answers whether there was one.
bool Press(platform::Engine& engine, std::string_view label) {
    for (const auto& button : engine.FindComponents<platform::gfx::UiButton>()) {
        if (button->label == label && button->on_click) {
            button->on_click();
            return true;
        }
    }
    return false;
}

bool InScene(platform::Engine& engine, std::string_view name) {
    return engine.GetSceneManager().GetActiveScene().GetName() == name;
}

int Soak(int minutes, std::uint64_t seed) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::Application::ClearQuitRequest();
    // The session's best score goes to a folder of its own, never the player's.
    char folder_template[] = "/tmp/seamroad-soak-XXXXXX";
    if (mkdtemp(folder_template) == nullptr) {
        std::perror("seamroad_soak: mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = folder_template;
    std::vector<std::string> failures;
    // The game's info lines (a few per piece) would drown the figures; warnings and
    // errors still show and are counted.
    int warnings = 0;
    const platform::LogSink previous_sink =
        platform::SetLogSink([&warnings](platform::LogLevel level, std::string_view line) {
            if (level == platform::LogLevel::INFO)
                return;
            ++warnings;
            std::cerr << line << "\n";
        });
    {
        platform::SettingsStore settings(folder);
        game::UseSettingsStore(&settings);
        platform::Engine engine;
        platform::Physics physics{engine};
        platform::DeviceServices services{engine, settings, platform::Advertising(),
                                          platform::DefaultBrowser()};
        game::scenes::GameSceneOptions options;
        options.road = game::RoadOfSeed(seed);
        options.autopilot = true;
        game::scenes::RegisterGameScenes(engine.GetSceneManager(), options);
        engine.GetSceneManager().LoadSceneNow(game::MENU_SCENE);

        std::optional<double> first_rss_mb;
        std::optional<std::uint64_t> crashed_at;
        std::uint64_t frames_run = 0;
        int runs = 0;
        int menu_frames = 0;
        const std::uint64_t spawned_before = game::RealTimeTrack::GetStatistics().pieces_spawned;
        for (int minute = 1; minute <= minutes && failures.empty(); ++minute) {
            for (int frame = 0; frame < FRAMES_PER_MINUTE; ++frame, ++frames_run) {
                engine.RunFrame(STEP);
                if (InScene(engine, game::MENU_SCENE)) {
                    // Half a second in the menu, then Play, as a player would.
                    if (++menu_frames == 30 && Press(engine, "Play"))
                        ++runs;
                    continue;
                }
                menu_frames = 0;
                if (!InScene(engine, game::GAME_SCENE) || !game::IMADumbCar::IsCrashed()) {
                    crashed_at.reset();
                    continue;
                }
                // A second on the crash screen, then Retry (the scene reloads next frame).
                if (!crashed_at)
                    crashed_at = frames_run;
                else if (frames_run - *crashed_at == 60 && Press(engine, "Retry"))
                    ++runs;
            }
            Figures now;
            now.minute = minute;
            now.no_leak = LeakCheckPasses();
            ReturnFreePages();
            now.rss_mb = ResidentMegabytes();
            now.heap_mb = HeapMegabytes();
            now.pieces = static_cast<std::int64_t>(
                engine.FindComponents<Pavix::ArtifactDataAccess>().size());
            now.meshes = static_cast<std::int64_t>(platform::Mesh::LiveCount());
            now.objects = vexaPLY::LiveObjectCount();
            now.generators = PRNG::MersenneTwisterPlugin::LiveGeneratorCount() +
                             Ovra::LibNoisePlugin::LiveGeneratorCount();
            now.spawned = game::RealTimeTrack::GetStatistics().pieces_spawned - spawned_before;
            now.runs = runs;
            now.warnings = warnings;
            now.best_score = settings.GetInt(game::HIGHSCORE_KEY, 0);
            if (!first_rss_mb)
                first_rss_mb = now.rss_mb;
            for (std::string& failure : CheckMinute(now, *first_rss_mb))
                failures.push_back(std::move(failure));
        }
        game::UseSettingsStore(nullptr);
    }
    platform::SetLogSink(previous_sink);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    for (const std::string& failure : failures)
        std::cerr << "seamroad_soak: FAILED " << failure << "\n";
    if (failures.empty())
        std::printf("seamroad_soak: %d minute(s), every check held\n", minutes);
    return failures.empty() ? 0 : 1;
}

}  // namespace

// [main]

int main(int argc, char** argv) {
    int minutes = 5;
    std::uint64_t seed = 666;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        try {
            if (arg == "--minutes" && i + 1 < argc) {
                std::size_t used = 0;
                minutes = std::stoi(argv[++i], &used);
                if (argv[i][used] != '\0' || minutes < 1)
                    throw std::invalid_argument("bad");
            } else if (arg == "--seed" && i + 1 < argc) {
                seed = std::stoull(argv[++i]);
            } else {
                std::cerr << "seamroad_soak: unknown option \"" << arg
                          << "\"\nusage: seamroad_soak [--minutes N (>= 1, default 5)] "
                             "[--seed N]\n";
                return 2;
            }
        } catch (const std::exception&) {
            std::cerr << "seamroad_soak: " << argv[i - 1]
                      << " needs a positive whole number, got \"" << argv[i] << "\"\n";
            return 2;
        }
    }
    try {
        return Soak(minutes, seed);
    } catch (const std::exception& error) {
        std::cerr << "seamroad_soak: " << error.what() << "\n";
        return 1;
    }
}
