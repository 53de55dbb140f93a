// The random plug-in reached the way the system reaches it: through the binding
// and the dynamic loader, from this test program's own directory.
#include "random/mersenne_twister_plugin.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <latch>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/dynamic_library.h"
#include "platform/base/errors.h"

namespace {

using PRNG::MersenneTwisterPlugin;

// The unit the plug-in maps linearly: the top 53 bits of an output times 2^-53.
double Unit(std::mt19937_64& engine) {
    // The shift leaves 53 bits, which a double holds exactly, and scaling by a power of two rounds
    // nothing. The result lies in [0, 1), at most 1 - 2^-53, so the tests can compare draws with
    // EXPECT_EQ instead of a tolerance.
    return static_cast<double>(engine() >> 11) * 0x1.0p-53;
}

// The static is built on the first call and then shared, so every caller looks up entries through
// the same library object. It serves the tests that need an entry's address, a raw call with null,
// or a lookup that fails.
platform::DynamicLibrary& RawPlugin() {
    static platform::DynamicLibrary library{
        std::string(MersenneTwisterPlugin::MERSENNE_TWISTER_PLUGIN)};
    return library;
}

// The generator table outlives a single test, so it is emptied on both sides of each one. That
// lets tests reuse short aliases and expect counts that start from zero.
class MersenneTwisterPluginTest : public ::testing::Test {
protected:
    void SetUp() override { MersenneTwisterPlugin::RemoveAllGenerators(); }
    void TearDown() override { MersenneTwisterPlugin::RemoveAllGenerators(); }
};

TEST_F(MersenneTwisterPluginTest, IsLoadedFromTheProgramsOwnDirectory) {
    Dl_info info{};
    // This has to be an ASSERT: when dladdr returns 0, info.dli_fname stays null and the path
    // built from it below would be invalid.
    ASSERT_NE(dladdr(RawPlugin().FindEntry("AddGenerator"), &info), 0);
    // /proc/self/exe makes the expected directory independent of the working directory. Path
    // equality compares spelling, not file identity, so the loader must have been given this very
    // form of the path.
    EXPECT_EQ(std::filesystem::path(info.dli_fname),
              std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                  "libMersenneTwisterPlugin_v1.so");
}

TEST_F(MersenneTwisterPluginTest, ANewGeneratorDrawsFromTheDefaultSeed) {
    ASSERT_TRUE(MersenneTwisterPlugin::AddGenerator("fresh"));
    ASSERT_TRUE(MersenneTwisterPlugin::AddGenerator("seeded"));
    // 5489 is the default seed of std::mt19937_64, so seeding with it explicitly must leave this
    // generator in the same state as the untouched one.
    MersenneTwisterPlugin::SetSeed("seeded", 5489);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(MersenneTwisterPlugin::Uniform("fresh", 0, 1),
                  MersenneTwisterPlugin::Uniform("seeded", 0, 1));
    }
    // Both generators have given three uniform values by now, so this compares normal draws from
    // the middle of the stream, not from its start.
    EXPECT_EQ(MersenneTwisterPlugin::Normal("fresh", 0, 1),
              MersenneTwisterPlugin::Normal("seeded", 0, 1));
}

// The table hands removed generators' streams to later adds; whatever the removed
// ones drew, a new generator still starts from the default seed, and seeding it
// gives the published stream of that seed.
TEST_F(MersenneTwisterPluginTest, GeneratorsAddedAfterRemovalsStartAfresh) {
    constexpr int kGenerators = 300;
    for (int i = 0; i < kGenerators; ++i) {
        const std::string alias = "used-" + std::to_string(i);
        ASSERT_TRUE(MersenneTwisterPlugin::AddGenerator(alias));
        // Seeds here run from 1000 to 1299 and those of the second loop from 77 to 376. They never
        // overlap, so a stream left over from a removed generator cannot pass for a freshly seeded
        // one.
        MersenneTwisterPlugin::SetSeed(alias, 1000 + i);
        static_cast<void>(MersenneTwisterPlugin::Normal(alias, 0, 1));
        ASSERT_TRUE(MersenneTwisterPlugin::RemoveGenerator(alias));
    }
    for (int i = 0; i < kGenerators; ++i) {
        const std::string unseeded = "new-" + std::to_string(i);
        const std::string seeded = "new-seeded-" + std::to_string(i);
        ASSERT_TRUE(MersenneTwisterPlugin::AddGenerator(unseeded));
        ASSERT_TRUE(MersenneTwisterPlugin::AddGenerator(seeded));
        MersenneTwisterPlugin::SetSeed(seeded, 77 + i);
        // Both references are rebuilt on every pass, because each pass adds new generators that
        // must begin at the first value of their streams.
        std::mt19937_64 from_default(5489);
        std::mt19937_64 from_seed(77 + i);
        for (int draw = 0; draw < 2; ++draw) {
            ASSERT_EQ(MersenneTwisterPlugin::Uniform(unseeded, 0, 1), Unit(from_default)) << i;
            ASSERT_EQ(MersenneTwisterPlugin::Uniform(seeded, 0, 1), Unit(from_seed)) << i;
        }
        ASSERT_TRUE(MersenneTwisterPlugin::RemoveGenerator(unseeded));
        ASSERT_TRUE(MersenneTwisterPlugin::RemoveGenerator(seeded));
    }
    // Both loops remove whatever they add, so one count at the end covers 600 removals in the
    // second loop and 300 in the first.
    EXPECT_EQ(MersenneTwisterPlugin::LiveGeneratorCount(), 0);
}

// Many live generators, removed out of order: every one that stays keeps its
// own stream, every removed one is gone, and its alias can be taken again.
TEST_F(MersenneTwisterPluginTest, ManyLiveGeneratorsSurviveRemovalsAroundThem) {
    constexpr int kGenerators = 3000;
    // 7919 and 100003 share no factor, so distinct i below 100003 give distinct aliases in a
    // scattered order: i = 12 gives "live-95028" and i = 13 gives "live-2944". The largest
    // product, 2999 * 7919, still fits in an int.
    auto alias_of = [](int i) { return "live-" + std::to_string(i * 7919 % 100003); };
    for (int i = 0; i < kGenerators; ++i) {
        ASSERT_TRUE(MersenneTwisterPlugin::AddGenerator(alias_of(i)));
        MersenneTwisterPlugin::SetSeed(alias_of(i), static_cast<std::uint64_t>(i));
    }
    for (int i = kGenerators - 1; i >= 0; --i) {
        // This picks 1286 of the 3000: 1000 multiples of 3 plus 429 of 7, less the 143 counted
        // twice. The loop below must use the same condition to know which aliases are gone.
        if (i % 3 == 0 || i % 7 == 0) {
            ASSERT_TRUE(MersenneTwisterPlugin::RemoveGenerator(alias_of(i)));
        }
    }
    for (int i = 0; i < kGenerators; ++i) {
        // For a generator that stayed, this is its first draw since seeding, so it must equal the
        // first value of a reference seeded with i. For a removed one it must be NaN, and it has
        // to come before the alias is added again.
        const double drawn = MersenneTwisterPlugin::Uniform(alias_of(i), 0, 1);
        if (i % 3 == 0 || i % 7 == 0) {
            ASSERT_TRUE(std::isnan(drawn)) << i;
            ASSERT_TRUE(MersenneTwisterPlugin::AddGenerator(alias_of(i))) << i;
            std::mt19937_64 from_default(5489);
            ASSERT_EQ(MersenneTwisterPlugin::Uniform(alias_of(i), 0, 1), Unit(from_default)) << i;
        } else {
            std::mt19937_64 reference(static_cast<std::uint64_t>(i));
            ASSERT_EQ(drawn, Unit(reference)) << i;
            ASSERT_FALSE(MersenneTwisterPlugin::AddGenerator(alias_of(i))) << i;
        }
    }
    // The 1714 that stayed and the 1286 added again make up the full number; the refused adds must
    // not have been counted.
    EXPECT_EQ(MersenneTwisterPlugin::LiveGeneratorCount(), kGenerators);
}

TEST_F(MersenneTwisterPluginTest, AddAndRemoveAnswerByTheTableAndAreCounted) {
    const std::int64_t before = MersenneTwisterPlugin::LiveGeneratorCount();
    EXPECT_EQ(before, 0);
    EXPECT_TRUE(MersenneTwisterPlugin::AddGenerator("a"));
    EXPECT_FALSE(MersenneTwisterPlugin::AddGenerator("a"));
    EXPECT_TRUE(MersenneTwisterPlugin::AddGenerator("b"));
    EXPECT_EQ(MersenneTwisterPlugin::LiveGeneratorCount(), 2);

    // An add refused for a taken alias leaves its generator as it was.
    MersenneTwisterPlugin::SetSeed("a", 7);
    // The value is kept as the first one after seed 7. Seeding again rewinds the stream, so the
    // draw after the refused add matches only if that add neither reset nor advanced the
    // generator.
    const double first = MersenneTwisterPlugin::Uniform("a", 0, 1);
    MersenneTwisterPlugin::SetSeed("a", 7);
    EXPECT_FALSE(MersenneTwisterPlugin::AddGenerator("a"));
    EXPECT_EQ(MersenneTwisterPlugin::Uniform("a", 0, 1), first);

    EXPECT_TRUE(MersenneTwisterPlugin::RemoveGenerator("a"));
    EXPECT_FALSE(MersenneTwisterPlugin::RemoveGenerator("a"));
    EXPECT_FALSE(MersenneTwisterPlugin::RemoveGenerator("never-added"));
    EXPECT_EQ(MersenneTwisterPlugin::LiveGeneratorCount(), 1);
    // Removing "a" must not disturb its neighbour, which still has to answer with a number.
    EXPECT_FALSE(std::isnan(MersenneTwisterPlugin::Uniform("b", 0, 1)));

    MersenneTwisterPlugin::RemoveAllGenerators();
    EXPECT_EQ(MersenneTwisterPlugin::LiveGeneratorCount(), 0);
    EXPECT_TRUE(std::isnan(MersenneTwisterPlugin::Uniform("b", 0, 1)));
    EXPECT_TRUE(MersenneTwisterPlugin::AddGenerator("b"));
}

TEST_F(MersenneTwisterPluginTest, SameSeedSameValuesAndAliasesAreIndependent) {
    ASSERT_TRUE(MersenneTwisterPlugin::AddGenerator("left"));
    ASSERT_TRUE(MersenneTwisterPlugin::AddGenerator("right"));
    // The braces matter: the elements of an initializer list are evaluated from left to right, so
    // the four draws take the stream in a fixed order. As plain function arguments their order
    // would be unspecified and two series might differ.
    auto draw_series = [](const char* alias) {
        return std::vector<double>{MersenneTwisterPlugin::Uniform(alias, -4, 9),
                                   MersenneTwisterPlugin::Normal(alias, 1, 2),
                                   MersenneTwisterPlugin::Exponencial(alias, 3),
                                   MersenneTwisterPlugin::Uniform(alias, 0, 0x1.0p64)};
    };
    const std::uint64_t seed = 0xFEDCBA9876543210u;
    MersenneTwisterPlugin::SetSeed("left", seed);
    const std::vector<double> left = draw_series("left");
    MersenneTwisterPlugin::SetSeed("left", seed);
    EXPECT_EQ(draw_series("left"), left);

    // The same seed on another alias gives the same series, and drawing on one
    // alias does not advance the other.
    MersenneTwisterPlugin::SetSeed("left", seed);
    MersenneTwisterPlugin::SetSeed("right", seed);
    const double left_first = MersenneTwisterPlugin::Uniform("left", -4, 9);
    EXPECT_EQ(draw_series("right"), left);
    EXPECT_EQ(left_first, left[0]);
    // "left" has drawn once since seeding, so its next value must be the second of the series. Had
    // the four draws on "right" moved it, this would be a later one.
    EXPECT_EQ(MersenneTwisterPlugin::Normal("left", 1, 2), left[1]);

    MersenneTwisterPlugin::SetSeed("right", seed + 1);
    EXPECT_NE(draw_series("right"), left);
}

TEST_F(MersenneTwisterPluginTest, UniformMapsThePublishedStreamLinearly) {
    ASSERT_TRUE(MersenneTwisterPlugin::AddGenerator("u"));
    // The seed uses both the top and the lowest bit. Cut to 32 bits it would become 1, and passed
    // through a double it would round to 2^63, and either way the stream would no longer match the
    // reference.
    const std::uint64_t seed = 0x8000000000000001u;
    MersenneTwisterPlugin::SetSeed("u", seed);
    std::mt19937_64 reference(seed);
    // The engine's state holds 312 words, so 700 draws run past two refills of it.
    for (int i = 0; i < 700; ++i) {
        const double u = Unit(reference);
        // The width is 5 - (-3) = 8, so u = 0.25 gives -1. Multiplying by 8 is exact, which leaves
        // the addition as the one rounding step and makes exact equality a fair demand.
        ASSERT_EQ(MersenneTwisterPlugin::Uniform("u", -3, 5), -3 + 8 * u) << "draw " << i;
    }
    // min above max is harmless: the draw runs from min down towards max.
    for (int i = 0; i < 100; ++i) {
        // With the bounds reversed the mapping is 5 - 4u. A u of 0 gives 5 itself, while the
        // largest u stops just above 1, so the closed and open ends change places.
        const double value = MersenneTwisterPlugin::Uniform("u", 5, 1);
        ASSERT_TRUE(value > 1 && value <= 5) << value;
    }
    // The seed range of the seed chain stays below 2^64.
    for (int i = 0; i < 100; ++i) {
        // The largest unit value gives 2^64 - 2^11, which a double holds exactly, so rounding
        // cannot lift a draw to 2^64 and the result still fits an unsigned 64-bit integer.
        ASSERT_LT(MersenneTwisterPlugin::Uniform("u", 0, 0x1.0p64), 0x1.0p64);
    }
}

TEST_F(MersenneTwisterPluginTest, NormalAndExponentialHaveTheirMoments) {
    ASSERT_TRUE(MersenneTwisterPlugin::AddGenerator("m"));
    // A fixed seed repeats the same draws on every run, so the tolerances below cannot fail now
    // and then by chance.
    MersenneTwisterPlugin::SetSeed("m", 12345);
    constexpr int DRAWS = 40000;
    double sum = 0;
    double squares = 0;
    for (int i = 0; i < DRAWS; ++i) {
        const double value = MersenneTwisterPlugin::Normal("m", 10, 2);
        sum += value;
        squares += value * value;
    }
    const double mean = sum / DRAWS;
    // The standard error of the mean is 2 / sqrt(40000) = 0.01, so the tolerance is five times
    // that.
    EXPECT_NEAR(mean, 10, 0.05);
    // The deviation comes from the mean of the squares less the square of the mean, ideally 104 -
    // 100 = 4, whose root is 2.
    EXPECT_NEAR(std::sqrt(squares / DRAWS - mean * mean), 2, 0.05);

    sum = 0;
    for (int i = 0; i < DRAWS; ++i) {
        const double value = MersenneTwisterPlugin::Exponencial("m", 3);
        ASSERT_GE(value, 0);
        sum += value;
    }
    // The second argument is the mean, not the rate: a rate of 3 would average about 0.33. The
    // standard error is 3 / 200 = 0.015, well inside the tolerance.
    EXPECT_NEAR(sum / DRAWS, 3, 0.08);
}

TEST_F(MersenneTwisterPluginTest, UnknownAliasesAndNullPointersAreAnsweredNotFatal) {
    EXPECT_TRUE(std::isnan(MersenneTwisterPlugin::Normal("ghost", 0, 1)));
    EXPECT_TRUE(std::isnan(MersenneTwisterPlugin::Uniform("ghost", 0, 1)));
    EXPECT_TRUE(std::isnan(MersenneTwisterPlugin::Exponencial("ghost", 1)));
    // SetSeed reports nothing, so returning at all is the first half of the check. The failed
    // removal that follows shows that seeding did not create the generator.
    MersenneTwisterPlugin::SetSeed("ghost", 1);
    EXPECT_FALSE(MersenneTwisterPlugin::RemoveGenerator("ghost"));

    // The binding never passes null; the plug-in still answers it.
    platform::LazyEntry<std::int32_t(const char*)> add(RawPlugin(), "AddGenerator");
    platform::LazyEntry<std::int32_t(const char*)> remove(RawPlugin(), "RemoveGenerator");
    platform::LazyEntry<void(const char*, std::uint64_t)> seed(RawPlugin(), "SetSeed");
    platform::LazyEntry<double(const char*, double, double)> uniform(RawPlugin(), "Uniform");
    platform::LazyEntry<double(const char*, double, double)> normal(RawPlugin(), "Normal");
    platform::LazyEntry<double(const char*, double)> exponencial(RawPlugin(), "Exponencial");
    // The raw entries answer with a 32-bit integer instead of a bool, and 0 means that nothing was
    // added or removed.
    EXPECT_EQ(add(nullptr), 0);
    EXPECT_EQ(remove(nullptr), 0);
    seed(nullptr, 1);
    EXPECT_TRUE(std::isnan(uniform(nullptr, 0, 1)));
    EXPECT_TRUE(std::isnan(normal(nullptr, 0, 1)));
    EXPECT_TRUE(std::isnan(exponencial(nullptr, 1)));
}

TEST_F(MersenneTwisterPluginTest, BadAliasesAndMissingEntriesAreNamedErrors) {
    // The explicit length 5 keeps the zero byte inside the view; without it the view would end at
    // "ab". The entries take C strings, where such an alias would be read as "ab" and could name
    // another generator.
    EXPECT_THROW(MersenneTwisterPlugin::AddGenerator(std::string_view("ab\0cd", 5)),
                 platform::Error);
    // Long aliases travel whole.
    // Long aliases travel whole: one character less is another generator.
    const std::string long_alias(300, 'x');
    EXPECT_TRUE(MersenneTwisterPlugin::AddGenerator(long_alias));
    // Were aliases cut at 299 characters or fewer, this one would equal the alias before it and
    // the add would be refused.
    EXPECT_TRUE(MersenneTwisterPlugin::AddGenerator(long_alias.substr(0, 299)));
    EXPECT_TRUE(MersenneTwisterPlugin::RemoveGenerator(long_alias));
    EXPECT_TRUE(MersenneTwisterPlugin::RemoveGenerator(long_alias.substr(0, 299)));

    try {
        // The name is one letter longer than a real entry. A try block is used because the message
        // is examined too: it must name both the library and the entry.
        RawPlugin().FindEntry("Uniforme");
        FAIL() << "a missing entry was found";
    } catch (const platform::LoadError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("\"MersenneTwisterPlugin_v1\""), std::string::npos) << message;
        EXPECT_NE(message.find("\"Uniforme\""), std::string::npos) << message;
    }
}

TEST_F(MersenneTwisterPluginTest, AliasesOfEveryLengthNameTheirOwnGenerators) {
    // Each alias is a prefix of the longer ones; the lengths around 48 cross from
    // aliases kept inside a generator to aliases kept on the heap.
    const std::size_t lengths[] = {1, 36, 47, 48, 49, 300};
    const std::string longest(300, 'y');
    for (const std::size_t length : lengths) {
        ASSERT_TRUE(MersenneTwisterPlugin::AddGenerator(longest.substr(0, length))) << length;
    }
    for (const std::size_t length : lengths) {
        // The length doubles as the seed, so every alias has a stream of its own and a lookup that
        // lands on a shorter or longer prefix shows up as a wrong value.
        MersenneTwisterPlugin::SetSeed(longest.substr(0, length), length);
    }
    for (const std::size_t length : lengths) {
        std::mt19937_64 reference(length);
        EXPECT_EQ(MersenneTwisterPlugin::Uniform(longest.substr(0, length), 0.0, 1.0),
                  static_cast<double>(reference() >> 11) * 0x1.0p-53)
            << length;
    }
    for (const std::size_t length : lengths) {
        EXPECT_TRUE(MersenneTwisterPlugin::RemoveGenerator(longest.substr(0, length))) << length;
        // The second removal must fail while longer aliases with the same beginning are still in
        // the table, so a prefix match would be caught here.
        EXPECT_FALSE(MersenneTwisterPlugin::RemoveGenerator(longest.substr(0, length))) << length;
    }
}

// Eight threads add, seed, draw and remove generators of their own at once,
// all through the one table, while their values must stay the published stream.
TEST(MersenneTwisterPluginConcurrency, TableServesManyThreadsAtOnce) {
    // These tests do not use the fixture, so each clears the table itself before it starts.
    MersenneTwisterPlugin::RemoveAllGenerators();
    constexpr int THREADS = 8;
    constexpr int ROUNDS = 150;
    // The vector gets its full size before any thread starts and is never resized, so each thread
    // can keep a reference to its own element and count there without a lock. The main thread
    // reads the counts after the joins.
    std::vector<int> mismatches(THREADS, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([t, &mismatches] {
            int& bad = mismatches[static_cast<std::size_t>(t)];
            const std::string keeper = "keeper-" + std::to_string(t);
            bad += MersenneTwisterPlugin::AddGenerator(keeper) ? 0 : 1;
            MersenneTwisterPlugin::SetSeed(keeper, static_cast<std::uint64_t>(t));
            // This reference lives outside the round loop because the keeper is never reseeded:
            // its stream runs on through all 150 rounds, 3000 draws, while other generators come
            // and go around it.
            std::mt19937_64 keeper_reference(static_cast<std::uint64_t>(t));
            for (int round = 0; round < ROUNDS; ++round) {
                const std::string alias =
                    "stress-" + std::to_string(t) + "-" + std::to_string(round);
                // The shift binds tighter than the or, so the thread number fills the upper half
                // and the round the lower: thread 2 in round 5 gets 0x200000005. No two stress
                // generators share a seed.
                const auto seed = static_cast<std::uint64_t>(t) << 32 | round;
                bad += MersenneTwisterPlugin::AddGenerator(alias) ? 0 : 1;
                MersenneTwisterPlugin::SetSeed(alias, seed);
                std::mt19937_64 reference(seed);
                for (int draw = 0; draw < 20; ++draw) {
                    bad += MersenneTwisterPlugin::Uniform(alias, 0, 1) == Unit(reference) ? 0 : 1;
                    bad += MersenneTwisterPlugin::Uniform(keeper, 0, 1) == Unit(keeper_reference)
                               ? 0
                               : 1;
                }
                bad += MersenneTwisterPlugin::RemoveGenerator(alias) ? 0 : 1;
                // The scoring is reversed here, since a second removal of the same alias has to
                // fail.
                bad += MersenneTwisterPlugin::RemoveGenerator(alias) ? 1 : 0;
            }
            bad += MersenneTwisterPlugin::RemoveGenerator(keeper) ? 0 : 1;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < THREADS; ++t) {
        EXPECT_EQ(mismatches[static_cast<std::size_t>(t)], 0) << "thread " << t;
    }
    EXPECT_EQ(MersenneTwisterPlugin::LiveGeneratorCount(), 0);
}

// Threads drawing from one alias at the same moment take turns: together they
// get exactly the stream's first values, each once, however the draws interleave.
TEST(MersenneTwisterPluginConcurrency, DrawsFromOneAliasByManyThreadsAreEachWhole) {
    MersenneTwisterPlugin::RemoveAllGenerators();
    constexpr int THREADS = 8;
    constexpr int DRAWS = 4000;  // each thread's, many twists of the engine in all
    const std::string alias = "shared-by-threads";
    ASSERT_TRUE(MersenneTwisterPlugin::AddGenerator(alias));
    MersenneTwisterPlugin::SetSeed(alias, 20240611);
    std::vector<std::vector<double>> drawn(THREADS);
    // The latch holds every thread until all eight have arrived. Without it the first could finish
    // its draws before the last was started, and the draws would hardly overlap.
    std::latch start(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            std::vector<double>& mine = drawn[static_cast<std::size_t>(t)];
            start.arrive_and_wait();
            for (int i = 0; i < DRAWS; ++i) {
                mine.push_back(MersenneTwisterPlugin::Uniform(alias, 0, 1));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::vector<double> all;
    for (const auto& mine : drawn) {
        all.insert(all.end(), mine.begin(), mine.end());
    }
    std::mt19937_64 reference(20240611);
    std::vector<double> expected;
    for (std::size_t i = 0; i < all.size(); ++i) {
        expected.push_back(Unit(reference));
    }
    // Which thread got which value depends on scheduling, so only the collections can be compared.
    // Sorting both sides removes the order but keeps duplicates, so a value handed out twice or
    // skipped still shows.
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(all == expected) << "values lost, repeated or made up";
    MersenneTwisterPlugin::RemoveAllGenerators();
}

// Clearing the table while others draw: each draw sees its generator or NaN.
TEST(MersenneTwisterPluginConcurrency, ClearingWhileDrawingIsSafe) {
    MersenneTwisterPlugin::RemoveAllGenerators();
    constexpr int THREADS = 4;
    std::vector<int> bad(THREADS, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([t, &bad] {
            const std::string alias = "drawer-" + std::to_string(t);
            for (int i = 0; i < 2000; ++i) {
                // The result is ignored because either answer is fine: the alias may remain from
                // the last turn or may just have been cleared. Adding on every turn gives the draw
                // a generator to find again after a clear.
                MersenneTwisterPlugin::AddGenerator(alias);
                const double value = MersenneTwisterPlugin::Uniform(alias, 0, 1);
                // NaN is a proper answer when a clear falls between the add and the draw. Any
                // other value must lie in the unit range.
                const bool fine = std::isnan(value) || (value >= 0 && value < 1);
                bad[static_cast<std::size_t>(t)] += fine ? 0 : 1;
            }
        });
    }
    // The clearing runs on the main thread while the drawers work, and the yield gives them a
    // chance to add their generators again between two clears.
    for (int i = 0; i < 200; ++i) {
        MersenneTwisterPlugin::RemoveAllGenerators();
        std::this_thread::yield();
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < THREADS; ++t) {
        EXPECT_EQ(bad[static_cast<std::size_t>(t)], 0);
    }
    // Drawers may have added their aliases again after the last clear in the loop, so the table is
    // emptied once more when all of them have ended.
    MersenneTwisterPlugin::RemoveAllGenerators();
}

}  // namespace
