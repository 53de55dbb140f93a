// One track piece as the spawner makes it: TrackPieceGenerator::Generate on a
// fresh piece under a generated parent (headless scene, engine mesh built,
// collider mesh set), against the sum of what any such generation must do,
// measured in the same run:
//   - sixteen Mersenne-Twister reseeds, each with its first draw (the piece's
//     seed chain and, per distortion, its own chain and four drawn settings);
//   - three noise evaluations through the plug-in (one per distortion);
//   - the 24-vertex block and its combined six-sub-mesh engine mesh;
//   - one mesh optimisation;
//   - the identity draws of the framework objects Generate makes (28, besides
//     the three inside the noise evaluations).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/ratio_report.h"
#include "framework/uuid.h"
#include "framework/vp_manager.h"
#include "framework/vp_object.h"
#include "mesh/block_generator.h"
#include "mesh/standard_block.h"
#include "noise/lib_noise_plugin.h"
#include "noise/module_kinds.h"
#include "noise/px_points.h"
#include "platform/scene/engine.h"
#include "platform/scene/mesh.h"
#include "random/mersenne_twister_plugin.h"
#include "track/default_track_template.h"
#include "track/track_piece.h"
#include "track/track_piece_editor.h"
#include "track/track_piece_generator.h"

namespace {

constexpr int kReseeds = 16;
constexpr int kNoiseEvaluations = 3;
constexpr int kIdentityDraws = 28;

void BM_PieceGenerate(benchmark::State& state) {
    platform::Engine engine;
    Pavix::CreateTrackController(Pavix::CreateTrackPieceTemplate());
    const auto parent = Pavix::SpawnTrackPiece(nullptr, 666, 1.0f);
    float point_z = 2.0f;
    int made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto piece = vexaPLY::Create<Pavix::TrackPiece>();
        piece->SetParentNode(parent);
        auto& editor = *piece->scene_object->GetComponent<Pavix::TrackPieceEditor>();
        editor.point.z = point_z;
        point_z += 1.0f;
        editor.Setup();
        const auto generator = vexaPLY::Create<Pavix::TrackPieceGenerator>();
        state.ResumeTiming();

        generator->Generate(piece);

        state.PauseTiming();
        piece->SetParentNode(nullptr);
        piece->Terminate();
        if (++made % 64 == 0) {
            engine.RunFrame(0.0f);  // ends the terminated pieces' scene objects
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PieceGenerate)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_PartReseeds(benchmark::State& state) {
    PRNG::MersenneTwisterPlugin::AddGenerator("track-bench");
    std::uint64_t seed = 666;
    for (auto _ : state) {
        for (int i = 0; i < kReseeds; ++i) {
            PRNG::MersenneTwisterPlugin::SetSeed("track-bench", seed++);
            benchmark::DoNotOptimize(PRNG::MersenneTwisterPlugin::Uniform("track-bench", 0, 1));
        }
    }
    PRNG::MersenneTwisterPlugin::RemoveGenerator("track-bench");
}
BENCHMARK(BM_PartReseeds)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_PartNoise(benchmark::State& state) {
    using namespace Ovra::LibNoiseModules;
    auto perlin = ModuleHandler::Instantiate<Perlin>();
    auto& p = *perlin->GetModule<Perlin>();
    p.frequency = 0.01f;
    p.lacunarity = 0.2f;
    p.persistance = 1.0f;
    p.octaves = 3;
    p.seed = 1234567;
    auto translate = ModuleHandler::Instantiate<TranslatePoint>();
    translate->SetSourceModule(0, perlin->GetModule());
    const std::vector<std::shared_ptr<ModuleHandler>> graph{perlin, translate};
    double z = 0.0;
    for (auto _ : state) {
        for (int i = 0; i < kNoiseEvaluations; ++i) {
            auto points = std::make_shared<Pavix::PXPoints>();
            points->points.emplace(1, Ovra::Point{0.0, 0.0, z += 1.0, 0.0});
            benchmark::DoNotOptimize(Ovra::LibNoisePlugin::GeneratePointsHeight(graph, points, 1));
        }
    }
}
BENCHMARK(BM_PartNoise)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The block's geometry and one combined mesh with six sub-meshes made straight from
// it, with bounds; the optimisation is timed on its own below.
void BM_PartBlockMesh(benchmark::State& state) {
    const auto block = vexaPLY::Create<Pavix::StandardBlock>();
    const auto generator = vexaPLY::Create<Pavix::BlockGenerator>();
    for (auto _ : state) {
        generator->Generate(block);
        const Pavix::PXBlock& box = *block->block;
        std::vector<platform::Vector3> vertices, normals;
        std::vector<platform::Vector2> uv;
        std::vector<std::vector<std::int32_t>> triangles;
        for (const Pavix::PXMesh* face : box.GetFaces()) {
            const auto base = static_cast<std::int32_t>(vertices.size());
            vertices.insert(vertices.end(), face->vertices->begin(), face->vertices->end());
            normals.insert(normals.end(), face->normals->begin(), face->normals->end());
            uv.insert(uv.end(), face->uv->begin(), face->uv->end());
            triangles.emplace_back();
            for (std::int32_t index : *face->triangles) {
                triangles.back().push_back(base + index);
            }
        }
        const platform::Handle<platform::Mesh> mesh = platform::Mesh::Create();
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUv(std::move(uv));
        mesh->SetSubMeshCount(triangles.size());
        for (std::size_t k = 0; k < triangles.size(); ++k) {
            mesh->SetTriangles(std::move(triangles[k]), k);
        }
        mesh->RecalculateBounds();
        benchmark::DoNotOptimize(mesh->GetBounds());
        platform::Destroy(mesh);
    }
}
BENCHMARK(BM_PartBlockMesh)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_PartOptimize(benchmark::State& state) {
    const auto block = vexaPLY::Create<Pavix::StandardBlock>();
    vexaPLY::Create<Pavix::BlockGenerator>()->Generate(block);
    const platform::Handle<platform::Mesh> source = block->block->GetEngineMesh(false, false);
    for (auto _ : state) {
        state.PauseTiming();
        const platform::Handle<platform::Mesh> mesh = platform::Mesh::Instantiate(source);
        state.ResumeTiming();
        mesh->Optimize();
        state.PauseTiming();
        platform::Destroy(mesh);
        state.ResumeTiming();
    }
    block->block->ReleaseEngineMeshes();
}
BENCHMARK(BM_PartOptimize)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_PartIdentities(benchmark::State& state) {
    const auto manager = vexaPLY::vPManager::Instance();
    vexaPLY::UUID id;
    for (auto _ : state) {
        for (int i = 0; i < kIdentityDraws; ++i) {
            manager->NewID(id);
            benchmark::DoNotOptimize(id);
        }
    }
}
BENCHMARK(BM_PartIdentities)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"piece_generate_vs_parts",
                                  {"BM_PieceGenerate"},
                                  {"BM_PartReseeds", "BM_PartNoise", "BM_PartBlockMesh",
                                   "BM_PartOptimize", "BM_PartIdentities"},
                                  2.0}});
}
