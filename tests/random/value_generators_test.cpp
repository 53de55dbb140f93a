// The value generators, the seed generator and the seed chain they make.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/errors.h"
#include "framework/parameters/float.h"
#include "framework/parameters/procedural_float.h"
#include "framework/parameters/procedural_integer.h"
#include "framework/parameters/procedural_ulong.h"
#include "framework/parameters/seed.h"
#include "framework/vp_object.h"
#include "platform/base/log.h"
#include "random/draw_conversion.h"
#include "random/mersenne_twister_plugin.h"
#include "random/procedural_float_generator.h"
#include "random/procedural_integer_generator.h"
#include "random/procedural_ulong_generator.h"
#include "random/seed_generator.h"

namespace {

using Pavix::PRNGenerator;
using PRNG::MersenneTwisterPlugin;
using vexaPLY::Create;

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double INFINITE = std::numeric_limits<double>::infinity();
constexpr std::uint64_t ULONG_MAX_VALUE = std::numeric_limits<std::uint64_t>::max();

// [conversions and clamp]

TEST(DrawConversion, IntegerTruncatesTowardZeroAndSaturates) {
    // The limits apply after truncation: 2147483647.9 and -2147483648.9 still fit once the
    // fraction is gone, while 2147483648.0 and -2147483649.0 saturate. The lowest value is written
    // as a subtraction because 2147483648 does not fit an int literal. NaN gives 0.
    const struct {
        double draw;
        std::int32_t value;
    } cases[] = {
        {12.9, 12},
        {-12.9, -12},
        {-0.5, 0},
        {2147483647.9, 2147483647},
        {2147483648.0, 2147483647},
        {1e300, 2147483647},
        {INFINITE, 2147483647},
        {-2147483648.9, -2147483647 - 1},
        {-2147483649.0, -2147483647 - 1},
        {-INFINITE, -2147483647 - 1},
        {NOT_A_NUMBER, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pavix::DrawToInteger(c.draw), c.value) << "draw " << c.draw;
    }
}

TEST(DrawConversion, UlongTruncatesSaturatesAndMarksNegativeDraws) {
    // An empty optional marks a draw below zero, even -0.5, which would truncate to 0. Negative
    // zero is not below zero and NaN compares false with everything, so both give 0. The case 2^63
    // would not fit a conversion that went through a signed 64-bit integer. Doubles just below
    // 2^64 are 2048 apart, hence the ending F800.
    const struct {
        double draw;
        std::optional<std::uint64_t> value;
    } cases[] = {
        {0.0, 0u},
        {-0.0, 0u},
        {12.9, 12u},
        {0x1.0p63, 0x8000000000000000u},
        {0x1.fffffffffffffp63, 0xFFFFFFFFFFFFF800u},  // the largest double below 2^64
        {0x1.0p64, ULONG_MAX_VALUE},
        {1e300, ULONG_MAX_VALUE},
        {INFINITE, ULONG_MAX_VALUE},
        {-0.5, std::nullopt},
        {-1e300, std::nullopt},
        {-INFINITE, std::nullopt},
        {NOT_A_NUMBER, 0u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pavix::DrawToUlong(c.draw), c.value) << "draw " << c.draw;
    }
}

TEST(DrawConversion, FloatRoundsToNearestAsIeeeDoes) {
    constexpr float LARGEST = std::numeric_limits<float>::max();
    // Neighbouring floats near the largest one are 2^104 apart. Adding 2^102 stays under half a
    // step and rounds back to the largest float; adding 2^103 is exactly half, and the tie goes to
    // even, which is infinity.
    const struct {
        double draw;
        float value;
    } cases[] = {
        {0.1, 0.1f},
        {1.0 + 0x1.0p-24, 1.0f},               // a tie goes to even
        {1.0 + 0x1.8p-24, 1.0f + 0x1.0p-23f},  // above the tie rounds up
        {static_cast<double>(LARGEST) + 0x1.0p102, LARGEST},
        {static_cast<double>(LARGEST) + 0x1.0p103, std::numeric_limits<float>::infinity()},
        {-1e39, -std::numeric_limits<float>::infinity()},
        {-static_cast<double>(LARGEST), -LARGEST},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pavix::DrawToFloat(c.draw), c.value) << "draw " << c.draw;
    }
    // Kept out of the table because the equality check there cannot succeed for NaN.
    EXPECT_TRUE(std::isnan(Pavix::DrawToFloat(NOT_A_NUMBER)));
}

TEST(DrawConversion, ClampTestsTheMinimumFirst) {
    // With bounds 10 and 1 the order of the tests shows: 3 is below the minimum and becomes 10 at
    // once, without being compared with the maximum. 10 is not below the minimum, so the second
    // test brings it down to 1. Testing the maximum first would turn 20 into 1 as well, but would
    // also leave other results open to change.
    const struct {
        int value, min, max, result;
    } cases[] = {
        {5, 0, 10, 5},
        {-1, 0, 10, 0},
        {11, 0, 10, 10},
        {0, 0, 10, 0},
        {10, 0, 10, 10},
        // with the minimum above the maximum
        {3, 10, 1, 10},
        {10, 10, 1, 1},
        {20, 10, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pavix::ClampToBounds(c.value, c.min, c.max), c.result)
            << c.value << " in [" << c.min << ", " << c.max << "]";
    }
}

// [value generators]

// A plug-in generator of the test's own, seeded like the tools, gives the raw draws.
class ValueGeneratorTest : public ::testing::Test {
protected:
    static constexpr const char* REFERENCE = "reference";
    void SetUp() override {
        // The store is shared by the whole process, so it starts empty here; the tools a test
        // creates then add their own generators beside the reference.
        MersenneTwisterPlugin::RemoveAllGenerators();
        ASSERT_TRUE(MersenneTwisterPlugin::AddGenerator(REFERENCE));
    }
    void TearDown() override { MersenneTwisterPlugin::RemoveAllGenerators(); }

    // Returns the first normal draw after seeding. Reseeding on each call makes the result depend
    // on the arguments alone, which matches a value generator that reseeds itself from its
    // parameter before drawing.
    static double RawNormal(std::uint64_t seed, double mean, double deviation) {
        MersenneTwisterPlugin::SetSeed(REFERENCE, seed);
        return MersenneTwisterPlugin::Normal(REFERENCE, mean, deviation);
    }
    static double RawUniform(std::uint64_t seed, double min, double max) {
        MersenneTwisterPlugin::SetSeed(REFERENCE, seed);
        return MersenneTwisterPlugin::Uniform(REFERENCE, min, max);
    }
};

template <typename Kind>
std::shared_ptr<Kind> Procedural(PRNGenerator::Distribution distribution, std::uint64_t seed) {
    // Sets just the distribution and the seed. Bounds, mean and deviation keep their initial
    // values until the test sets them.
    auto parameter = Create<Kind>(std::string("value"));
    parameter->SetDistribution(distribution);
    parameter->SetSeed(seed);
    return parameter;
}

TEST_F(ValueGeneratorTest, SameSeedSameValueForEveryDistribution) {
    const auto generator = Create<Pavix::ProceduralFloatGenerator>();
    for (const auto distribution :
         {PRNGenerator::UNIFORM, PRNGenerator::NORMAL, PRNGenerator::EXPONENCIAL}) {
        SCOPED_TRACE(distribution);
        const auto parameter = Procedural<Pavix::ProceduralFloat>(distribution, 1234);
        // Bounds this wide make it very unlikely that two seeds are both clamped to the same
        // limit, which would defeat the inequality check at the end.
        parameter->SetMinValue(-50);
        parameter->SetMaxValue(50);
        parameter->SetMeanValue(2);
        parameter->SetDeviationValue(10);
        generator->Generate(parameter);
        const float first = parameter->current_value;
        generator->Uniform(0, 1);  // earlier draws must not matter
        generator->Generate(parameter);
        EXPECT_EQ(parameter->current_value, first);
        // Generating writes the current value and leaves the default alone.
        EXPECT_EQ(parameter->default_value, 0.0f);
        parameter->SetSeed(1235);
        generator->Generate(parameter);
        EXPECT_NE(parameter->current_value, first);
    }
}

TEST_F(ValueGeneratorTest, NoneKeepsTheValueButReseedsTheTool) {
    const auto generator = Create<Pavix::ProceduralFloatGenerator>();
    const auto parameter = Procedural<Pavix::ProceduralFloat>(PRNGenerator::NONE, 42);
    parameter->SetValue(6.5f);
    // Seed 1 is a decoy. Generate must replace it with the parameter's 42 even though nothing is
    // drawn for NONE, so the tool's next draw is the first one of seed 42.
    generator->SetSeed(1);
    generator->Generate(parameter);
    EXPECT_EQ(parameter->current_value, 6.5f);
    EXPECT_EQ(generator->Uniform(0, 1), RawUniform(42, 0, 1));

    // A distribution number that has no draw of its own must also leave the value as it was.
    const auto other =
        Procedural<Pavix::ProceduralFloat>(static_cast<PRNGenerator::Distribution>(17), 43);
    other->SetValue(-1.5f);
    generator->Generate(other);
    EXPECT_EQ(other->current_value, -1.5f);
}

TEST_F(ValueGeneratorTest, NormalFloatStaysInsideItsBounds) {
    const auto generator = Create<Pavix::ProceduralFloatGenerator>();
    const auto parameter = Procedural<Pavix::ProceduralFloat>(PRNGenerator::NORMAL, 0);
    parameter->SetMeanValue(0.5f);
    parameter->SetDeviationValue(0.2f);
    // The bounds lie one deviation either side of the mean, so roughly a third of the 500 draws
    // fall outside and both the clamped and the unclamped path are taken.
    parameter->SetMinValue(0.3f);
    parameter->SetMaxValue(0.7f);
    int clamped = 0;
    for (std::uint64_t seed = 0; seed < 500; ++seed) {
        parameter->SetSeed(seed);
        generator->Generate(parameter);
        ASSERT_GE(parameter->current_value, 0.3f);
        ASSERT_LE(parameter->current_value, 0.7f);
        // The float constants matter: 0.2f widened to double differs from 0.2, and the reference
        // must draw with the same number the parameter holds.
        const float unclamped = Pavix::DrawToFloat(RawNormal(seed, 0.5f, 0.2f));
        if (unclamped < 0.3f || unclamped > 0.7f) {
            ++clamped;
        } else {
            ASSERT_EQ(parameter->current_value, unclamped);
        }
    }
    // Without this check the test could pass with no draw ever reaching a bound.
    EXPECT_GT(clamped, 0);
}

TEST_F(ValueGeneratorTest, IntegerGetsTheTruncatedDraw) {
    const auto generator = Create<Pavix::ProceduralIntegerGenerator>();
    const auto parameter = Procedural<Pavix::ProceduralInteger>(PRNGenerator::UNIFORM, 0);
    parameter->SetMinValue(0);
    // The largest 32-bit integer is exact as a double, so the reference can use the same upper
    // bound, and the truncated draws need no clamping.
    parameter->SetMaxValue(2147483647);
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        parameter->SetSeed(seed);
        generator->Generate(parameter);
        EXPECT_EQ(parameter->current_value,
                  static_cast<std::int32_t>(std::trunc(RawUniform(seed, 0, 2147483647.0))));
    }

    // A deviation of 0 is replaced, with the warning.
    platform::CapturedLog log;
    parameter->SetDistribution(PRNGenerator::NORMAL);
    parameter->SetMinValue(-10);
    parameter->SetMaxValue(10);
    parameter->SetMeanValue(0);
    // The tool swaps 0 for 0.0000001, so the reference is given that deviation directly. It calls
    // the plug-in rather than the tool and so adds no warning of the tool's to the count.
    parameter->SetDeviationValue(0);
    parameter->SetSeed(8);
    generator->Generate(parameter);
    EXPECT_EQ(parameter->current_value,
              static_cast<std::int32_t>(std::trunc(RawNormal(8, 0, 0.0000001))));
    EXPECT_EQ(log.Count(platform::LogLevel::WARNING,
                        "Pavix.PRNGenerator.Normal(): Invalid deviation value. Using "
                        "deviation=0.0000001."),
              1u);
}

TEST_F(ValueGeneratorTest, UlongKeepsAllBitsAndNegativeDrawsGiveTheMinimum) {
    const auto generator = Create<Pavix::ProceduralUlongGenerator>();
    const auto parameter = Procedural<Pavix::ProceduralUlong>(PRNGenerator::NORMAL, 3);
    // 2^40 + 1 needs more than 32 bits and is not exact as a float, but it is exact as a double.
    const std::uint64_t mean = (std::uint64_t{1} << 40) + 1;
    parameter->SetMeanValue(mean);
    parameter->SetDeviationValue(1000);
    parameter->SetMinValue(0);
    parameter->SetMaxValue(std::uint64_t{1} << 41);
    generator->Generate(parameter);
    const double draw = RawNormal(3, static_cast<double>(mean), 1000);
    EXPECT_EQ(parameter->current_value, static_cast<std::uint64_t>(draw));
    // With a deviation of 1000 the value stays close to 2^40. A value cut to 32 bits would be
    // below 2^32 and fail here.
    EXPECT_GT(parameter->current_value, std::uint64_t{1} << 39);

    // Mean 0, a large deviation: about half the draws are negative.
    parameter->SetMeanValue(0);
    parameter->SetDeviationValue(std::uint64_t{1} << 50);
    // The maximum is still 2^41. A negative draw that wrapped round to a huge unsigned number
    // would therefore end at 2^41, not at 77.
    parameter->SetMinValue(77);
    int negative = 0;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        parameter->SetSeed(seed);
        generator->Generate(parameter);
        if (RawNormal(seed, 0, 0x1.0p50) < 0) {
            ++negative;
            EXPECT_EQ(parameter->current_value, 77u) << "seed " << seed;
        }
    }
    // Makes sure that the check inside the loop ran at least once.
    EXPECT_GT(negative, 0);

    // Exponential draws are clamped too; a Seed is a ProceduralUlong.
    const auto seed = Procedural<Pavix::Seed>(PRNGenerator::EXPONENCIAL, 5);
    // With a mean of 1000 about 98 draws in 100 exceed 20, so the upper bound is what usually
    // decides the value.
    seed->SetMeanValue(1000);
    seed->SetMinValue(10);
    seed->SetMaxValue(20);
    generator->Generate(seed);
    EXPECT_GE(seed->current_value, 10u);
    EXPECT_LE(seed->current_value, 20u);
}

TEST_F(ValueGeneratorTest, WrongOrMissingResourcesFailAndChangeNothing) {
    const auto float_generator = Create<Pavix::ProceduralFloatGenerator>();
    const auto plain = Create<Pavix::Float>(std::string("plain"));
    plain->SetValue(4);
    // A plain Float lacks the procedural part the generator needs. The cast has to fail before
    // anything is written, so the value stays 4.
    EXPECT_THROW(float_generator->Generate(plain), vexaPLY::InvalidCastError);
    EXPECT_EQ(plain->current_value, 4.0f);
    EXPECT_THROW(float_generator->Generate(nullptr), vexaPLY::MissingObjectError);

    const auto integer = Procedural<Pavix::ProceduralInteger>(PRNGenerator::UNIFORM, 1);
    integer->SetValue(-9);
    // A try block is used instead of EXPECT_THROW because the message is examined too: it must
    // name both the type received and the type wanted. FAIL covers the case where nothing is
    // thrown.
    try {
        Create<Pavix::ProceduralUlongGenerator>()->Generate(integer);
        FAIL() << "a ProceduralInteger was taken for a ProceduralUlong";
    } catch (const vexaPLY::InvalidCastError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("Pavix.ProceduralInteger"), std::string::npos) << message;
        EXPECT_NE(message.find("Pavix.ProceduralUlong"), std::string::npos) << message;
    }
    EXPECT_EQ(integer->current_value, -9);
}

// [seed generator and the seed chain]

TEST_F(ValueGeneratorTest, SeedGeneratorHandsOutItsSeries) {
    const auto generator = Create<Pavix::SeedGenerator>();
    generator->SetSeed(2024);
    const auto first = generator->Generate();
    const auto second = generator->Generate();

    // Seeded once and then drawn from twice, because the generator does not reseed between calls:
    // the second seed is the second draw of the same series. The draws run up to 2^64, so they
    // cover the full unsigned range.
    MersenneTwisterPlugin::SetSeed(REFERENCE, 2024);
    EXPECT_EQ(first->current_value,
              static_cast<std::uint64_t>(MersenneTwisterPlugin::Uniform(REFERENCE, 0, 0x1.0p64)));
    EXPECT_EQ(second->current_value,
              static_cast<std::uint64_t>(MersenneTwisterPlugin::Uniform(REFERENCE, 0, 0x1.0p64)));
    EXPECT_NE(first->current_value, second->current_value);

    // Seeding again restarts the series from its first value.
    generator->SetSeed(2024);
    EXPECT_EQ(generator->Generate()->current_value, first->current_value);
    EXPECT_EQ(generator->Generate()->current_value, second->current_value);

    EXPECT_EQ(first->GetName(), "seed");
    // Here the default takes the drawn number as well, unlike a parameter filled in by a value
    // generator.
    EXPECT_EQ(first->default_value, first->current_value);
    EXPECT_EQ(first->min_value, 0u);
    EXPECT_EQ(first->max_value, ULONG_MAX_VALUE);
    EXPECT_EQ(first->mean_value, 0u);
    EXPECT_EQ(first->deviation_value, 0u);
    EXPECT_EQ(first->distribution, PRNGenerator::UNIFORM);
    // The drawn number is stored as the value; the seed the object would itself be drawn with
    // stays 0.
    EXPECT_EQ(first->GetSeed(), 0u);
    EXPECT_NE(first->GetID(), second->GetID());
}

// One root seed gives sub-seeds, which give the values: the same root always
// gives the same values, whatever tools are used and whatever ran before.
std::vector<double> RunSeedChain(std::uint64_t root) {
    const auto seeds = Create<Pavix::SeedGenerator>();
    const auto floats = Create<Pavix::ProceduralFloatGenerator>();
    const auto integers = Create<Pavix::ProceduralIntegerGenerator>();
    seeds->SetSeed(root);
    // Seed 0 is only a placeholder here and in the two parameters below; the sub-seeds replace it
    // before anything is generated.
    const auto angle = Procedural<Pavix::ProceduralFloat>(PRNGenerator::NORMAL, 0);
    angle->SetMinValue(-30);
    angle->SetMaxValue(30);
    angle->SetDeviationValue(12);
    const auto count = Procedural<Pavix::ProceduralInteger>(PRNGenerator::UNIFORM, 0);
    count->SetMinValue(1);
    count->SetMaxValue(9);
    const auto spread = Procedural<Pavix::ProceduralFloat>(PRNGenerator::EXPONENCIAL, 0);
    spread->SetMinValue(0);
    spread->SetMaxValue(100);
    spread->SetMeanValue(4);
    // The order of these three calls decides which sub-seed each parameter gets. Swapping two of
    // them changes the values for the same root.
    angle->SetSeed(seeds->Generate()->current_value);
    count->SetSeed(seeds->Generate()->current_value);
    spread->SetSeed(seeds->Generate()->current_value);
    // One float tool can serve both angle and spread, since each Generate call starts afresh from
    // the parameter's own seed.
    floats->Generate(angle);
    integers->Generate(count);
    floats->Generate(spread);
    // A double holds 32-bit integers and floats exactly, so comparing the returned vectors loses
    // nothing.
    return {angle->current_value, static_cast<double>(count->current_value), spread->current_value};
}

TEST_F(ValueGeneratorTest, TheSeedChainIsAFunctionOfTheRootSeed) {
    const std::vector<double> first = RunSeedChain(0xC0FFEE);
    EXPECT_EQ(RunSeedChain(0xC0FFEE), first);
    // The roots differ by one. The vectors count as different as soon as one of the three values
    // differs.
    EXPECT_NE(RunSeedChain(0xC0FFEF), first);
}

}  // namespace
