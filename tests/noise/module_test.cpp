// Noise module descriptions: kinds, defaults, record bytes, ids under concurrency.
#include "noise/module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <latch>
#include <thread>
#include <vector>

#include "noise/linked_module.h"
#include "noise/module_id_generator.h"
#include "noise/module_kinds.h"

namespace {

using namespace Ovra::LibNoiseModules;

// Copies the object representation, padding included, so that tests can look at bytes no field
// exposes. T must be trivially copyable for memcpy to be valid.
template <class T>
std::vector<unsigned char> BytesOf(const T& record) {
    std::vector<unsigned char> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

// Reads four bytes in the machine's own byte order. Going through memcpy avoids alignment and
// aliasing trouble. The offset is not checked, so the caller must keep offset plus 4 within the
// vector.
std::uint32_t WordAt(const std::vector<unsigned char>& bytes, std::size_t offset) {
    std::uint32_t word;
    std::memcpy(&word, bytes.data() + offset, sizeof word);
    return word;
}

// Constructing any description draws an id, and the generator is made again on demand once it has
// been destroyed.
TEST(ModuleIDGenerator, HandsOutIdsFromOneAndStartsAgainAfterDestroy) {
    // The result is ignored because an earlier test may or may not have left a generator behind.
    // After this call there is none, which makes the next one return false.
    ModuleIDGenerator::Destroy();
    EXPECT_FALSE(ModuleIDGenerator::Destroy()) << "nothing to destroy twice";

    // The ids expected below depend on the order of these three declarations, since each
    // constructor takes the next number.
    const Perlin perlin;
    const Abs abs;
    const Module bare;
    EXPECT_EQ(perlin.header.id, 1u);
    EXPECT_EQ(abs.header.id, 2u);
    EXPECT_EQ(bare.id, 3u);
    EXPECT_EQ(ModuleIDGenerator::Instance()->GetLastID(), 3u);

    EXPECT_TRUE(ModuleIDGenerator::Destroy());
    // The count restarts with the new generator, so ids are unique only within one generator's
    // lifetime. This one repeats the id perlin still holds.
    EXPECT_EQ(Const().header.id, 1u);
}

TEST(ModuleIDGenerator, ConcurrentFirstUseMakesOneGeneratorAndDistinctIds) {
    // Without this the generator could already exist, and the threads would not compete to create
    // it.
    ModuleIDGenerator::Destroy();
    constexpr int kThreads = 8;
    constexpr int kPerThread = 2000;
    // The outer vector gets its full size before the threads start and each thread appends to its
    // own entry, so the ids are gathered without a lock.
    std::vector<std::vector<std::uint64_t>> ids(kThreads);
    // Holds the threads until all eight have arrived, so that their first draws, and with them the
    // creation of the generator, come close together.
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int i = 0; i < kPerThread; ++i) {
                // Whole kinds and bare headers alternate because both must draw from the same
                // sequence.
                ids[t].push_back(i % 2 == 0 ? TranslatePoint().header.id : Module().id);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::vector<std::uint64_t> all;
    for (const auto& some : ids) {
        all.insert(all.end(), some.begin(), some.end());
    }
    std::sort(all.begin(), all.end());
    // One generator for all threads: exactly the ids 1..N, each once.
    for (std::size_t i = 0; i < all.size(); ++i) {
        // With 8 threads of 2000 draws, the sorted list must run from 1 to 16000. A second
        // generator would give out 1 twice, and the mismatch would show at index 1, where 2 is
        // expected.
        ASSERT_EQ(all[i], i + 1);
    }
}

TEST(ModuleDescriptions, EachKindDeclaresItsTypeAndInputs) {
    struct Case {
        // A copy of the header taken from a temporary description, so the table needs no common
        // type for the different kinds.
        Module header;
        ModuleType type;
        std::int32_t sources;
        std::int32_t controls;
    };
    const Case cases[] = {
        {Module(), ModuleType::DEFAULT, 0, 0},
        {Abs().header, ModuleType::ABS, 1, 0},
        {Clamp().header, ModuleType::CLAMP, 1, 0},
        {Curve().header, ModuleType::CURVE, 1, 0},
        {Exponent().header, ModuleType::EXPONENT, 1, 0},
        {Invert().header, ModuleType::INVERT, 1, 0},
        {ScaleBias().header, ModuleType::SCALEBIAS, 1, 0},
        {Terrace().header, ModuleType::TERRACE, 1, 0},
        {Add().header, ModuleType::ADD, 2, 0},
        {Max().header, ModuleType::MAX, 2, 0},
        {Min().header, ModuleType::MIN, 2, 0},
        {Multiply().header, ModuleType::MULTIPLY, 2, 0},
        {Power().header, ModuleType::POWER, 2, 0},
        {Billow().header, ModuleType::BILLOW, 0, 0},
        {CheckerBoard().header, ModuleType::CHECKERBOARD, 0, 0},
        {Const().header, ModuleType::CONSTANT, 0, 0},
        {Cylinders().header, ModuleType::CYLINDERS, 0, 0},
        {Perlin().header, ModuleType::PERLIN, 0, 0},
        {RidgedMulti().header, ModuleType::RIDGEDMULTI, 0, 0},
        {Spheres().header, ModuleType::SPHERES, 0, 0},
        {Voronoi().header, ModuleType::VORONOI, 0, 0},
        {Blend().header, ModuleType::BLEND, 2, 1},
        {Select().header, ModuleType::SELECT, 2, 1},
        {Cache().header, ModuleType::CACHE, 1, 0},
        {Displace().header, ModuleType::DISPLACE, 1, 3},
        {RotatePoint().header, ModuleType::ROTATEPOINT, 1, 0},
        {ScalePoint().header, ModuleType::SCALEPOINT, 1, 0},
        {TranslatePoint().header, ModuleType::TRANSLATEPOINT, 1, 0},
        {Turbulence().header, ModuleType::TURBULENCE, 1, 0},
    };
    std::vector<std::uint64_t> ids;
    for (const Case& c : cases) {
        // Adds the numeric type to a failure message, since the loop would otherwise not say which
        // row failed.
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(c.header.module_type, c.type);
        EXPECT_EQ(c.header.source_module_count, c.sources);
        EXPECT_EQ(c.header.control_module_count, c.controls);
        EXPECT_NE(c.header.id, 0u);
        ids.push_back(c.header.id);
    }
    // adjacent_find sees only neighbouring equals, so the ids have to be sorted first.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "every id is new";
}

// The values are compared exactly, without a tolerance: a default and the literal here round to
// the same double.
TEST(ModuleDescriptions, DefaultsAreTheDocumentedOnes) {
    const Perlin perlin;
    // The number itself matters, not just the enumerator: it is the first word of the record,
    // which the byte test reads back as 17.
    EXPECT_EQ(static_cast<std::int32_t>(perlin.header.module_type), 17);
    EXPECT_EQ(perlin.frequency, 1.0);
    EXPECT_EQ(perlin.lacunarity, 2.0);
    EXPECT_EQ(perlin.noise_quality, 1u);
    EXPECT_EQ(perlin.octaves, 6);
    EXPECT_EQ(perlin.persistance, 0.5);
    EXPECT_EQ(perlin.seed, 0);

    const Clamp clamp;
    EXPECT_EQ(clamp.lower_bound, 1.0);
    EXPECT_EQ(clamp.upper_bound, 1.0);

    const Select select;
    EXPECT_EQ(select.lower_bound, -1.0);
    EXPECT_EQ(select.upper_bound, 1.0);
    EXPECT_EQ(select.edge_falloff, 0.0);

    const Terrace terrace;
    EXPECT_TRUE(terrace.invert_terraces);
    EXPECT_EQ(terrace.input_value_1, -1.0);
    EXPECT_EQ(terrace.input_value_4, 1.0);

    const Curve curve;
    EXPECT_EQ(curve.input_value_2, 0.33);
    EXPECT_EQ(curve.output_value_3, 0.66);

    const Turbulence turbulence;
    EXPECT_EQ(turbulence.roughness, 3);
    EXPECT_EQ(turbulence.power, 1.0);

    const ScalePoint scale;
    EXPECT_EQ(scale.x_scale, 1.0);
    EXPECT_EQ(scale.z_scale, 1.0);
}

// The layout is fixed down to its padding, so that equal descriptions apart from their ids give
// equal bytes. Adding, reordering or resizing a field moves the offsets used here.
TEST(ModuleRecords, BytesAreTheFieldsWithZeroPaddingAndFourByteBooleans) {
    Perlin perlin;
    perlin.octaves = 5;
    perlin.seed = -7;
    auto bytes = BytesOf(perlin);
    // The header takes 24 bytes and Perlin's own fields, with 4 bytes of trailing padding, take
    // the other 40.
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(WordAt(bytes, 0), 17u);
    EXPECT_EQ(WordAt(bytes, 12), 0u) << "header padding";
    EXPECT_EQ(WordAt(bytes, 44), 5u) << "octaves";
    // The word is read as unsigned, so it is cast back to compare with a negative seed.
    EXPECT_EQ(static_cast<std::int32_t>(WordAt(bytes, 56)), -7) << "seed";
    EXPECT_EQ(WordAt(bytes, 60), 0u) << "trailing padding";

    Terrace terrace;
    bytes = BytesOf(terrace);
    EXPECT_EQ(WordAt(bytes, 24), 1u) << "true is 1 in 4 bytes";
    EXPECT_EQ(WordAt(bytes, 28), 0u);
    terrace.invert_terraces = false;
    // Clearing the flag must clear all four bytes, not just the lowest one.
    EXPECT_EQ(WordAt(BytesOf(terrace), 24), 0u);

    const Voronoi voronoi;
    bytes = BytesOf(voronoi);
    EXPECT_EQ(WordAt(bytes, 32), 1u) << "enable_distance";
    EXPECT_EQ(WordAt(bytes, 36), 0u);
    EXPECT_EQ(WordAt(bytes, 52), 0u);

    const TranslatePoint translate;
    double x;
    // The temporary vector lives until the end of the full expression, so its pointer is still
    // valid during the copy. Offset 24 is the first byte after the header.
    std::memcpy(&x, BytesOf(translate).data() + 24, sizeof x);
    EXPECT_EQ(x, 0.0);
    std::uint64_t id;
    // The id takes the last 8 bytes of the 24-byte header, after the padding at offset 12.
    std::memcpy(&id, BytesOf(translate).data() + 16, sizeof id);
    EXPECT_EQ(id, translate.header.id);
}

TEST(LinkedModule, EqualWhenSlotAndIdAreEqual) {
    const Ovra::LinkedModule link(0, 5);
    EXPECT_EQ(link, Ovra::LinkedModule(0, 5));
    EXPECT_FALSE(link == Ovra::LinkedModule(1, 5));
    EXPECT_FALSE(link == Ovra::LinkedModule(0, 6));
    // The 16 bytes are a 4-byte slot, 4 bytes of padding and an 8-byte id.
    unsigned char bytes[16];
    std::memcpy(bytes, &link, sizeof bytes);
    // The OR of the four padding bytes is zero only if each of them is zero.
    EXPECT_EQ(bytes[4] | bytes[5] | bytes[6] | bytes[7], 0) << "padding is zero";
}

}  // namespace
