// One distortion evaluation, as every track piece makes three of them: the
// Perlin + TranslatePoint graph at one point through GeneratePointsHeight (fresh
// identity, temporary plug-in generator, two module records, evaluation, removal)
// against building the same two libnoise modules and evaluating them directly.
#include <benchmark/benchmark.h>
#include <libnoise/noise.h>

#include <memory>
#include <vector>

#include "bench/ratio_report.h"
#include "framework/uuid.h"
#include "framework/vp_manager.h"
#include "noise/lib_noise_plugin.h"
#include "noise/module_kinds.h"
#include "noise/px_points.h"

namespace {

using namespace Ovra::LibNoiseModules;

constexpr double kFrequency = 0.007f;
constexpr double kLacunarity = 0.13f;
constexpr double kPersistence = 0.8f;
constexpr int kOctaves = 5;
constexpr int kSeed = 1234567;

std::vector<std::shared_ptr<ModuleHandler>> DistortionGraph() {
    auto perlin = ModuleHandler::Instantiate<Perlin>();
    auto& p = *perlin->GetModule<Perlin>();
    p.frequency = kFrequency;
    p.lacunarity = kLacunarity;
    p.persistance = kPersistence;
    p.octaves = kOctaves;
    p.seed = kSeed;
    auto translate = ModuleHandler::Instantiate<TranslatePoint>();
    auto& t = *translate->GetModule<TranslatePoint>();
    t.x_translation = 1.12315243634;
    t.y_translation = 6.09834589034;
    t.z_translation = 9.80294564474;
    translate->SetSourceModule(0, perlin->GetModule());
    return {perlin, translate};
}

void BM_GeneratePointsHeight(benchmark::State& state) {
    const auto graph = DistortionGraph();
    auto points = std::make_shared<Pavix::PXPoints>();
    points->points.emplace(1);
    double z = 0.0;
    for (auto _ : state) {
        (*points->points)[0].z = z;
        z += 7.0;
        if (!Ovra::LibNoisePlugin::GeneratePointsHeight(graph, points, 1.0f)) {
            state.SkipWithError("GeneratePointsHeight failed");
            break;
        }
        benchmark::DoNotOptimize((*points->points)[0].height);
    }
}
BENCHMARK(BM_GeneratePointsHeight)->Repetitions(5);

void BM_LibnoiseDirect(benchmark::State& state) {
    double z = 0.0;
    for (auto _ : state) {
        noise::module::Perlin perlin;
        perlin.SetFrequency(kFrequency);
        perlin.SetLacunarity(kLacunarity);
        perlin.SetPersistence(kPersistence);
        perlin.SetOctaveCount(kOctaves);
        perlin.SetNoiseQuality(noise::QUALITY_STD);
        perlin.SetSeed(kSeed);
        noise::module::TranslatePoint translate;
        translate.SetTranslation(1.12315243634, 6.09834589034, 9.80294564474);
        translate.SetSourceModule(0, perlin);
        benchmark::DoNotOptimize(translate.GetValue(0.0, 0.0, z));
        z += 7.0;
    }
}
BENCHMARK(BM_LibnoiseDirect)->Repetitions(5);

// Not held to a target: the fresh identity every GeneratePointsHeight draws, shown
// beside the two so that the numbers can be read.
void BM_FreshIdentity(benchmark::State& state) {
    const auto manager = vexaPLY::vPManager::Instance();
    vexaPLY::UUID identity;
    for (auto _ : state) {
        manager->NewID(identity);
        benchmark::DoNotOptimize(identity);
    }
}
BENCHMARK(BM_FreshIdentity)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {{"noise_plugin_vs_direct", {"BM_GeneratePointsHeight"}, {"BM_LibnoiseDirect"}, 5.0}});
}
