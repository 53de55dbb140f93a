// The memory of framework objects: blocks that a thread released, kept for that
// thread's next objects.
//
// Create makes every framework object in one allocation beside its shared
// count, and a road piece makes some seventy of them in one go, a dozen or
// more of one kind, while the piece that goes releases as many. The C
// library's allocator keeps only seven released blocks of a size per thread
// and takes a slower path for the rest; here each thread keeps up to
// kKeptBlocksPerSize blocks of every size up to kLargestKeptBlock bytes.
// Larger blocks, and released blocks beyond that number, go back to the global
// allocator at once; a thread's kept blocks go back when the thread ends.
// Built with AddressSanitizer, every block goes to the global allocator, so
// that a use after release is still reported.
#pragma once

#include <cstddef>
#include <new>

namespace vexaPLY::detail {

inline constexpr std::size_t kKeptBlockStep = 16;
inline constexpr std::size_t kLargestKeptBlock = 512;
inline constexpr unsigned kKeptBlocksPerSize = 64;

/// A block of at least `bytes` bytes, aligned for any type of the default
/// alignment; throws std::bad_alloc like operator new.
void* TakeBlock(std::size_t bytes);

/// Releases a block from TakeBlock; `bytes` is the size it was taken with.
void GiveBlock(void* block, std::size_t bytes) noexcept;

/// How many released blocks the calling thread keeps (for tests).
std::size_t KeptBlockCount() noexcept;

/// The allocator Create hands to std::allocate_shared.
template <class T>
struct BlockAllocator {
    using value_type = T;

    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
                      "an over-aligned framework object needs an allocator of its own");
        return static_cast<T*>(TakeBlock(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { GiveBlock(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace vexaPLY::detail
