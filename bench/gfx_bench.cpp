// Frame cost of the renderer on the offscreen context (Mesa's llvmpipe here):
// 60 road pieces (boxes of six sub-meshes, 24 vertices, six "Standard"
// materials each) seen down the road at 1280×720, against a frame that only
// clears. Each frame ends with glFinish, and the time is the whole process's
// CPU time, so the software rasteriser's worker threads count too. llvmpipe
// runs four rasteriser threads here unless LP_NUM_THREADS says otherwise: with
// one thread per core the near-empty clear frame is dominated by waking the
// threads, and the ratio would depend on the machine's core count.
//
// The whole game frame: the game scene as the program builds it, in an offscreen
// window of 1280×720 and of 1080×2340, driven for a few seconds by the autopilot
// so that the road, its scenery and the backdrop are there, then timed frame by
// frame (simulation, drawing and UI, finished with glFinish) on the wall clock,
// against a frame of the same window that only clears. Each also reports the
// frame thread's own CPU time per frame, median and 99th percentile.
//
//   game_*_wall_ms    the game frame's median wall time in milliseconds (the
//                     ratio to BM_WallMillisecond, a spin of one wall millisecond)
//   game_*_vs_clear   the game frame against the clear-only frame, both wall
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/ratio_report.h"
#include "game/ima_dumb_car.h"
#include "game/quality.h"
#include "game/scenes/game_scenes.h"
#include "platform/app/presentation.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/primitive_meshes.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/material.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/transform.h"
#include "platform/services/ad_service.h"
#include "platform/services/settings_store.h"
#include "tests/game/game_test_support.h"

namespace {

using namespace platform;
using namespace platform::gfx;

constexpr int kPieces = 60;
constexpr PixelSize kFrame{1280, 720};

struct Stage {
    Engine engine;
    std::unique_ptr<Presentation> presentation;
    std::vector<Handle<Mesh>> meshes;

    Stage() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("LP_NUM_THREADS", "4", 0);
        PresentationOptions options;
        options.window.width = kFrame.width;
        options.window.height = kFrame.height;
        options.window.headless = true;
        options.window.vsync = false;
        options.audio = false;
        presentation = std::make_unique<Presentation>(engine, options);

        Handle<GameObject> camera = GameObject::Create("camera");
        camera->SetTag(Camera::kMainCameraTag);
        camera->AddComponent<Camera>();
        camera->GetTransform().SetPosition({0.0f, 6.0f, -12.0f});
        camera->GetTransform().LookAt({0.0f, 0.0f, 40.0f});

        // A road that turns a little with every piece, as the spawner lays it.
        Vector3 position;
        float heading = 0.0f;
        for (int i = 0; i < kPieces; ++i) {
            Handle<Mesh> mesh = CreateBoxMesh({8.0f, 0.5f, 10.0f}, "road piece");
            meshes.push_back(mesh);
            Handle<GameObject> piece = GameObject::Create("piece");
            piece->GetTransform().SetPosition(position);
            piece->GetTransform().SetRotation(Quaternion::Euler(0.0f, heading, 0.0f));
            piece->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
            Handle<MeshRenderer> renderer = piece->AddComponent<MeshRenderer>();
            for (int k = 0; k < 6; ++k)
                renderer->materials.push_back(Material::FromShaderName("Standard"));
            position += piece->GetTransform().GetForward() * 10.0f;
            heading += 1.5f;
        }
    }
    ~Stage() {
        for (const Handle<Mesh>& mesh : meshes)
            Destroy(mesh);
    }
};

// One engine may run at a time: the stage of the running benchmark, made when
// it first asks and kept while the next one asks for the same.
std::unique_ptr<Stage> stage;

Stage& RoadStage();

void BM_RenderRoadFrame(benchmark::State& state) {
    Stage& road = RoadStage();
    SceneRenderer& renderer = road.presentation->GetRenderer();
    for (auto _ : state) {
        renderer.Render(road.engine, kFrame);
        glFinish();
    }
    state.counters["draw_calls"] = renderer.LastStats().draw_calls;
}
BENCHMARK(BM_RenderRoadFrame)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

void BM_ClearFrame(benchmark::State& state) {
    SceneRenderer& renderer = RoadStage().presentation->GetRenderer();
    for (auto _ : state) {
        renderer.Clear({0.62f, 0.72f, 0.85f, 1.0f}, kFrame);
        glFinish();
    }
}
BENCHMARK(BM_ClearFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Repetitions(5);

// [game frame]

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr float kStep = 1.0f / 60.0f;
constexpr int kDrivenFrames = 180;  // three seconds of autopilot before timing
constexpr int kTimedFrames = 90;

/// The game scene in an offscreen window of `size` at `quality`, its settings
/// in a scratch folder.
struct GameStage {
    game_test::ScratchFolder folder;
    game_test::TestSettings settings{folder.path()};
    Engine engine;
    Physics physics{engine};
    std::unique_ptr<Presentation> presentation;
    PixelSize size;
    game::QualityChoice quality;

    GameStage(PixelSize frame, game::QualityChoice level) : size(frame), quality(level) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("LP_NUM_THREADS", "4", 0);
        InstallAdvertising(nullptr);
        game::StoreQualityChoice(level);
        PresentationOptions options;
        options.window.width = frame.width;
        options.window.height = frame.height;
        options.window.headless = true;
        options.window.vsync = false;
        options.audio = false;
        presentation = std::make_unique<Presentation>(engine, options);
        game::scenes::GameSceneOptions scene;
        scene.autopilot = true;
        game::scenes::RegisterGameScenes(engine.GetSceneManager(), scene);
        Restart();
    }

    /// A new run, driven until the road and its scenery are in view.
    void Restart() {
        engine.GetSceneManager().LoadSceneNow("Game");
        engine.GetTime().SetTimeScale(1.0f);
        for (int frame = 0; frame < kDrivenFrames; ++frame)
            Frame();
    }

    void Frame() {
        engine.RunFrame(kStep);
        glFinish();
    }
};

std::unique_ptr<GameStage> game_stage;

Stage& RoadStage() {
    if (!stage) {
        game_stage.reset();
        stage = std::make_unique<Stage>();
        // One frame so that the meshes are on the GPU before timing starts.
        stage->engine.RunFrame(1.0f / 60.0f);
    }
    return *stage;
}

GameStage& GameStageFor(PixelSize size, game::QualityChoice quality) {
    if (!game_stage || game_stage->size.width != size.width ||
        game_stage->size.height != size.height || game_stage->quality != quality) {
        stage.reset();
        game_stage.reset();
        game_stage = std::make_unique<GameStage>(size, quality);
    }
    return *game_stage;
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty())
        return 0.0;
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at),
                     values.end());
    return values[at];
}

void ReportFrames(benchmark::State& state, const std::vector<double>& wall,
                  const std::vector<double>& cpu) {
    state.counters["wall_ms"] = Percentile(wall, 0.5) * 1e3;
    if (!cpu.empty()) {
        state.counters["thread_cpu_ms"] = Percentile(cpu, 0.5) * 1e3;
        state.counters["thread_cpu_p99_ms"] = Percentile(cpu, 0.99) * 1e3;
    }
}

/// The whole game frame; arguments: width, height, quality (1 low, 2 high).
void BM_GameFrame(benchmark::State& state) {
    const PixelSize size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    GameStage& game = GameStageFor(size, static_cast<game::QualityChoice>(state.range(2)));
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        if (game::IMADumbCar::IsCrashed()) {
            state.PauseTiming();
            game.Restart();
            state.ResumeTiming();
        }
        const double wall_start = WallSeconds();
        const double cpu_start = ThreadCpuSeconds();
        game.Frame();
        cpu.push_back(ThreadCpuSeconds() - cpu_start);
        wall.push_back(WallSeconds() - wall_start);
    }
    ReportFrames(state, wall, cpu);
    state.counters["draw_calls"] = game.presentation->GetRenderer().LastStats().draw_calls;
}

/// A frame of the same window that only clears; arguments: width, height.
void BM_ClearGameWindow(benchmark::State& state) {
    const PixelSize size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    GameStage& game = GameStageFor(size, game::QualityChoice::HIGH);
    SceneRenderer& renderer = game.presentation->GetRenderer();
    std::vector<double> wall;
    for (auto _ : state) {
        const double wall_start = WallSeconds();
        renderer.Clear({0.62f, 0.72f, 0.85f, 1.0f}, size);
        glFinish();
        wall.push_back(WallSeconds() - wall_start);
    }
    ReportFrames(state, wall, {});
}

BENCHMARK(BM_ClearGameWindow)->Args({1280, 720})->Iterations(kTimedFrames)->Repetitions(3);
BENCHMARK(BM_GameFrame)->Args({1280, 720, 2})->Iterations(kTimedFrames)->Repetitions(3);
BENCHMARK(BM_GameFrame)->Args({1280, 720, 1})->Iterations(kTimedFrames)->Repetitions(3);
BENCHMARK(BM_ClearGameWindow)->Args({1080, 2340})->Iterations(kTimedFrames)->Repetitions(3);
BENCHMARK(BM_GameFrame)->Args({1080, 2340, 2})->Iterations(kTimedFrames)->Repetitions(3);

/// The reference for the wall-time limits: one millisecond on the steady clock.
void BM_WallMillisecond(benchmark::State& state) {
    std::vector<double> wall;
    for (auto _ : state) {
        const double start = WallSeconds();
        while (WallSeconds() < start + 1e-3) {
        }
        wall.push_back(WallSeconds() - start);
    }
    ReportFrames(state, wall, {});
}
BENCHMARK(BM_WallMillisecond)->Iterations(50)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    // A frame is worth 8.3 ms at 120 frames a second: the high level is held to it.
    // The low level aims at half of that on a software rasteriser, reported only:
    // the rasteriser's threads share the cores with whatever else runs, and a
    // loaded machine takes it past 4 ms while it stays well inside the budget.
    const int result = bench::RunWithRatios(
        argc, argv,
        // Against a clear-only frame, whose time swings with the machine's load by
        // more than the ratio's margin: reported beside its limit, not gated.
        {{.name = "render_road_vs_clear",
          .numerator = {"BM_RenderRoadFrame"},
          .denominator = {"BM_ClearFrame"},
          .limit = 3.5,
          .gated = false},
         {.name = "game_1280x720_wall_ms",
          .numerator = {"BM_GameFrame/1280/720/2:wall_ms"},
          .denominator = {"BM_WallMillisecond:wall_ms"},
          .limit = 8.3},
         {.name = "game_1280x720_low_wall_ms",
          .numerator = {"BM_GameFrame/1280/720/1:wall_ms"},
          .denominator = {"BM_WallMillisecond:wall_ms"},
          .limit = 4.0,
          .gated = false},
         {.name = "game_1080x2340_wall_ms",
          .numerator = {"BM_GameFrame/1080/2340/2:wall_ms"},
          .denominator = {"BM_WallMillisecond:wall_ms"},
          .limit = 16.7,
          .gated = false},
         {.name = "game_1280x720_vs_clear",
          .numerator = {"BM_GameFrame/1280/720/2:wall_ms"},
          .denominator = {"BM_ClearGameWindow/1280/720:wall_ms"},
          .limit = 10.0,
          .gated = false},
         {.name = "game_1080x2340_vs_clear",
          .numerator = {"BM_GameFrame/1080/2340/2:wall_ms"},
          .denominator = {"BM_ClearGameWindow/1080/2340:wall_ms"},
          .limit = 10.0,
          .gated = false}});
    stage.reset();
    game_stage.reset();
    return result;
}
