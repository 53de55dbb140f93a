// The noise plug-in reached the way the system reaches it, through the binding and
// the dynamic loader, checked against libnoise evaluated directly.
//
// Sections: helpers; every kind against libnoise; the distortion graph;
// GeneratePointsHeight; refused input; concurrency.
#include "noise/lib_noise_plugin.h"

#include <gtest/gtest.h>
#include <libnoise/noise.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <latch>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/errors.h"
#include "noise/module_kinds.h"
#include "noise/px_points.h"
#include "platform/base/errors.h"

namespace {

using namespace Ovra::LibNoiseModules;
using Ovra::LibNoisePlugin;
using Ovra::LinkedModule;
using Ovra::Point;

// --- helpers ---------------------------------------------------------------------------

constexpr std::array<std::array<double, 3>, 6> kPositions{{
    {0.0, 0.0, 0.0},
    {0.5, -1.25, 3.75},
    {10.1, 20.2, -30.3},
    {-123.456, 0.001, 77.7},
    {1000.0, -2000.0, 500.0},
    {0.3, 0.7, 1.9},
}};

// Builds a fresh vector on each call, so a caller may change the points freely. The height starts
// at 0.0, and the test of every kind takes only the coordinates from here and puts its own marker
// height in their place.
std::vector<Point> PointsAtPositions() {
    std::vector<Point> points;
    for (const auto& p : kPositions) {
        points.push_back({p[0], p[1], p[2], 0.0});
    }
    return points;
}

// Feeds a handler list to a fresh generator with the raw entries and evaluates it;
// the heights come back exactly as the plug-in computed them.
bool EvaluateRaw(const std::vector<std::shared_ptr<ModuleHandler>>& handlers,
                 std::vector<Point>& points) {
    // The alias is fixed, so two calls running at once would work on the same generator. The first
    // removal's answer is ignored because usually nothing is there to remove; it matters after a
    // run that stopped early, since AddGenerator refuses an alias that is taken.
    const std::string alias = "raw-evaluation";
    LibNoisePlugin::RemoveGenerator(alias);
    EXPECT_TRUE(LibNoisePlugin::AddGenerator(alias));
    // A refusal is remembered instead of returned at once, so that control still reaches the
    // RemoveGenerator below and no generator is left under the alias.
    bool all_added = true;
    for (const auto& handler : handlers) {
        // Both arrays are held in locals because AddModule gets only their data pointers and
        // sizes; the storage has to live until that call returns.
        const auto sources = handler->GetSourceModulesAsArray();
        const auto controls = handler->GetControlModulesAsArray();
        // The compound assignment evaluates its right side even when all_added is already false,
        // so later handlers are still submitted after a refusal. They go in list order, which
        // means a handler must come after the ones it links to: AddModule refuses a link to an id
        // the generator does not hold.
        all_added &=
            LibNoisePlugin::AddModule(alias, handler->GetModuleRecord().data(), sources.data(),
                                      static_cast<std::int32_t>(sources.size()), controls.data(),
                                      static_cast<std::int32_t>(controls.size()));
    }
    // All points go in one call and share one answer: a single point that cannot be evaluated
    // makes the whole call false and leaves every height as the caller set it.
    const bool generated = LibNoisePlugin::GeneratePoints(alias, points.data(),
                                                          static_cast<std::int32_t>(points.size()));
    EXPECT_TRUE(LibNoisePlugin::RemoveGenerator(alias));
    return all_added && generated;
}

// The same graph on both sides: handlers for the plug-in, modules for libnoise.
struct Graph {
    // Index i here and index i in `direct` describe the same module. The test links inputs by that
    // shared index and takes the last entry of each list as the module under test, so the two
    // lists must grow in step.
    std::vector<std::shared_ptr<ModuleHandler>> handlers;
    // libnoise keeps a plain pointer to each source module and does not own it. Holding the
    // modules by unique_ptr keeps their addresses fixed while the vector grows, and the graph has
    // to outlive every GetValue call made on it.
    std::vector<std::unique_ptr<noise::module::Module>> direct;

    template <class Kind>
    Kind& Describe() {
        // Appends the handler first and then hands out the record reached through it, so the
        // caller fills in settings on the very module that is later submitted. Growth of the
        // vector moves only shared pointers, not the handlers behind them.
        handlers.push_back(ModuleHandler::Instantiate<Kind>());
        return *handlers.back()->GetModule<Kind>();
    }
    template <class LibNoiseModule>
    LibNoiseModule& Direct() {
        // The cast needs no check at run time because the element was created as this exact type
        // one line earlier.
        direct.push_back(std::make_unique<LibNoiseModule>());
        return static_cast<LibNoiseModule&>(*direct.back());
    }
};

// --- every kind against libnoise ---------------------------------------------------------

struct KindCase {
    const char* name;
    std::int32_t sources;
    std::int32_t controls;
    std::function<void(Graph&, double)> add;  // describes the module on both sides, shifted by k
};

// The table is built once, on the first call, and shared by reference afterwards. The `add`
// functions capture nothing, so one case can be run repeatedly on different graphs with different
// values of k; all they change is the graph passed in.
const std::vector<KindCase>& KindCases() {
    namespace nm = noise::module;
    static const std::vector<KindCase> cases = {
        {"Abs", 1, 0, [](Graph& g, double) { g.Describe<Abs>(), g.Direct<nm::Abs>(); }},
        {"Clamp", 1, 0,
         [](Graph& g, double k) {
             // Both sides compute each bound with the same expression, which gives bit-identical
             // doubles; the results are compared with exact equality, so a differently rounded
             // setting could fail the case. With k = 0.25 the bounds are about 0.05 and 0.65, with
             // k = 0 they are -0.2 and 0.4, and the lower one stays below the upper in both.
             auto& d = g.Describe<Clamp>();
             d.lower_bound = -0.2 + k;
             d.upper_bound = 0.4 + k;
             g.Direct<nm::Clamp>().SetBounds(-0.2 + k, 0.4 + k);
         }},
        {"Curve", 1, 0,
         [](Graph& g, double k) {
             // The four input values must stay distinct for every k in use, because equal curve
             // inputs are refused. With k = 0.25 they are -1.0, about 0.05, 0.3 and 1.0; a k of
             // 0.5 would bring the second onto the third.
             auto& d = g.Describe<Curve>();
             d.input_value_1 = -1.0, d.output_value_1 = -0.5 + k;
             d.input_value_2 = -0.2 + k, d.output_value_2 = 0.1;
             d.input_value_3 = 0.3, d.output_value_3 = 0.6 - k;
             d.input_value_4 = 1.0, d.output_value_4 = 0.9;
             auto& m = g.Direct<nm::Curve>();
             m.AddControlPoint(-1.0, -0.5 + k);
             m.AddControlPoint(-0.2 + k, 0.1);
             m.AddControlPoint(0.3, 0.6 - k);
             m.AddControlPoint(1.0, 0.9);
         }},
        {"Exponent", 1, 0,
         [](Graph& g, double k) {
             g.Describe<Exponent>().exponent = 2.5 + k;
             g.Direct<nm::Exponent>().SetExponent(2.5 + k);
         }},
        {"Invert", 1, 0, [](Graph& g, double) { g.Describe<Invert>(), g.Direct<nm::Invert>(); }},
        {"ScaleBias", 1, 0,
         [](Graph& g, double k) {
             auto& d = g.Describe<ScaleBias>();
             d.bias = 0.2 + k;
             d.scale = 3.0 - k;
             auto& m = g.Direct<nm::ScaleBias>();
             m.SetBias(0.2 + k);
             m.SetScale(3.0 - k);
         }},
        {"Terrace", 1, 0,
         [](Graph& g, double k) {
             // Only one of the terrace inputs is written on the record, while the libnoise side
             // has to list all four points. The case therefore also depends on the record's
             // defaults for the others being -1.0, 0.5 and 1.0; changing a default means changing
             // the list below.
             auto& d = g.Describe<Terrace>();
             d.invert_terraces = k != 0.0;
             d.input_value_2 = -0.3 + k;
             auto& m = g.Direct<nm::Terrace>();
             for (double v : {-1.0, -0.3 + k, 0.5, 1.0}) {
                 m.AddControlPoint(v);
             }
             m.InvertTerraces(k != 0.0);
         }},
        {"Add", 2, 0, [](Graph& g, double) { g.Describe<Add>(), g.Direct<nm::Add>(); }},
        {"Max", 2, 0, [](Graph& g, double) { g.Describe<Max>(), g.Direct<nm::Max>(); }},
        {"Min", 2, 0, [](Graph& g, double) { g.Describe<Min>(), g.Direct<nm::Min>(); }},
        {"Multiply", 2, 0,
         [](Graph& g, double) { g.Describe<Multiply>(), g.Direct<nm::Multiply>(); }},
        {"Power", 2, 0, [](Graph& g, double) { g.Describe<Power>(), g.Direct<nm::Power>(); }},
        {"Billow", 0, 0,
         [](Graph& g, double k) {
             // Integer settings and flags cannot take the fractional shift, so n turns it into a
             // step of one: k = 0.25 gives n = 1, k = 0 gives n = 0.
             const int n = k != 0.0 ? 1 : 0;
             auto& d = g.Describe<Billow>();
             // The record holds the quality as a number and libnoise as an enumerator. Here 2u - n
             // is 2 for n = 0, paired with QUALITY_BEST, and 1 for n = 1, paired with QUALITY_STD.
             d.frequency = 1.5 + k, d.lacunarity = 2.2 + k, d.noise_quality = 2u - n;
             d.octaves = 4 + n, d.persistence = 0.4 + k, d.seed = 5 + n;
             auto& m = g.Direct<nm::Billow>();
             m.SetFrequency(1.5 + k), m.SetLacunarity(2.2 + k);
             m.SetNoiseQuality(n != 0 ? noise::QUALITY_STD : noise::QUALITY_BEST);
             m.SetOctaveCount(4 + n), m.SetPersistence(0.4 + k), m.SetSeed(5 + n);
         }},
        {"CheckerBoard", 0, 0,
         [](Graph& g, double) { g.Describe<CheckerBoard>(), g.Direct<nm::Checkerboard>(); }},
        {"Const", 0, 0,
         [](Graph& g, double k) {
             g.Describe<Const>().const_value = 0.3 + k;
             g.Direct<nm::Const>().SetConstValue(0.3 + k);
         }},
        {"Cylinders", 0, 0,
         [](Graph& g, double k) {
             g.Describe<Cylinders>().frequency = 2.0 + k;
             g.Direct<nm::Cylinders>().SetFrequency(2.0 + k);
         }},
        {"Perlin", 0, 0,
         [](Graph& g, double k) {
             // The quality runs from the other end than in the Billow case: 0u + n is 0, paired
             // with QUALITY_FAST, or 1, paired with QUALITY_STD. Between them the two cases reach
             // all three qualities. Octaves go from 7 down to 6 and the seed from -42 to -41, so a
             // negative seed has to survive the trip too.
             const int n = k != 0.0 ? 1 : 0;
             auto& d = g.Describe<Perlin>();
             d.frequency = 0.8 + k, d.lacunarity = 1.9 + k, d.noise_quality = 0u + n;
             d.octaves = 7 - n, d.persistance = 0.6 - k, d.seed = -42 + n;
             auto& m = g.Direct<nm::Perlin>();
             m.SetFrequency(0.8 + k), m.SetLacunarity(1.9 + k);
             m.SetNoiseQuality(n != 0 ? noise::QUALITY_STD : noise::QUALITY_FAST);
             m.SetOctaveCount(7 - n), m.SetPersistence(0.6 - k), m.SetSeed(-42 + n);
         }},
        {"RidgedMulti", 0, 0,
         [](Graph& g, double k) {
             // No noise quality is set on either side, so this case also needs the record's
             // default quality to agree with libnoise's own.
             const int n = k != 0.0 ? 1 : 0;
             auto& d = g.Describe<RidgedMulti>();
             d.frequency = 1.2 + k, d.lacunarity = 2.1 + k, d.octaves = 5 + n, d.seed = 2 + n;
             auto& m = g.Direct<nm::RidgedMulti>();
             m.SetFrequency(1.2 + k), m.SetLacunarity(2.1 + k), m.SetOctaveCount(5 + n);
             m.SetSeed(2 + n);
         }},
        {"Spheres", 0, 0,
         [](Graph& g, double k) {
             g.Describe<Spheres>().frequency = 1.5 + k;
             g.Direct<nm::Spheres>().SetFrequency(1.5 + k);
         }},
        {"Voronoi", 0, 0,
         [](Graph& g, double k) {
             // The distance flag is on in the shifted run and off in the plain one, so a flag left
             // over from the first graph would change the second one's values.
             const int n = k != 0.0 ? 1 : 0;
             auto& d = g.Describe<Voronoi>();
             d.displacement = 0.5 + k, d.enable_distance = n != 0, d.frequency = 2.0 + k;
             d.seed = 4 + n;
             auto& m = g.Direct<nm::Voronoi>();
             m.SetDisplacement(0.5 + k), m.EnableDistance(n != 0), m.SetFrequency(2.0 + k);
             m.SetSeed(4 + n);
         }},
        {"Blend", 2, 1, [](Graph& g, double) { g.Describe<Blend>(), g.Direct<nm::Blend>(); }},
        {"Select", 2, 1,
         [](Graph& g, double k) {
             // The two runs take different paths through libnoise. With k = 0 the falloff is 0.1
             // and values near a bound are blended; with k = 0.25 it is 0.1 - 0.125 = -0.025, and
             // without a positive falloff the switch at the bounds is abrupt. The bounds are set
             // before the falloff because libnoise limits the falloff to half the distance between
             // them.
             auto& d = g.Describe<Select>();
             d.lower_bound = -0.3 + k, d.upper_bound = 0.2 + k, d.edge_falloff = 0.1 - k / 2;
             auto& m = g.Direct<nm::Select>();
             m.SetBounds(-0.3 + k, 0.2 + k);
             m.SetEdgeFalloff(0.1 - k / 2);
         }},
        {"Cache", 1, 0, [](Graph& g, double) { g.Describe<Cache>(), g.Direct<nm::Cache>(); }},
        {"Displace", 1, 3,
         [](Graph& g, double) { g.Describe<Displace>(), g.Direct<nm::Displace>(); }},
        {"RotatePoint", 1, 0,
         [](Graph& g, double k) {
             // The three axes get different values, 10, 20 and 30 or 10.25, 19.75 and 30.25, so
             // angles that reach the wrong axis change the result instead of cancelling out.
             auto& d = g.Describe<RotatePoint>();
             d.x_angle = 10.0 + k, d.y_angle = 20.0 - k, d.z_angle = 30.0 + k;
             g.Direct<nm::RotatePoint>().SetAngles(10.0 + k, 20.0 - k, 30.0 + k);
         }},
        {"ScalePoint", 1, 0,
         [](Graph& g, double k) {
             auto& d = g.Describe<ScalePoint>();
             d.x_scale = 2.0 + k, d.y_scale = 3.0 - k, d.z_scale = 4.0 + k;
             g.Direct<nm::ScalePoint>().SetScale(2.0 + k, 3.0 - k, 4.0 + k);
         }},
        {"TranslatePoint", 1, 0,
         [](Graph& g, double k) {
             auto& d = g.Describe<TranslatePoint>();
             d.x_translation = 1.0 + k, d.y_translation = -2.0 - k, d.z_translation = 3.0 + k;
             g.Direct<nm::TranslatePoint>().SetTranslation(1.0 + k, -2.0 - k, 3.0 + k);
         }},
        {"Turbulence", 1, 0,
         [](Graph& g, double k) {
             const int n = k != 0.0 ? 1 : 0;
             auto& d = g.Describe<Turbulence>();
             d.frequency = 2.0 + k, d.power = 0.5 + k, d.roughness = 4 + n, d.seed = 6 + n;
             auto& m = g.Direct<nm::Turbulence>();
             m.SetFrequency(2.0 + k), m.SetPower(0.5 + k), m.SetRoughness(4 + n), m.SetSeed(6 + n);
         }},
    };
    return cases;
}

// Generators live in static state of the plug-in and outlast a test object. Clearing before and
// after each test keeps one that stopped at a failed ASSERT from leaving aliases that a later test
// would find taken.
class LibNoisePluginTest : public ::testing::Test {
protected:
    void SetUp() override { LibNoisePlugin::RemoveAllGenerators(); }
    void TearDown() override { LibNoisePlugin::RemoveAllGenerators(); }
};

// Sources first, controls after: source i is libnoise source i, control j is
// libnoise source sources + j (Blend's alpha, Select's selector, Displace's x/y/z).
// Each kind is evaluated with two sets of settings in a row, so the second graph may
// be built from modules the plug-in kept from the first: it must still evaluate as
// its own settings say.
TEST_F(LibNoisePluginTest, EveryKindEvaluatesAsTheLibnoiseModuleOfTheSameName) {
    // Fixes the size of the table, so a row that gets lost, or one added without updating this
    // number, is noticed rather than silently changing what is covered.
    ASSERT_EQ(KindCases().size(), 28u);
    for (const KindCase& c : KindCases()) {
        // The shifted settings run first and the plain ones second, so a setting that leaks from
        // the first graph shows up in the second one's values. A new Graph is built for each run.
        for (const double k : {0.25, 0.0}) {
            SCOPED_TRACE(std::string(c.name) + (k != 0.0 ? ", shifted settings" : ""));
            Graph graph;
            const int inputs = c.sources + c.controls;
            for (int i = 0; i < inputs; ++i) {
                // Every input gets its own seed and frequency, so inputs linked to the wrong slots
                // give a different value. For Displace, with one source and three controls, the
                // plain run uses seeds 100 to 103 at frequencies 0.5 to 3.5, and the shifted run
                // 110 to 113 at 0.75 to 3.75. The remaining Perlin settings stay at both sides'
                // defaults, which must match.
                const int seed = 100 + i + (k != 0.0 ? 10 : 0);
                auto& perlin = graph.Describe<Perlin>();
                perlin.seed = seed;
                perlin.frequency = 0.5 + i + k;
                auto& direct = graph.Direct<noise::module::Perlin>();
                direct.SetSeed(seed);
                direct.SetFrequency(0.5 + i + k);
            }
            // This must come after the input loop: the tested module is then the last entry in
            // both lists, where back() finds it, and its inputs are submitted ahead of it.
            c.add(graph, k);
            ModuleHandler& tested = *graph.handlers.back();
            noise::module::Module& direct = *graph.direct.back();
            for (int i = 0; i < inputs; ++i) {
                // For Displace, i = 0 goes to source slot 0, and i = 1, 2, 3 go to control slots
                // 0, 1, 2, while libnoise numbers the same inputs 0 to 3 straight through. Kinds
                // without inputs skip the loop.
                const auto input = graph.handlers[static_cast<std::size_t>(i)]->GetModule();
                ASSERT_TRUE(i < c.sources ? tested.SetSourceModule(i, input)
                                          : tested.SetControlModule(i - c.sources, input));
                direct.SetSourceModule(i, *graph.direct[static_cast<std::size_t>(i)]);
            }

            // Where libnoise's value is not finite (Power of a negative base), the
            // plug-in answers false and writes nothing, so each point goes alone.
            int finite = 0;
            for (const Point& position : PointsAtPositions()) {
                const double expected = direct.GetValue(position.x, position.y, position.z);
                // The height of -9.0 marks the point as unwritten. A refusal must leave it in
                // place, so a height changed along with a false answer is caught as well.
                std::vector<Point> point{{position.x, position.y, position.z, -9.0}};
                const bool generated = EvaluateRaw(graph.handlers, point);
                EXPECT_EQ(generated, std::isfinite(expected));
                // The comparison is exact, without a tolerance: the raw entries must return the
                // same double that libnoise gives.
                EXPECT_EQ(point[0].height, std::isfinite(expected) ? expected : -9.0)
                    << "at (" << position.x << ", " << position.y << ", " << position.z
                    << "): libnoise gives " << expected;
                finite += std::isfinite(expected) ? 1 : 0;
            }
            // Without this check, a kind whose values were not finite at any position would pass
            // although no height had ever been compared with libnoise.
            EXPECT_GT(finite, 0);
        }
    }
}

// --- the distortion graph ----------------------------------------------------------------------

// A Perlin module whose position is shifted by a fixed translation: the graph every
// distortion evaluates.
std::vector<std::shared_ptr<ModuleHandler>> DistortionGraph(int seed) {
    // The float literals are widened on purpose of equality with DistortionDirect: 0.007f as a
    // double is not 0.007, so both functions must spell the settings the same way. The quality
    // stays at the record's default, which the direct version matches with an explicit
    // QUALITY_STD. The Perlin is returned ahead of the translation that links to it, as submission
    // order requires.
    auto perlin = ModuleHandler::Instantiate<Perlin>();
    auto& p = *perlin->GetModule<Perlin>();
    p.frequency = static_cast<double>(0.007f);
    p.lacunarity = static_cast<double>(0.13f);
    p.persistance = static_cast<double>(0.8f);
    p.octaves = 5;
    p.seed = seed;
    auto translate = ModuleHandler::Instantiate<TranslatePoint>();
    auto& t = *translate->GetModule<TranslatePoint>();
    t.x_translation = 1.12315243634;
    t.y_translation = 6.09834589034;
    t.z_translation = 9.80294564474;
    EXPECT_TRUE(translate->SetSourceModule(0, perlin->GetModule()));
    return {perlin, translate};
}

// Creates its modules on the stack for each call and evaluates before they go away, so concurrent
// callers share none of them. The result is a full double; callers round it to float themselves
// before comparing it with heights from GeneratePointsHeight.
double DistortionDirect(int seed, double x, double y, double z) {
    noise::module::Perlin perlin;
    perlin.SetFrequency(static_cast<double>(0.007f));
    perlin.SetLacunarity(static_cast<double>(0.13f));
    perlin.SetPersistence(static_cast<double>(0.8f));
    perlin.SetOctaveCount(5);
    perlin.SetNoiseQuality(noise::QUALITY_STD);
    perlin.SetSeed(seed);
    noise::module::TranslatePoint translate;
    translate.SetTranslation(1.12315243634, 6.09834589034, 9.80294564474);
    translate.SetSourceModule(0, perlin);
    return translate.GetValue(x, y, z);
}

TEST_F(LibNoisePluginTest, DistortionGraphEqualsLibnoiseRoundedToFloat) {
    const auto graph = DistortionGraph(1234567);
    auto set = std::make_shared<Pavix::PXPoints>();
    // The list has to be created before the loop reaches through it. The loop then adds z from 0
    // to 975 in steps of 25 along one axis, and one last point covers nonzero x and y and a
    // negative z.
    set->points.emplace();
    for (int step = 0; step < 40; ++step) {
        set->points->push_back({0.0, 0.0, 25.0 * step, 0.0});
    }
    set->points->push_back({-3.5, 2.25, -800.0, 0.0});
    ASSERT_TRUE(LibNoisePlugin::GeneratePointsHeight(graph, set, 1.0f));
    for (const Point& point : *set->points) {
        const double direct = DistortionDirect(1234567, point.x, point.y, point.z);
        EXPECT_EQ(point.height, static_cast<double>(static_cast<float>(direct))) << point.z;
    }
}

TEST_F(LibNoisePluginTest, ATranslationHandedOnAsAModuleReachesThePluginWhole) {
    const auto graph = DistortionGraph(424242);
    // A second handler is wrapped around the existing translation module and linked again to the
    // same Perlin. The three offsets have to arrive even though the module comes through the
    // untyped GetModule(); if only the common header were sent, the heights would no longer match
    // the direct evaluation.
    auto rewrapped = std::make_shared<ModuleHandler>(graph[1]->GetModule());
    ASSERT_TRUE(rewrapped->SetSourceModule(0, graph[0]->GetModule()));
    const std::vector<std::shared_ptr<ModuleHandler>> handed_on{graph[0], rewrapped};
    auto set = std::make_shared<Pavix::PXPoints>();
    set->points.emplace();
    for (int step = 0; step < 8; ++step) {
        set->points->push_back({0.0, 0.0, 40.0 * step, 0.0});
    }
    ASSERT_TRUE(LibNoisePlugin::GeneratePointsHeight(handed_on, set, 1.0f));
    for (const Point& point : *set->points) {
        const double direct = DistortionDirect(424242, point.x, point.y, point.z);
        EXPECT_EQ(point.height, static_cast<double>(static_cast<float>(direct))) << point.z;
    }
}

// --- GeneratePointsHeight
// -------------------------------------------------------------------------

std::vector<std::shared_ptr<ModuleHandler>> ConstGraph(double value) {
    // A graph of one module without inputs, whose value is the same at every point, so expected
    // heights can be worked out by hand.
    auto constant = ModuleHandler::Instantiate<Const>();
    constant->GetModule<Const>()->const_value = value;
    return {constant};
}

// A count of zero gives a list that is present but empty, which is a different case from passing a
// null set. Every point has the same coordinates, (1, 2, 3).
std::shared_ptr<Pavix::PXPoints> PointSet(std::size_t count, double height) {
    auto set = std::make_shared<Pavix::PXPoints>();
    set->points.emplace(count, Point{1.0, 2.0, 3.0, height});
    return set;
}

TEST_F(LibNoisePluginTest, HeightsAreScaledInFloatAndTheGeneratorIsRemoved) {
    const auto before = LibNoisePlugin::LiveGeneratorCount();
    auto set = PointSet(3, 0.0);
    // 0.25 and 2.0 are exact in float, so 0.25 * 2.0 = 0.5 can be compared without rounding error.
    ASSERT_TRUE(LibNoisePlugin::GeneratePointsHeight(ConstGraph(0.25), set, 2.0f));
    for (const Point& point : *set->points) {
        EXPECT_EQ(point.height, 0.5);
    }
    // The same set is used again, so this also shows that a new evaluation replaces the old
    // heights of 0.5. 0.1 has no exact binary form: rounded to float and widened back it differs
    // from the double 0.1, which the two checks below tell apart.
    ASSERT_TRUE(LibNoisePlugin::GeneratePointsHeight(ConstGraph(0.1), set, 1.0f));
    EXPECT_EQ(set->points->front().height, static_cast<double>(0.1f));
    EXPECT_NE(set->points->front().height, 0.1);
    EXPECT_EQ(LibNoisePlugin::LiveGeneratorCount(), before);

    auto empty = PointSet(0, 0.0);
    EXPECT_TRUE(LibNoisePlugin::GeneratePointsHeight(ConstGraph(0.25), empty, 2.0f));
}

TEST_F(LibNoisePluginTest, AFailedEvaluationLeavesHeightsUnscaledAndRemovesTheGenerator) {
    const auto before = LibNoisePlugin::LiveGeneratorCount();
    auto bad = ModuleHandler::Instantiate<Perlin>();
    bad->GetModule<Perlin>()->octaves = 31;  // libnoise refuses more than 30
    // The starting height reveals more than one kind of unwanted write: scaling by 2 would give
    // 1.4, and a pass through float alone would also move it away from the double 0.7.
    auto set = PointSet(2, 0.7);
    const std::vector<std::shared_ptr<ModuleHandler>> refused{bad};
    EXPECT_FALSE(LibNoisePlugin::GeneratePointsHeight(refused, set, 2.0f));
    EXPECT_EQ(set->points->front().height, 0.7);
    EXPECT_EQ(LibNoisePlugin::LiveGeneratorCount(), before);

    // A null handler reaches the plug-in as a null record and is refused.
    std::vector<std::shared_ptr<ModuleHandler>> with_null = ConstGraph(0.5);
    with_null.push_back(nullptr);
    EXPECT_FALSE(LibNoisePlugin::GeneratePointsHeight(with_null, set, 1.0f));

    // A bare header relabelled as a larger kind is sent zero-filled to full size,
    // never read past: the plug-in sees a Perlin of 0 octaves and refuses it.
    auto relabelled = std::make_shared<Module>();
    relabelled->module_type = ModuleType::PERLIN;
    const std::vector<std::shared_ptr<ModuleHandler>> relabelled_graph{
        std::make_shared<ModuleHandler>(relabelled)};
    EXPECT_FALSE(LibNoisePlugin::GeneratePointsHeight(relabelled_graph, set, 1.0f));

    // A missing point set is reported by an exception, unlike the refused graphs above, which are
    // answered false.
    EXPECT_THROW(LibNoisePlugin::GeneratePointsHeight(ConstGraph(0.5), nullptr, 1.0f),
                 vexaPLY::MissingObjectError);
}

// --- refused input
// ---------------------------------------------------------------------------------

TEST_F(LibNoisePluginTest, InvalidRecordSequencesAreAnsweredFalse) {
    const std::string alias = "refusals";
    const Perlin input;  // the one module every case may link to
    const LinkedModule to_input(0, input.header.id);
    struct Case {
        const char* name;
        // The call is wrapped in a function because it must run later, after the loop below has
        // rebuilt the generator. The lambdas capture alias, input and to_input by reference, so
        // those have to outlive the table.
        std::function<bool()> add;  // the refused AddModule
    };
    const Case cases[] = {
        {"unknown type",
         [&] {
             Module m;
             m.module_type = static_cast<ModuleType>(99);
             return LibNoisePlugin::AddModule(alias, &m, nullptr, 0, nullptr, 0);
         }},
        {"bare module of kind DEFAULT",
         [&] {
             Module m;
             return LibNoisePlugin::AddModule(alias, &m, nullptr, 0, nullptr, 0);
         }},
        {"header counts not the kind's",
         [&] {
             // The two links are themselves well formed, to slots 0 and 1 of a module the
             // generator holds, and they agree with the altered header. What remains wrong is that
             // an Abs takes one source.
             Abs m;
             m.header.source_module_count = 2;
             const LinkedModule links[] = {to_input, LinkedModule(1, input.header.id)};
             return LibNoisePlugin::AddModule(alias, &m, links, 2, nullptr, 0);
         }},
        {"input left unlinked",
         [&] {
             Abs m;
             return LibNoisePlugin::AddModule(alias, &m, nullptr, 0, nullptr, 0);
         }},
        {"link to an id it does not hold",
         [&] {
             Abs m;
             const LinkedModule link(0, 987654321);
             return LibNoisePlugin::AddModule(alias, &m, &link, 1, nullptr, 0);
         }},
        {"slot outside the inputs",
         [&] {
             // An Abs has one input, slot 0, so a link to slot 1 points past its inputs even
             // though the id is valid.
             Abs m;
             const LinkedModule link(1, input.header.id);
             return LibNoisePlugin::AddModule(alias, &m, &link, 1, nullptr, 0);
         }},
        {"one slot linked twice",
         [&] {
             // The number of links is right for an Add, yet both name slot 0, which leaves slot 1
             // without a module. Counting links alone would not notice.
             Add m;
             const LinkedModule links[] = {to_input, to_input};
             return LibNoisePlugin::AddModule(alias, &m, links, 2, nullptr, 0);
         }},
        {"a cycle through itself",
         [&] {
             // The module links to its own id, which the generator does not hold yet while the
             // module is being added.
             Abs m;
             const LinkedModule link(0, m.header.id);
             return LibNoisePlugin::AddModule(alias, &m, &link, 1, nullptr, 0);
         }},
        {"duplicate id",
         [&] { return LibNoisePlugin::AddModule(alias, &input, nullptr, 0, nullptr, 0); }},
        {"unknown alias",
         [&] {
             return LibNoisePlugin::AddModule("no such alias", &input, nullptr, 0, nullptr, 0);
         }},
        {"null array with a nonzero count",
         [&] {
             Abs m;
             return LibNoisePlugin::AddModule(alias, &m, nullptr, 1, nullptr, 0);
         }},
        {"negative count",
         [&] {
             // The pointer is valid here, so the count is the only thing to refuse.
             Abs m;
             return LibNoisePlugin::AddModule(alias, &m, &to_input, -1, nullptr, 0);
         }},
        {"null module",
         [&] { return LibNoisePlugin::AddModule(alias, nullptr, nullptr, 0, nullptr, 0); }},
        {"octaves above 30",
         [&] {
             Perlin m;
             m.octaves = 31;
             return LibNoisePlugin::AddModule(alias, &m, nullptr, 0, nullptr, 0);
         }},
        {"ridged octaves below 1",
         [&] {
             RidgedMulti m;
             m.octaves = 0;
             return LibNoisePlugin::AddModule(alias, &m, nullptr, 0, nullptr, 0);
         }},
        {"noise quality 3",
         [&] {
             Billow m;
             m.noise_quality = 3;
             return LibNoisePlugin::AddModule(alias, &m, nullptr, 0, nullptr, 0);
         }},
        {"turbulence roughness 0",
         [&] {
             Turbulence m;
             m.roughness = 0;
             return LibNoisePlugin::AddModule(alias, &m, &to_input, 1, nullptr, 0);
         }},
        {"clamp bounds reversed",
         [&] {
             // Only the lower bound is changed; 2.0 lies above the default upper bound, which puts
             // the pair in the wrong order.
             Clamp m;
             m.lower_bound = 2.0;
             return LibNoisePlugin::AddModule(alias, &m, &to_input, 1, nullptr, 0);
         }},
        {"curve inputs equal",
         [&] {
             Curve m;
             m.input_value_2 = m.input_value_1;
             return LibNoisePlugin::AddModule(alias, &m, &to_input, 1, nullptr, 0);
         }},
        {"not-a-number parameter",
         [&] {
             // NaN makes every ordered comparison false, so a check that only asks whether a value
             // is below or above a limit would not catch it.
             ScaleBias m;
             m.scale = std::numeric_limits<double>::quiet_NaN();
             return LibNoisePlugin::AddModule(alias, &m, &to_input, 1, nullptr, 0);
         }},
    };
    Point point{0.5, 0.5, 0.5, 0.0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case leaves its generator behind, so it is removed first. The input module
        // is then added and evaluated once before the case runs, which ties any later false answer
        // to the refused call and not to the setup.
        LibNoisePlugin::RemoveGenerator(alias);
        ASSERT_TRUE(LibNoisePlugin::AddGenerator(alias));
        ASSERT_TRUE(LibNoisePlugin::AddModule(alias, &input, nullptr, 0, nullptr, 0));
        ASSERT_TRUE(LibNoisePlugin::GeneratePoints(alias, &point, 1));
        EXPECT_FALSE(c.add());
        // A refused AddModule makes its generator answer false until ClearModules is called, after
        // which the same record, with the same id, is accepted again. The unknown-alias case is
        // left out because its call never named this generator, which therefore still works.
        if (std::string(c.name) != "unknown alias") {
            EXPECT_FALSE(LibNoisePlugin::GeneratePoints(alias, &point, 1))
                << "a generator missing a module yields no values";
            ASSERT_TRUE(LibNoisePlugin::ClearModules(alias));
            ASSERT_TRUE(LibNoisePlugin::AddModule(alias, &input, nullptr, 0, nullptr, 0));
            EXPECT_TRUE(LibNoisePlugin::GeneratePoints(alias, &point, 1))
                << "usable after clearing";
        }
    }
}

TEST_F(LibNoisePluginTest, GeneratePointsRefusesWhatItCannotEvaluate) {
    const std::string alias = "points";
    const Const constant;
    Point points[2] = {{0.0, 0.0, 0.0, 0.0}, {1.0, 1.0, 1.0, 0.0}};
    ASSERT_TRUE(LibNoisePlugin::AddGenerator(alias));
    EXPECT_FALSE(LibNoisePlugin::AddGenerator(alias)) << "alias taken";
    EXPECT_FALSE(LibNoisePlugin::GeneratePoints(alias, points, 2)) << "empty generator";
    ASSERT_TRUE(LibNoisePlugin::AddModule(alias, &constant, nullptr, 0, nullptr, 0));
    EXPECT_TRUE(LibNoisePlugin::GeneratePoints(alias, points, 2));
    // Zero points is a valid request once the generator has a module; the negative count and the
    // null array below are not.
    EXPECT_TRUE(LibNoisePlugin::GeneratePoints(alias, points, 0));
    EXPECT_FALSE(LibNoisePlugin::GeneratePoints(alias, points, -1));
    EXPECT_FALSE(LibNoisePlugin::GeneratePoints(alias, nullptr, 1));
    EXPECT_FALSE(LibNoisePlugin::GeneratePoints("unknown", points, 2));
    // The bad coordinate sits in the second point while the height check is on the first, so
    // writing points one by one until one fails would be caught.
    points[1].y = std::numeric_limits<double>::infinity();
    points[0].height = 0.7;
    EXPECT_FALSE(LibNoisePlugin::GeneratePoints(alias, points, 2));
    EXPECT_EQ(points[0].height, 0.7) << "nothing written when a coordinate is not finite";
    EXPECT_FALSE(LibNoisePlugin::ClearModules("unknown"));
    EXPECT_TRUE(LibNoisePlugin::RemoveGenerator(alias));
    EXPECT_FALSE(LibNoisePlugin::RemoveGenerator(alias));
    // The explicit length of 3 keeps the zero byte inside the string; built from the literal alone
    // it would end after the first letter. Such an alias raises an exception instead of a false
    // answer.
    EXPECT_THROW(LibNoisePlugin::AddGenerator(std::string("a\0b", 3)), platform::Error);
}

// Graphs whose values are not finite, or whose work is beyond the plug-in's
// bound, are answered false with no height written.
TEST_F(LibNoisePluginTest, NonFiniteValuesAndTooMuchWorkAreAnsweredFalse) {
    using Handlers = std::vector<std::shared_ptr<ModuleHandler>>;
    const auto constant = [](double value) {
        auto handler = ModuleHandler::Instantiate<Const>();
        handler->GetModule<Const>()->const_value = value;
        return handler;
    };
    const auto perlin = [](double frequency, std::int32_t octaves) {
        auto handler = ModuleHandler::Instantiate<Perlin>();
        handler->GetModule<Perlin>()->frequency = frequency;
        handler->GetModule<Perlin>()->octaves = octaves;
        return handler;
    };
    // `inputs`, then `made` with them linked to its source slots in order.
    const auto with_sources = [](Handlers inputs, std::shared_ptr<ModuleHandler> made) {
        // The inputs are taken by value, so the caller's list stays unchanged, and `made` is
        // appended last to keep every input ahead of the module that links to it.
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            EXPECT_TRUE(
                made->SetSourceModule(static_cast<std::int32_t>(i), inputs[i]->GetModule()));
        }
        inputs.push_back(std::move(made));
        return inputs;
    };
    // An Add of a module with itself, `levels` deep: twice the work at each level.
    const auto doubled = [](std::shared_ptr<ModuleHandler> base, int levels) {
        // Each Add names the previous module in both slots, and every reference is evaluated anew,
        // so ten levels make only 11 modules but reach the base 2^10 = 1024 times per point.
        Handlers graph{base};
        for (int level = 0; level < levels; ++level) {
            auto add = ModuleHandler::Instantiate<Add>();
            EXPECT_TRUE(add->SetSourceModule(0, graph.back()->GetModule()));
            EXPECT_TRUE(add->SetSourceModule(1, graph.back()->GetModule()));
            graph.push_back(add);
        }
        return graph;
    };
    // The constant 1e300 times this scale would be 1e600, beyond the range of a double, so the
    // value becomes infinite.
    auto scale_bias = ModuleHandler::Instantiate<ScaleBias>();
    scale_bias->GetModule<ScaleBias>()->scale = 1e300;
    auto cylinders = ModuleHandler::Instantiate<Cylinders>();
    cylinders->GetModule<Cylinders>()->frequency = 1e300;
    // Noise steps one call may take in all; a Perlin module takes one per octave.
    constexpr std::size_t kMaxSteps = std::size_t{1} << 24;
    // The last two rows lie just past the bound of 2^24 = 16777216 steps. 16777216 / 30 + 1 is
    // 559241 points, and at 30 steps each that makes 16777230. The shared Perlin costs 30 * 1024 =
    // 30720 steps per point, so 600 points need 18432000. The other rows use a single point and
    // fail on the value itself, as with -2.0 raised to 0.5.
    const struct {
        const char* name;
        Handlers graph;
        std::size_t points;
    } kCases[] = {
        {"Perlin of frequency 1e300 over 30 octaves", {perlin(1e300, 30)}, 1},
        {"Power of a negative base",
         with_sources({constant(-2.0), constant(0.5)}, ModuleHandler::Instantiate<Power>()), 1},
        {"ScaleBias past the largest double", with_sources({constant(1e300)}, scale_bias), 1},
        {"Cylinders of frequency 1e300", {cylinders}, 1},
        {"a 30-octave Perlin at more points than the bound allows",
         {perlin(1.0, 30)},
         kMaxSteps / 30 + 1},
        {"a shared 30-octave Perlin, 2^10 times per point, at 600 points",
         doubled(perlin(1.0, 30), 10), 600},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<Point> points(c.points, Point{0.5, -1.25, 1000.0, -9.0});
        EXPECT_FALSE(EvaluateRaw(c.graph, points));
        // Both ends of the array are checked, since an evaluation stopped partway could have
        // written the first heights and not the last.
        EXPECT_EQ(points.front().height, -9.0);
        EXPECT_EQ(points.back().height, -9.0);
    }
    // The bound is on points times work: as many points of a light graph, or a
    // heavy graph at fewer points, are evaluated.
    std::vector<Point> many(kMaxSteps / 30 + 1, Point{0.5, -1.25, 1000.0, -9.0});
    EXPECT_TRUE(EvaluateRaw({constant(0.25)}, many));
    EXPECT_EQ(many.back().height, 0.25);
    // The same heavy graph at 20 points takes 20 * 30720 = 614400 steps, well inside the bound.
    std::vector<Point> few(20, Point{0.5, -1.25, 1000.0, -9.0});
    EXPECT_TRUE(EvaluateRaw(doubled(perlin(1.0, 30), 10), few));
    EXPECT_TRUE(std::isfinite(few.back().height));
}

// Aliases of many lengths, added and removed in between, each keep their own graph;
// an alias added again, even one removed with its modules, starts out empty.
TEST_F(LibNoisePluginTest, EveryAliasKeepsItsOwnGeneratorThroughAddsAndRemovals) {
    constexpr int kAliases = 200;
    // The number at the end makes each alias unique and the letters vary its length: i = 0 gives
    // "a0", i = 43 gives "rrr43", and the longest have 44 characters.
    const auto alias = [](int i) {
        return std::string(1 + i % 41, 'a' + i % 26) + std::to_string(i);
    };
    // Each alias gets a different height, such as 0.007 for i = 7, so an evaluation that reached
    // another alias's generator would show in the value.
    const auto value = [](int i) { return i / 1000.0; };
    const auto evaluate = [&](int i, double& height) {
        Point point{0.5, 0.5, 0.5, -9.0};
        const bool ok = LibNoisePlugin::GeneratePoints(alias(i), &point, 1);
        height = point.height;
        return ok;
    };
    for (int i = 0; i < kAliases; ++i) {
        ASSERT_TRUE(LibNoisePlugin::AddGenerator(alias(i))) << alias(i);
        Const constant;
        constant.const_value = value(i);
        ASSERT_TRUE(LibNoisePlugin::AddModule(alias(i), &constant, nullptr, 0, nullptr, 0));
    }
    // Removes 0, 3, 6 and so on up to 198, which is 67 of the 200, so the remaining 133 have to be
    // found again after gaps have appeared between them.
    for (int i = 0; i < kAliases; i += 3) {
        ASSERT_TRUE(LibNoisePlugin::RemoveGenerator(alias(i))) << alias(i);
    }
    for (int i = 0; i < kAliases; ++i) {
        SCOPED_TRACE(alias(i));
        double height = 0.0;
        // For a removed alias, both evaluation and a second removal must fail before it is added
        // again; otherwise the empty generator checked below could be the old one. It is left in
        // place afterwards, so the final loop finds all 200 aliases present.
        if (i % 3 == 0) {
            EXPECT_FALSE(evaluate(i, height));
            EXPECT_FALSE(LibNoisePlugin::RemoveGenerator(alias(i)));
            ASSERT_TRUE(LibNoisePlugin::AddGenerator(alias(i)));
            EXPECT_FALSE(evaluate(i, height)) << "a generator added again is empty";
        } else {
            ASSERT_TRUE(evaluate(i, height));
            EXPECT_EQ(height, value(i));
        }
    }
    for (int i = 0; i < kAliases; ++i) {
        EXPECT_TRUE(LibNoisePlugin::RemoveGenerator(alias(i))) << alias(i);
    }
}

// --- concurrency
// ---------------------------------------------------------------------------------------

TEST_F(LibNoisePluginTest, ConcurrentEvaluationsAndTableChangesKeepTheirOwnGenerators) {
    constexpr int kThreads = 6;
    constexpr int kRounds = 60;
    const auto before = LibNoisePlugin::LiveGeneratorCount();
    // Counts the six evaluating threads and the one that changes the table, so all of them start
    // together. The number must equal the threads that call arrive_and_wait: if it were larger,
    // they would wait forever.
    std::latch start(kThreads + 1);
    // Each thread writes only its own element, so no lock is needed, and the main thread reads the
    // counts after joining them all.
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop variable changes while the thread runs. The rest
        // is captured by reference and stays alive until the joins below.
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round) {
                // No two threads share a seed, because there are fewer than 1000 rounds: thread 2
                // in round 5 uses 2005. A height that came from another thread's graph would
                // therefore differ from the expected one.
                const int seed = t * 1000 + round;
                const auto graph = DistortionGraph(seed);  // ids drawn on many threads
                auto set = PointSet(1, 0.0);
                (*set->points)[0].z = round * 3.0;
                const bool ok = LibNoisePlugin::GeneratePointsHeight(graph, set, 1.0f);
                // The cast narrows the direct result to float, and storing it in a double widens
                // it again, which is the form GeneratePointsHeight leaves in the set. The
                // coordinates 1.0 and 2.0 repeat those that PointSet fills in.
                const double expected =
                    static_cast<float>(DistortionDirect(seed, 1.0, 2.0, round * 3.0));
                mismatches[t] += (!ok || (*set->points)[0].height != expected) ? 1 : 0;
            }
        });
    }
    // Seven aliases are added, cleared and removed over and over while the other threads evaluate.
    // The answers are not checked here; the heights and the final generator count show whether
    // this disturbed anyone.
    threads.emplace_back([&] {
        start.arrive_and_wait();
        for (int round = 0; round < 300; ++round) {
            const std::string alias = "churn-" + std::to_string(round % 7);
            LibNoisePlugin::AddGenerator(alias);
            LibNoisePlugin::ClearModules(alias);
            LibNoisePlugin::RemoveGenerator(alias);
        }
    });
    for (auto& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
    }
    EXPECT_EQ(LibNoisePlugin::LiveGeneratorCount(), before);
}

// A thread's generator removed and added again by another thread between two of
// the first thread's calls: the first thread then reaches the new, empty one.
TEST_F(LibNoisePluginTest, AnAliasReplacedByAnotherThreadIsSeenReplaced) {
    const std::string alias = "replaced";
    Const constant;
    constant.const_value = 0.25;
    Point point{0.0, 0.0, 0.0, -1.0};
    ASSERT_TRUE(LibNoisePlugin::AddGenerator(alias));
    ASSERT_TRUE(LibNoisePlugin::AddModule(alias, &constant, nullptr, 0, nullptr, 0));
    ASSERT_TRUE(LibNoisePlugin::GeneratePoints(alias, &point, 1));
    EXPECT_EQ(point.height, 0.25);
    // Joining at once fixes the order: the replacement is complete before this thread's next call.
    // A lookup remembered from the earlier calls would still lead to the old generator and its
    // 0.25.
    std::thread([&] {
        EXPECT_TRUE(LibNoisePlugin::RemoveGenerator(alias));
        EXPECT_TRUE(LibNoisePlugin::AddGenerator(alias));
    }).join();
    EXPECT_FALSE(LibNoisePlugin::GeneratePoints(alias, &point, 1)) << "the new one is empty";
    // The same record, with its id unchanged, is sent again; the new generator has never held that
    // id, so it is no duplicate. The new value of 0.5 shows which generator answered.
    constant.const_value = 0.5;
    ASSERT_TRUE(LibNoisePlugin::AddModule(alias, &constant, nullptr, 0, nullptr, 0));
    ASSERT_TRUE(LibNoisePlugin::GeneratePoints(alias, &point, 1));
    EXPECT_EQ(point.height, 0.5);
    // This time the alias is removed and not added again, so calls from the first thread must find
    // nothing rather than a generator they used before.
    std::thread([&] { EXPECT_TRUE(LibNoisePlugin::RemoveGenerator(alias)); }).join();
    EXPECT_FALSE(LibNoisePlugin::ClearModules(alias));
    EXPECT_FALSE(LibNoisePlugin::RemoveGenerator(alias));
}

}  // namespace
