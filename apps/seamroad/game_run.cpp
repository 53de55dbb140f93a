// Sections:
//   [measures]  CPU clocks, percentiles, memory
//   [services]  the engine with physics, device services and (optionally) the
//               presentation, as one bundle
//   [windowed]  RunWindowed
//   [headless]  RunHeadless: the scripted press on Play and the report
#include "apps/seamroad/game_run.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/game_settings.h"
#include "game/ghost.h"
#include "game/ghost_car.h"
#include "game/highscresteer.h"
#include "game/ima_dumb_car.h"
#include "game/menuscript.h"
#include "game/pausee.h"
#include "game/real_time_track.h"
#include "game/run_archive.h"
#include "game/scenes/game_scenes.h"
#include "noise/lib_noise_plugin.h"
#include "platform/app/input_script.h"
#include "platform/app/presentation.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_wav.h"
#include "platform/base/application.h"
#include "platform/base/atomic_file.h"
#include "platform/base/log.h"
#include "platform/physics/physics.h"
#include "platform/render/gl.h"
#include "platform/scene/engine.h"
#include "platform/scene/mesh.h"
#include "platform/scene/scene.h"
#include "platform/services/ad_service.h"
#include "platform/services/browser.h"
#include "platform/services/device_services.h"
#include "platform/services/settings_store.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_panel.h"
#include "random/mersenne_twister_plugin.h"
#include "track/artifact_data_access.h"

namespace seamroad_app {

namespace {

// [measures]

double ThreadCpuMilliseconds() {
    timespec now{};
#if defined(__EMSCRIPTEN__)
    // A page has no CPU clock; its one thread's wall time is the nearest measure.
    clock_gettime(CLOCK_MONOTONIC, &now);
#else
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
#endif
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Takes the samples by value because it sorts them; the caller's list keeps its order. An empty
// list answers zeros, so the report has the same keys even when nothing was measured.
nlohmann::json Summary(std::vector<double> samples) {
    nlohmann::json summary = {{"median", 0.0}, {"p99", 0.0}, {"max", 0.0}};
    if (samples.empty())
        return summary;
    std::sort(samples.begin(), samples.end());
    // Nearest rank: the smallest sample that at least this share of the samples does not exceed.
    // With 60 samples the median is index ceil(30) - 1 = 29, and p99 is index ceil(59.4) - 1 = 59,
    // the largest one.
    auto at = [&](double share) {
        const auto index =
            static_cast<std::size_t>(std::ceil(share * static_cast<double>(samples.size())) - 1.0);
        return samples[std::min(index, samples.size() - 1)];
    };
    summary["median"] = at(0.5);
    summary["p99"] = at(0.99);
    summary["max"] = samples.back();
    return summary;
}

// Reads the resident set from Linux's proc file system, which gives it in kB: 204800 becomes 200.
// Answers 0 when the file cannot be read or has no such entry.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kilobytes = 0.0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        // Drops the rest of the line, so that the next word read is again the key at the start of
        // a line.
        status.ignore(1 << 12, '\n');
    }
    return 0.0;
}

// [services]

/// The lower of two frame caps, where 0 means none.
int LowerFrameCap(int a, int b) {
    if (a <= 0 || b <= 0)
        return std::max(a, b);
    return std::min(a, b);
}

struct GameServices {
    platform::Engine engine;
    platform::Physics physics{engine};
    platform::DeviceServices services{engine, game::Settings(), platform::Advertising(),
                                      platform::DefaultBrowser()};
    /// --input, registered before the presentation so its events are read in their own frame.
    std::unique_ptr<platform::gfx::InputScriptPlayer> input_player;
    std::unique_ptr<platform::gfx::Presentation> presentation;
    std::unique_ptr<platform::gfx::InputScriptRecorder> input_recorder;

    GameServices(const SeamroadOptions& options, bool headless) {
        if (!options.input_events.empty()) {
            input_player = std::make_unique<platform::gfx::InputScriptPlayer>(options.input_events);
            engine.AddFrameHooks(input_player.get());
        }
        game::scenes::GameSceneOptions scene_options;
        scene_options.road = options.road;
        game::ShowGhost(options.ghost);
        scene_options.autopilot = options.autopilot;
        scene_options.steer_off_after = static_cast<float>(options.steer_off_after);
        game::scenes::RegisterGameScenes(engine.GetSceneManager(), scene_options);
        if (!options.no_render) {
            platform::gfx::PresentationOptions presentation_options;
            presentation_options.window.width = options.width;
            presentation_options.window.height = options.height;
            presentation_options.window.headless = headless;
            presentation_options.window.vsync = !headless;
            // --audio-out mixes in the frame loop; a device would take the mix too.
            presentation_options.audio = options.audio_out.empty();
            presentation_options.max_fps = LowerFrameCap(options.max_fps, game::StoredFrameCap());
            presentation =
                std::make_unique<platform::gfx::Presentation>(engine, presentation_options);
            if (!options.record_input.empty())
                input_recorder = std::make_unique<platform::gfx::InputScriptRecorder>(
                    engine, presentation->GetWindow());
        }
        engine.GetSceneManager().LoadSceneNow(game::MENU_SCENE);
    }
};

/// Writes what the player did to --record-input; throws std::runtime_error naming the file.
void WriteRecordedInput(const GameServices& game, const SeamroadOptions& options) {
    if (game.input_recorder)
        platform::WriteFileAtomically(
            options.record_input, platform::gfx::FormatInputScript(game.input_recorder->Events()));
}

/// The names of the UI panels on screen (a menu's panel, the pause menu, the crash screen).
nlohmann::json ShownPanels(platform::Engine& engine) {
    nlohmann::json names = nlohmann::json::array();
    // A clear panel (the catcher behind an open menu panel) is not seen.
    for (const auto& panel : engine.FindComponents<platform::gfx::UiPanel>()) {
        if (panel->IsEnabled() && panel->color.a > 0.0f)
            names.push_back(panel->GetGameObject().GetName());
    }
    return names;
}

bool InScene(platform::Engine& engine, std::string_view name) {
    return engine.GetSceneManager().GetActiveScene().GetName() == name;
}

/// A run the player ends by closing the game (the window, a termination signal)
/// was driven: it counts in the records, as a run left through the pause menu does.
/// A run that crashed is recorded already.
void RecordRunLeftAtQuit(platform::Engine& engine) {
    if (!InScene(engine, game::GAME_SCENE))
        return;
    for (const auto& archive : engine.FindComponents<game::RunArchive>())
        archive->RecordLeftRun();
}

}  // namespace

// [windowed]

int RunWindowed(const SeamroadOptions& options) {
    auto services = std::make_unique<GameServices>(options, false);
    GameServices& game = *services;
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver != nullptr && std::string_view(driver) == "offscreen") {
        std::cerr << "seamroad: no display could be opened (only the offscreen driver "
                     "answered); run with --headless to play without one\n";
        return NO_DISPLAY_STATUS;
    }
    game.presentation->on_focus_lost = [&game] {
        // A game left in the background waits in its pause menu.
        if (InScene(game.engine, game::GAME_SCENE) && !game::IMADumbCar::IsCrashed() &&
            !game::pausee::GameIsPaused) {
            for (const auto& pause : game.engine.FindComponents<game::pausee>())
                pause->pausegame();
        }
        game::Settings().Flush();
    };
#if defined(__EMSCRIPTEN__)
    // The page's frames go on after this call, which never returns: the game
    // lives as long as the page.
    services.release();
#endif
    game.presentation->RunUntilQuit();
    RecordRunLeftAtQuit(game.engine);
    game::Settings().Flush();
    WriteRecordedInput(game, options);
    return 0;
}

// [headless]

/// Everything one headless run keeps from frame to frame.
struct HeadlessRun::State {
    const SeamroadOptions options;
    GameServices game;
    float step;
    std::uint64_t frames;
    std::uint64_t spawned_before;
    std::uint64_t ghost_frames_before;
    std::size_t spawn_samples_before;
    bool keep_spawn_times;
    std::vector<double> frame_ms;
    std::optional<double> menu_since;
    bool play_pressed = false;
    bool crashed = false;
    std::optional<int> menu_best_score;
    std::int32_t score = 0;
    // Units of road in front of the car, least over the frames it drives.
    std::optional<float> min_road_ahead;
    std::size_t max_live_pieces = 0;
    std::size_t live_pieces = 0;
    std::uint64_t frames_run = 0;
    // Headless has no sound card: the frame loop mixes what a frame step would play.
    std::optional<platform::gfx::AudioRecorder> recorder;
    std::chrono::steady_clock::time_point paced_from;
    std::optional<std::chrono::steady_clock::time_point> play_pressed_at;
    std::optional<double> play_to_driving;

    State(const SeamroadOptions& run_options, bool headless)
        : options(run_options),
          game(run_options, headless),
          step(static_cast<float>(run_options.frame_step)),
          frames(static_cast<std::uint64_t>(
              std::llround(run_options.seconds / run_options.frame_step))),
          spawned_before(game::RealTimeTrack::GetStatistics().pieces_spawned),
          ghost_frames_before(game::GhostCar::FramesShown()),
          // The report shows how long the spawns of this run took, so this run keeps them.
          spawn_samples_before(game::RealTimeTrack::GetStatistics().spawn_ms.size()),
          keep_spawn_times(game::RealTimeTrack::GetStatistics().record_spawn_times) {
        game::RealTimeTrack::GetStatistics().record_spawn_times = true;
        frame_ms.reserve(static_cast<std::size_t>(frames));
        if (!options.audio_out.empty())
            recorder.emplace(platform::gfx::AudioMixer::Shared());
        paced_from = std::chrono::steady_clock::now();
    }
    ~State() { game::RealTimeTrack::GetStatistics().record_spawn_times = keep_spawn_times; }
};

HeadlessRun::HeadlessRun(const SeamroadOptions& options, bool in_window) {
    // Headless means no sound card either, unless the caller chose a driver.
    if (!in_window)
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::Application::ClearQuitRequest();
    state_ = std::make_unique<State>(options, !in_window);
}

HeadlessRun::~HeadlessRun() = default;

bool HeadlessRun::Step() {
    State& s = *state_;
    const SeamroadOptions& options = s.options;
    GameServices& game = s.game;
    platform::Engine& engine = game.engine;
    const std::uint64_t frame = s.frames_run;
    if (frame >= s.frames || platform::Application::IsQuitRequested())
        return false;
    if (options.frame_rate > 0.0)
        std::this_thread::sleep_until(
            s.paced_from +
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(static_cast<double>(frame) / options.frame_rate)));
    if (game.presentation && !options.screenshot.empty() && frame + 1 == s.frames)
        game.presentation->RequestScreenshot(options.screenshot);
    const double started = ThreadCpuMilliseconds();
    engine.RunFrame(s.step);
    s.frame_ms.push_back(ThreadCpuMilliseconds() - started);
    if (s.recorder)
        s.recorder->Advance(options.frame_step);
#if !defined(__EMSCRIPTEN__)
    // Offscreen, the buffer swap never waits for the software rasteriser, which
    // then queues frame after frame (about 250 KB each); finishing every frame
    // keeps its memory bounded. (A page's frames are paced by the browser.)
    if (game.presentation)
        glFinish();
#endif
    ++s.frames_run;

    if (InScene(engine, game::MENU_SCENE)) {
        if (!s.menu_since)
            s.menu_since = engine.GetTime().GetUnscaledTime();
        for (const auto& menu : engine.FindComponents<game::menuscript>()) {
            if (!menu->highscore.IsLive())
                continue;
            try {
                s.menu_best_score = std::stoi(menu->highscore->GetText());
            } catch (const std::exception&) {
            }
        }
        // Half a second after the menu appeared, the Play button is pressed.
        if (!options.stay_in_menu && !s.play_pressed &&
            engine.GetTime().GetUnscaledTime() >= *s.menu_since + 0.5 - 1e-6) {
            for (const auto& button : engine.FindComponents<platform::gfx::UiButton>()) {
                if (button->label == "Play" && button->on_click) {
                    s.play_pressed_at = std::chrono::steady_clock::now();
                    button->on_click();
                    s.play_pressed = true;
                    break;
                }
            }
        }
    } else if (InScene(engine, game::GAME_SCENE)) {
        if (s.play_pressed_at && !s.play_to_driving)
            s.play_to_driving =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - *s.play_pressed_at)
                    .count();
        s.crashed = s.crashed || game::IMADumbCar::IsCrashed();
        const std::int32_t shown_before = s.score;
        for (const auto& keeper : engine.FindComponents<game::highscresteer>())
            s.score = keeper->GetScore();
        if (options.print_score && s.score != shown_before)
            std::cout << "score " << s.score << std::endl;
        if (!game::IMADumbCar::IsCrashed() && engine.GetTime().GetTimeScale() > 0.0f) {
            for (const auto& spawner : engine.FindComponents<game::RealTimeTrack>()) {
                if (const std::optional<float> ahead = spawner->GetRoadAhead())
                    s.min_road_ahead = std::min(s.min_road_ahead.value_or(*ahead), *ahead);
            }
        }
    }
    s.live_pieces = engine.FindComponents<Pavix::ArtifactDataAccess>().size();
    s.max_live_pieces = std::max(s.max_live_pieces, s.live_pieces);
    return s.frames_run < s.frames && !platform::Application::IsQuitRequested();
}

nlohmann::json HeadlessRun::Finish() {
    State& s = *state_;
    const SeamroadOptions& options = s.options;
    GameServices& game = s.game;
    platform::Engine& engine = game.engine;
    const game::RealTimeTrack::Statistics& statistics = game::RealTimeTrack::GetStatistics();
    const std::vector<double> spawn_ms(
        statistics.spawn_ms.begin() + static_cast<std::ptrdiff_t>(s.spawn_samples_before),
        statistics.spawn_ms.end());
    nlohmann::json report = {
        {"frames", s.frames_run},
        {"seed", game::ChosenRoad().seed},
        {"seed_code", game::ChosenRoad().Code()},
        {"ghost_frames_shown", game::GhostCar::FramesShown() - s.ghost_frames_before},
        {"scene", std::string(engine.GetSceneManager().GetActiveScene().GetName())},
        {"panels", ShownPanels(engine)},
        {"game_seconds", engine.GetTime().GetTime()},
        {"pieces_spawned", statistics.pieces_spawned - s.spawned_before},
        {"max_live_pieces", s.max_live_pieces},
        {"live_pieces_end", s.live_pieces},
        {"crashed", s.crashed},
        {"score", s.score},
        {"best_score", game::Settings().GetInt(game::HIGHSCORE_KEY, 0)},
        {"menu_best_score", s.menu_best_score ? nlohmann::json(*s.menu_best_score) : nullptr},
        {"min_road_ahead", s.min_road_ahead ? nlohmann::json(*s.min_road_ahead) : nullptr},
        {"frame_ms", Summary(s.frame_ms)},
        {"spawn_ms", Summary(spawn_ms)},
        {"rss_mb", ResidentMegabytes()},
        {"live_engine_meshes", platform::Mesh::LiveCount()},
        {"plugin_random_generators", PRNG::MersenneTwisterPlugin::LiveGeneratorCount()},
        {"plugin_noise_generators", Ovra::LibNoisePlugin::LiveGeneratorCount()},
    };
    // Across the road's start, right positive: which way the car was steered.
    report["car_x"] = nullptr;
    for (const auto& car : engine.FindComponents<game::IMADumbCar>())
        report["car_x"] = car->GetTransform().GetPosition().x;
    // Null when the last frame could not be written (the log says why).
    if (game.presentation && !options.screenshot.empty())
        report["screenshot"] = game.presentation->LastScreenshot().empty()
                                   ? nlohmann::json()
                                   : nlohmann::json(game.presentation->LastScreenshot().string());
    if (s.recorder)
        s.recorder->Write(options.audio_out);
    // A run that reached its --seconds was not left by anybody; one a signal ended was.
    if (platform::Application::QuitSignal() != 0)
        RecordRunLeftAtQuit(engine);
    game::Settings().Flush();
    WriteRecordedInput(game, options);
    return report;
}

std::optional<double> HeadlessRun::PlayToDrivingSeconds() const {
    return state_->play_to_driving;
}

nlohmann::json RunHeadless(const SeamroadOptions& options) {
    HeadlessRun run(options);
    while (run.Step()) {
    }
    return run.Finish();
}

}  // namespace seamroad_app
