// Frame cost of the renderer on the offscreen context (Mesa's llvmpipe here):
// 60 road pieces (boxes of six sub-meshes, 24 vertices, six "Standard"
// materials each) seen down the road at 1280×720, against a frame that only
// clears. Each frame ends with glFinish, and the time is the whole process's
// CPU time, so the software rasteriser's worker threads count too. llvmpipe
// runs four rasteriser threads here unless LP_NUM_THREADS says otherwise: with
// one thread per core the near-empty clear frame is dominated by waking the
// threads, and the ratio would depend on the machine's core count.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/ratio_report.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/presentation.h"
#include "platform/gfx/primitive_meshes.h"
#include "platform/material.h"
#include "platform/mesh_filter.h"
#include "platform/mesh_renderer.h"
#include "platform/transform.h"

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

Stage* stage = nullptr;

void BM_RenderRoadFrame(benchmark::State& state) {
    SceneRenderer& renderer = stage->presentation->GetRenderer();
    for (auto _ : state) {
        renderer.Render(stage->engine, kFrame);
        glFinish();
    }
    state.counters["draw_calls"] = renderer.LastStats().draw_calls;
}
BENCHMARK(BM_RenderRoadFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_ClearFrame(benchmark::State& state) {
    SceneRenderer& renderer = stage->presentation->GetRenderer();
    for (auto _ : state) {
        renderer.Clear({0.62f, 0.72f, 0.85f, 1.0f}, kFrame);
        glFinish();
    }
}
BENCHMARK(BM_ClearFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    Stage scene;
    stage = &scene;
    // Run one frame so that the meshes are on the GPU before timing starts.
    scene.engine.RunFrame(1.0f / 60.0f);
    const int result = bench::RunWithRatios(
        argc, argv,
        // Against a clear-only frame, whose time swings with the machine's load by
        // more than the ratio's margin: reported beside its limit, not gated.
        {{.name = "render_road_vs_clear",
          .numerator = {"BM_RenderRoadFrame"},
          .denominator = {"BM_ClearFrame"},
          .limit = 3.5,
          .gated = false}});
    stage = nullptr;
    return result;
}
