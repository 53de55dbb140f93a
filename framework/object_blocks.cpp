#include "framework/object_blocks.h"

namespace vexaPLY::detail {

#if defined(__SANITIZE_ADDRESS__)

void* TakeBlock(std::size_t bytes) {
    return ::operator new(bytes);
}

void GiveBlock(void* block, std::size_t) noexcept {
    ::operator delete(block);
}

std::size_t KeptBlockCount() noexcept {
    return 0;
}

#else

namespace {

constexpr std::size_t kSizes = kLargestKeptBlock / kKeptBlockStep;

struct FreeBlock {
    FreeBlock* next;
};

// Trivially destructible, so that blocks released after the thread's
// destructors ran (by a static object going at exit, say) still find it, closed.
struct KeptBlocks {
    FreeBlock* heads[kSizes];
    unsigned counts[kSizes];
    bool registered;
    bool closed;
};

constinit thread_local KeptBlocks kept{};

// Gives a thread's kept blocks back when the thread ends; made on the thread's
// first kept block.
struct Closer {
    Closer() { kept.registered = true; }
    ~Closer() {
        for (std::size_t size = 0; size < kSizes; ++size) {
            while (FreeBlock* block = kept.heads[size]) {
                kept.heads[size] = block->next;
                ::operator delete(block);
            }
            kept.counts[size] = 0;
        }
        kept.closed = true;
    }
};

void RegisterCloser() {
    static thread_local Closer closer;
}

// The size class of a block of `bytes`, or kSizes when it is not kept.
constexpr std::size_t SizeOf(std::size_t bytes) {
    return bytes - 1 < kLargestKeptBlock ? (bytes - 1) / kKeptBlockStep : kSizes;
}

}  // namespace

void* TakeBlock(std::size_t bytes) {
    const std::size_t size = SizeOf(bytes);
    if (size == kSizes)
        return ::operator new(bytes);
    if (FreeBlock* block = kept.heads[size]) {
        kept.heads[size] = block->next;
        --kept.counts[size];
        return block;
    }
    // Every block of a size class has the class's full size, so that any request
    // of the class can reuse it.
    return ::operator new((size + 1) * kKeptBlockStep);
}

void GiveBlock(void* block, std::size_t bytes) noexcept {
    const std::size_t size = SizeOf(bytes);
    if (size == kSizes || kept.closed || kept.counts[size] == kKeptBlocksPerSize) {
        ::operator delete(block);
        return;
    }
    if (!kept.registered)
        RegisterCloser();
    auto* released = static_cast<FreeBlock*>(block);
    released->next = kept.heads[size];
    kept.heads[size] = released;
    ++kept.counts[size];
}

std::size_t KeptBlockCount() noexcept {
    std::size_t count = 0;
    for (const unsigned kept_of_size : kept.counts)
        count += kept_of_size;
    return count;
}

#endif

}  // namespace vexaPLY::detail
