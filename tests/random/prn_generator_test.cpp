/*
 * Checks a PRNGenerator tool against the plug-in's static store of generators, which are addressed
 * by alias. A tool registers a generator under the text of its identity, while the fixture keeps a
 * second one named "reference". Both are seeded alike and asked for the same draw, so equal
 * doubles show which arguments the tool passed on. The store outlives a single test, so the
 * fixture empties it before and after.
 */
#include "random/prn_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "framework/vp_object.h"
#include "platform/base/log.h"
#include "random/mersenne_twister_plugin.h"

namespace {

using platform::CapturedLog;
using platform::LogLevel;
using PRNG::MersenneTwisterPlugin;

constexpr const char* DEVIATION_WARNING =
    "Pavix.PRNGenerator.Normal(): Invalid deviation value. Using deviation=0.0000001.";
constexpr const char* MEAN_WARNING =
    "Pavix.PRNGenerator.Exponencial(): Invalid mean value. Using mean=0.0000001.";

// The smallest concrete tool: PRNGenerator leaves Generate to its subclasses.
class DrawingTool : public Pavix::PRNGenerator {
public:
    using PRNGenerator::PRNGenerator;
    void Generate(const std::shared_ptr<vexaPLY::vPResource>&) override {}
};

// A plug-in generator of the test's own, beside the tools, to compare draws with.
class PRNGeneratorTest : public ::testing::Test {
protected:
    static constexpr const char* REFERENCE = "reference";
    void SetUp() override {
        // A generator left by an earlier test would upset the live counts, and a left-over
        // "reference" would make the next line fail.
        MersenneTwisterPlugin::RemoveAllGenerators();
        ASSERT_TRUE(MersenneTwisterPlugin::AddGenerator(REFERENCE));
    }
    void TearDown() override { MersenneTwisterPlugin::RemoveAllGenerators(); }
};

TEST_F(PRNGeneratorTest, TheAliasIsTheIdentitysTextForTheWholeLife) {
    auto tool = vexaPLY::Create<DrawingTool>();
    const std::string alias = tool->GetID().ToString();
    // Setup registered exactly that alias.
    EXPECT_FALSE(MersenneTwisterPlugin::AddGenerator(alias));
    // The reference and the tool's own generator; the refused duplicate added nothing.
    EXPECT_EQ(MersenneTwisterPlugin::LiveGeneratorCount(), 2);

    // Seeding and drawing reach it.
    tool->SetSeed(77);
    const double drawn = tool->Uniform(0, 1);
    // Reseeding through the alias restarts the series, so the next draw must repeat the one the
    // tool made.
    MersenneTwisterPlugin::SetSeed(alias, 77);
    EXPECT_EQ(MersenneTwisterPlugin::Uniform(alias, 0, 1), drawn);

    // Terminate removes it; a second run and the end of life are harmless.
    tool->Terminate();
    EXPECT_TRUE(std::isnan(MersenneTwisterPlugin::Uniform(alias, 0, 1)));
    tool->Terminate();
    // Puts the alias back by hand so that the removal at the end of the tool's life can be seen:
    // after reset() there is nothing left under it to remove.
    EXPECT_TRUE(MersenneTwisterPlugin::AddGenerator(alias));
    tool.reset();
    EXPECT_FALSE(MersenneTwisterPlugin::RemoveGenerator(alias));
    EXPECT_EQ(MersenneTwisterPlugin::LiveGeneratorCount(), 1);
}

TEST_F(PRNGeneratorTest, ToolsHaveTheirOwnGenerators) {
    const auto first = vexaPLY::Create<DrawingTool>();
    const auto second = vexaPLY::Create<DrawingTool>();
    EXPECT_NE(first->GetID().ToString(), second->GetID().ToString());
    first->SetSeed(5);
    second->SetSeed(5);
    const double from_first = first->Uniform(0, 100);
    second->SetSeed(6);  // reseeding the second leaves the first's series alone
    first->SetSeed(5);
    EXPECT_EQ(first->Uniform(0, 100), from_first);
}

TEST_F(PRNGeneratorTest, UnusableSpreadsAreReplacedWithAWarningEachTime) {
    const auto tool = vexaPLY::Create<DrawingTool>();
    struct Case {
        const char* call;
        double argument;
        bool warns;
    };
    // Zero and negative spreads are replaced. NaN is not, and reaches the plug-in as it is without
    // a warning.
    const Case cases[] = {
        {"Normal", 0.0, true},
        {"Normal", -1.0, true},
        {"Normal", 1.0, false},
        {"Normal", std::numeric_limits<double>::quiet_NaN(), false},
        {"Exponencial", 0.0, true},
        {"Exponencial", -3.0, true},
        {"Exponencial", 2.0, false},
        {"Exponencial", std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + "(" + std::to_string(c.argument) + ")");
        const bool normal = std::string(c.call) == "Normal";
        const double used = c.warns ? 0.0000001 : c.argument;
        CapturedLog log;
        tool->SetSeed(99);
        MersenneTwisterPlugin::SetSeed(REFERENCE, 99);
        const double drawn = normal ? tool->Normal(3, c.argument) : tool->Exponencial(c.argument);
        const double expected = normal ? MersenneTwisterPlugin::Normal(REFERENCE, 3, used)
                                       : MersenneTwisterPlugin::Exponencial(REFERENCE, used);
        // NaN never equals itself, so EXPECT_EQ would fail even when both sides are NaN.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(drawn));
        } else {
            EXPECT_EQ(drawn, expected);
        }
        const std::size_t warned =
            log.Count(LogLevel::WARNING, normal ? DEVIATION_WARNING : MEAN_WARNING);
        EXPECT_EQ(warned, c.warns ? 1u : 0u);
        // The expected warning must also be the only entry, so a case without one leaves the log
        // empty.
        EXPECT_EQ(log.Entries().size(), warned);
    }
}

TEST_F(PRNGeneratorTest, UniformPassesItsBoundsUnchecked) {
    const auto tool = vexaPLY::Create<DrawingTool>();
    CapturedLog log;
    tool->SetSeed(3);
    MersenneTwisterPlugin::SetSeed(REFERENCE, 3);
    // The minimum 5 lies above the maximum 1, yet the tool neither swaps the bounds nor logs
    // anything.
    EXPECT_EQ(tool->Uniform(5, 1), MersenneTwisterPlugin::Uniform(REFERENCE, 5, 1));
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
