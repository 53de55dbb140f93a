/*
 * Tests how TakeBlock and GiveBlock keep released blocks for reuse, first with raw blocks, then
 * with framework objects released on a second thread. Kept counts are judged against an earlier
 * reading on the same thread, since blocks may already be kept there.
 */
#include "framework/object_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "framework/vp_parameter.h"

namespace {

using vexaPLY::detail::GiveBlock;
using vexaPLY::detail::KeptBlockCount;
using vexaPLY::detail::kKeptBlocksPerSize;
using vexaPLY::detail::kLargestKeptBlock;
using vexaPLY::detail::TakeBlock;

#if defined(__SANITIZE_ADDRESS__)
// With this false, the first test is skipped and the second expects no kept blocks.
constexpr bool kKeeps = false;
#else
constexpr bool kKeeps = true;
#endif

class Knob : public vexaPLY::vPParameter {
public:
    using vPParameter::vPParameter;
    void Setup() override {}
    void Terminate() override {}
};

TEST(ObjectBlocks, ReleasedBlocksAreKeptUpToTheBoundAndReused) {
    if (!kKeeps)
        GTEST_SKIP() << "every block goes to the global allocator under AddressSanitizer";
    std::vector<void*> blocks;
    // All blocks are held at once, so no take can reuse an earlier one and the releases overrun
    // the bound.
    for (unsigned i = 0; i < kKeptBlocksPerSize + 10; ++i)
        blocks.push_back(TakeBlock(200));
    void* large = TakeBlock(kLargestKeptBlock + 1);
    // Counted once the takes emptied the size class of any blocks kept before.
    const std::size_t before = KeptBlockCount();
    const std::set<void*> released(blocks.begin(), blocks.end());
    for (void* block : blocks)
        GiveBlock(block, 200);
    GiveBlock(large, kLargestKeptBlock + 1);
    // The ten beyond the bound and the large block went back to the global allocator.
    EXPECT_EQ(KeptBlockCount(), before + kKeptBlocksPerSize);

    // Any request of the same size class reuses a kept block.
    void* again = TakeBlock(193);
    EXPECT_TRUE(released.contains(again));
    EXPECT_EQ(KeptBlockCount(), before + kKeptBlocksPerSize - 1);
    GiveBlock(again, 193);
}

TEST(ObjectBlocks, ObjectsReleasedOnAnotherThreadAreKeptByThatThread) {
    const std::int64_t live = vexaPLY::LiveObjectCount();
    std::vector<std::shared_ptr<Knob>> knobs;
    for (int i = 0; i < 5; ++i)
        knobs.push_back(vexaPLY::Create<Knob>());
    const std::size_t before = KeptBlockCount();
    std::size_t kept_there = 0;
    std::thread([&] {
        const std::size_t at_start = KeptBlockCount();
        // Drops the last references, so the objects are destroyed on this thread.
        knobs.clear();
        kept_there = KeptBlockCount() - at_start;
    }).join();
    // Each object must leave exactly one block; the join above makes reading kept_there free of a
    // race.
    EXPECT_EQ(kept_there, kKeeps ? 5u : 0u);
    EXPECT_EQ(KeptBlockCount(), before);
    // Unlike the kept count, the live count must see releases made on another thread.
    EXPECT_EQ(vexaPLY::LiveObjectCount(), live);
}

}  // namespace
