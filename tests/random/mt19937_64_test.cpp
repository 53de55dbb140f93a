#include "plugins/mersenne_twister/mt19937_64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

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

TEST(Mt19937_64, StartingThroughTheMemoGivesTheStreamOfPlainSeeding) {
    // A first start, a start from kept words, a full-width seed, enough other seeds
    // to push 7 out, 7 again after that, and a start from the newest kept words.
    using mersenne_twister::TwistedSeeds;
    struct Start {
        std::uint64_t seed;
        bool kept_before;
    };
    std::vector<Start> starts{{7, false}, {7, true}, {0xFFFFFFFFFFFFFFFFu, false}};
    for (std::uint64_t i = 0; i < TwistedSeeds::ENTRIES; ++i) {
        starts.push_back({100 + i, false});
    }
    starts.push_back({7, false});
    starts.push_back({100 + TwistedSeeds::ENTRIES - 1, true});

    TwistedSeeds memo;
    Mt19937_64 engine(Mt19937_64::DeferredSeed{});
    for (const Start& start : starts) {
        EXPECT_EQ(memo.Find(start.seed) != nullptr, start.kept_before) << "seed " << start.seed;
        engine.SeedTwisted(start.seed, memo);
        Mt19937_64 reference(start.seed);
        // 400 outputs run past the kept words into a twist of the engine's own.
        for (int i = 0; i < 400; ++i) {
            ASSERT_EQ(engine.Next(), reference.Next()) << "seed " << start.seed << ", output " << i;
        }
    }
}

TEST(Mt19937_64, AStreamStartedFromKeptWordsOutlivesTheirEntry) {
    // Two engines start from the kept words of one seed; the memo then replaces
    // that entry, and one engine moves on to its own twist while the other still
    // reads the shared words.
    using mersenne_twister::TwistedSeeds;
    TwistedSeeds memo;
    Mt19937_64 first(Mt19937_64::DeferredSeed{});
    Mt19937_64 second(Mt19937_64::DeferredSeed{});
    Mt19937_64 other(Mt19937_64::DeferredSeed{});
    first.SeedTwisted(42, memo);
    second.SeedTwisted(42, memo);
    for (std::uint64_t i = 0; i < TwistedSeeds::ENTRIES; ++i) {
        other.SeedTwisted(1000 + i, memo);
    }
    ASSERT_EQ(memo.Find(42), nullptr);
    std::mt19937_64 reference_first(42);
    std::mt19937_64 reference_second(42);
    for (int i = 0; i < 700; ++i) {
        ASSERT_EQ(first.Next(), reference_first()) << "output " << i;
        if (i % 2 == 0) {
            ASSERT_EQ(second.Next(), reference_second()) << "output " << i / 2;
        }
    }
}

}  // namespace
