#include "plugins/mersenne_twister/mt19937_64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

using mersenne_twister::Mt19937_64;

TEST(Mt19937_64, TenThousandthOutputOfTheDefaultSeedIsThePublishedValue) {
    Mt19937_64 engine;
    std::uint64_t value = 0;
    for (int i = 0; i < 10000; ++i) {
        value = engine.Next();
    }
    EXPECT_EQ(value, 9981545732273789042u);
}

TEST(Mt19937_64, MatchesTheStandardEngineForFullWidthSeeds) {
    // Seeds with high bits set show that all 64 bits reach the state; 1000
    // outputs cross three twists of the 312-word state.
    for (const std::uint64_t seed :
         {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{5489}, 0x8000000000000000u,
          0xFFFFFFFFFFFFFFFFu, 0x0123456789ABCDEFu}) {
        Mt19937_64 engine(seed);
        std::mt19937_64 reference(seed);
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(engine.Next(), reference()) << "seed " << seed << ", output " << i;
        }
        engine.Seed(seed);
        reference.seed(seed);
        EXPECT_EQ(engine.Next(), reference()) << "after reseeding with " << seed;
    }
}

}  // namespace
