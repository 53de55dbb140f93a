// Framework costs: object creation against the identity draw it rests on, the
// frame update's node phase on growing trees, and the request phase.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/ratio_report.h"
#include "framework/vp_concrete.h"
#include "framework/vp_generator.h"
#include "framework/vp_manager.h"
#include "framework/vp_parameter.h"
#include "framework/vp_request.h"

namespace {

// The smallest concrete parameter: its empty hooks add no work of their own to BM_CreateObject,
// and its size sets the block in BM_OneAllocation.
class Knob : public vexaPLY::vPParameter {
public:
    using vPParameter::vPParameter;
    void Setup() override {}
    void Terminate() override {}
};

class Node : public vexaPLY::vPConcrete {
public:
    using vPConcrete::vPConcrete;
    void Setup() override {}
    void Terminate() override {}
    // No work of its own: the benchmark measures the frame update around it.
    void Update() override {}
};

// Gives the requests of BM_RequestPhase1000 a generator that produces nothing.
class Idle : public vexaPLY::vPGenerator {
public:
    using vPGenerator::vPGenerator;
    void Setup() override {}
    void Terminate() override {}
    void Generate(const std::shared_ptr<vexaPLY::vPResource>&) override {}
};

// The pointer goes out of scope inside the loop, so releasing the object is timed along with
// creating it.
void BM_CreateObject(benchmark::State& state) {
    for (auto _ : state) {
        auto knob = vexaPLY::Create<Knob>();
        benchmark::DoNotOptimize(knob.get());
    }
}
BENCHMARK(BM_CreateObject)->Repetitions(5);

void BM_NewID(benchmark::State& state) {
    auto manager = vexaPLY::vPManager::Instance();
    vexaPLY::UUID id;
    for (auto _ : state) {
        manager->NewID(id);
        benchmark::DoNotOptimize(id);
    }
}
BENCHMARK(BM_NewID)->Repetitions(5);

// Times one bare allocation and release of a Knob's size; no constructor runs.
void BM_OneAllocation(benchmark::State& state) {
    for (auto _ : state) {
        auto* block = ::operator new(sizeof(Knob));
        benchmark::DoNotOptimize(block);
        ::operator delete(block);
    }
}
BENCHMARK(BM_OneAllocation)->Repetitions(5);

// A tree of `count` nodes, each with up to eight children, filled breadth first.
std::shared_ptr<Node> BuildTree(std::size_t count) {
    std::vector<std::shared_ptr<Node>> nodes;
    nodes.reserve(count);
    nodes.push_back(vexaPLY::Create<Node>());
    for (std::size_t i = 1; i < count; ++i) {
        nodes.push_back(vexaPLY::Create<Node>());
        // Node i hangs under node (i - 1) / 8: nodes 1 to 8 go under the root, 9 to 16 under node
        // 1, and node 999 under node 124. The parent always has a smaller index, so it already
        // exists.
        nodes[(i - 1) / 8]->AddChildNode(nodes.back());
    }
    return nodes.front();
}

void BM_NodePhase(benchmark::State& state) {
    auto manager = vexaPLY::vPManager::Instance();
    auto root = BuildTree(static_cast<std::size_t>(state.range(0)));
    manager->SetRootNode(root);
    // One frame runs before the timed loop, so work done only on a tree's first frame stays out of
    // the result.
    manager->Update(0.0f);
    for (auto _ : state) {
        manager->Update(0.016f);
    }
    // Takes the tree off the manager so that later updates do not walk it.
    manager->SetRootNode(nullptr);
    // Counts one item per node and frame, which makes the reported rate nodes per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NodePhase)->Arg(1000)->Arg(10000)->Arg(100000)->Repetitions(7);

void BM_RequestPhase1000(benchmark::State& state) {
    auto manager = vexaPLY::vPManager::Instance();
    manager->SetMaxThreads(0);  // registered and waiting: every frame visits all of them
    auto idle = vexaPLY::Create<Idle>();
    std::vector<std::shared_ptr<vexaPLY::vPRequest>> requests;
    for (int i = 0; i < 1000; ++i) {
        // The vector holds on to all 1000 requests while the frames are timed; i % 7 spreads the
        // last argument over 0 to 6.
        requests.push_back(vexaPLY::vPRequest::Create(nullptr, idle, nullptr, true, i % 7));
    }
    for (auto _ : state) {
        manager->Update(0.016f);
    }
    manager->Destroy();
}
BENCHMARK(BM_RequestPhase1000);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {
            {.name = "create_vs_newid_plus_alloc",
             .numerator = {"BM_CreateObject"},
             .denominator = {"BM_NewID", "BM_OneAllocation"},
             .limit = 2.0,
             // Two sub-microsecond times; a spawn's cost reaches the player through
             // the game's worst frames (game_bench), which are gated.
             .gated = false},
            {.name = "node_phase_per_node_100k_vs_1k",
             .numerator = {"BM_NodePhase/100000"},
             .denominator = {"BM_NodePhase/1000"},
             .limit = 1.5,
             .numerator_scale = 1.0 / 100000,
             .denominator_scale = 1.0 / 1000,
             // The game puts no nodes under the manager; this shows how the walk of
             // the tree as it is scales past the caches, which no frame waits on.
             .gated = false},
        });
}
