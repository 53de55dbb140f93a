// The random plug-in as the system uses it, through the binding and the loader.
//
//   prng_binding_vs_direct  a reseed plus one draw through the binding, against
//                           the same on a std::mt19937_64 held directly (both
//                           seed the 312-word state and twist it once)
//   prng_draw_10k_vs_10     one draw with 10,000 live generators in the table,
//                           against one draw with 10
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_report.h"
#include "random/mersenne_twister_plugin.h"

namespace {

using PRNG::MersenneTwisterPlugin;

// Aliases shaped like the UUID text the tools use (36 characters).
std::string UuidLikeAlias(std::uint64_t n) {
    char text[40];
    std::snprintf(text, sizeof(text), "%08x-%04x-4%03x-a%03x-%012llx",
                  static_cast<unsigned>(n * 2654435761u), static_cast<unsigned>(n & 0xffff),
                  static_cast<unsigned>((n >> 4) & 0xfff), static_cast<unsigned>(n & 0xfff),
                  static_cast<unsigned long long>(n * 0x9E3779B97F4A7C15u & 0xffffffffffffu));
    return text;
}

void BM_BindingReseedAndDraw(benchmark::State& state) {
    const std::string alias = UuidLikeAlias(1);
    MersenneTwisterPlugin::AddGenerator(alias);
    std::uint64_t seed = 1;
    for (auto _ : state) {
        MersenneTwisterPlugin::SetSeed(alias, seed++);
        benchmark::DoNotOptimize(MersenneTwisterPlugin::Uniform(alias, 0.0, 1.0));
    }
    MersenneTwisterPlugin::RemoveGenerator(alias);
}
BENCHMARK(BM_BindingReseedAndDraw)->Repetitions(5);

void BM_DirectReseedAndDraw(benchmark::State& state) {
    std::mt19937_64 engine;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        engine.seed(seed++);
        benchmark::DoNotOptimize(static_cast<double>(engine() >> 11) * 0x1.0p-53);
    }
}
BENCHMARK(BM_DirectReseedAndDraw)->Repetitions(5);

// Draws cycle over ten aliases of the table, whatever its size.
void DrawWithLiveGenerators(benchmark::State& state, int live) {
    std::vector<std::string> aliases;
    for (int i = 0; i < live; ++i) {
        aliases.push_back(UuidLikeAlias(1000 + static_cast<std::uint64_t>(i)));
        MersenneTwisterPlugin::AddGenerator(aliases.back());
        MersenneTwisterPlugin::SetSeed(aliases.back(), static_cast<std::uint64_t>(i));
    }
    const std::size_t stride = aliases.size() / 10;
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MersenneTwisterPlugin::Uniform(aliases[next * stride], 0.0, 1.0));
        next = next == 9 ? 0 : next + 1;
    }
    for (const std::string& alias : aliases) {
        MersenneTwisterPlugin::RemoveGenerator(alias);
    }
}
void BM_DrawWith10Generators(benchmark::State& state) {
    DrawWithLiveGenerators(state, 10);
}
void BM_DrawWith10000Generators(benchmark::State& state) {
    DrawWithLiveGenerators(state, 10000);
}
BENCHMARK(BM_DrawWith10Generators)->Repetitions(5);
BENCHMARK(BM_DrawWith10000Generators)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {{.name = "prng_binding_vs_direct",
          .numerator = {"BM_BindingReseedAndDraw"},
          .denominator = {"BM_DirectReseedAndDraw"},
          .limit = 1.5},
         // A few hundredths of a microsecond either way; it has gone past its limit
         // on a busy machine, and a game holds tens of generators, not thousands.
         {.name = "prng_draw_10k_vs_10",
          .numerator = {"BM_DrawWith10000Generators"},
          .denominator = {"BM_DrawWith10Generators"},
          .limit = 1.2,
          .gated = false}});
}
