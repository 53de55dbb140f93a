#include "plugins/mersenne_twister/generator_table.h"

#include <cstring>
#include <utility>

namespace mersenne_twister {

static_assert(sizeof(HashAlias(std::string_view())) == 8,
              "the shard index takes the top bits of a 64-bit hash");

namespace {

std::uint64_t LoadWord(const char* data) {
    std::uint64_t word;
    std::memcpy(&word, data, 8);
    return word;
}

// The full 128-bit product of `a` and `b`, its two halves folded into one word:
// every bit of the result depends on every bit of both factors.
__extension__ typedef unsigned __int128 Product;  // a GCC and Clang type
std::uint64_t FoldedProduct(std::uint64_t a, std::uint64_t b) {
    const Product product = static_cast<Product>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

}  // namespace

std::uint64_t HashAlias(std::string_view text) {
    // Sixteen bytes per folded multiplication, the running hash entering one
    // factor; the last sixteen bytes overlap the ones before when the length is
    // not a multiple of sixteen. A 36-character alias costs four multiplications.
    constexpr std::uint64_t ODD_A = 0x9E3779B97F4A7C15u;
    constexpr std::uint64_t ODD_B = 0xD1B54A32D192ED03u;
    const char* data = text.data();
    const std::size_t size = text.size();
    std::uint64_t hash = static_cast<std::uint64_t>(size) * ODD_A;
    if (size >= 16) {
        const char* const last = data + size - 16;
        for (; data < last; data += 16) {
            hash = FoldedProduct(LoadWord(data) ^ ODD_A, LoadWord(data + 8) ^ hash);
        }
        hash = FoldedProduct(LoadWord(last) ^ ODD_A, LoadWord(last + 8) ^ hash);
    } else if (size >= 8) {
        hash = FoldedProduct(LoadWord(data) ^ ODD_A, LoadWord(data + size - 8) ^ hash);
    } else {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < size; ++i) {
            word |= std::uint64_t{static_cast<unsigned char>(data[i])} << (8 * i);
        }
        hash = FoldedProduct(word ^ ODD_A, hash ^ ODD_B);
    }
    // A last fold spreads the final words over both ends: the shards take the
    // top bits, the slots the low ones.
    return FoldedProduct(hash ^ ODD_B, ODD_A);
}

GeneratorTable::Shard::~Shard() {
    FreeAll();
}

GeneratorTable::RecentSlot& GeneratorTable::Recent() {
    constinit static thread_local RecentSlot recent;
    return recent;
}

std::size_t GeneratorTable::Shard::Insert(std::uint64_t hash, Generator* generator) {
    const std::size_t mask = slots.size() - 1;
    std::size_t at = hash & mask;
    while (slots[at].generator != nullptr) {
        at = (at + 1) & mask;
    }
    slots[at] = Slot{hash, generator};
    ++count;
    return at;
}

void GeneratorTable::Shard::Erase(std::size_t at) {
    const std::size_t mask = slots.size() - 1;
    std::size_t gap = at;
    for (std::size_t next = (gap + 1) & mask; slots[next].generator != nullptr;
         next = (next + 1) & mask) {
        const std::size_t home = slots[next].hash & mask;
        // The entry at `next` may fill the gap unless its home lies cyclically
        // in (gap, next]: then the gap is before its home and it must stay.
        const bool home_after_gap =
            gap <= next ? (home > gap && home <= next) : (home > gap || home <= next);
        if (!home_after_gap) {
            slots[gap] = slots[next];
            gap = next;
        }
    }
    slots[gap] = Slot{};
    --count;
}

void GeneratorTable::Shard::Grow() {
    std::vector<Slot> old(slots.empty() ? FIRST_SLOTS : slots.size() * 2);
    old.swap(slots);
    count = 0;
    for (const Slot& slot : old) {
        if (slot.generator != nullptr) {
            Insert(slot.hash, slot.generator);
        }
    }
}

void GeneratorTable::Shard::FreeAll() {
    for (Slot& slot : slots) {
        delete slot.generator;
        slot = Slot{};
    }
    count = 0;
    for (std::size_t i = 0; i < spare_count; ++i) {
        delete spare[i];
        spare[i] = nullptr;
    }
    spare_count = 0;
}

bool GeneratorTable::Add(std::string_view alias) {
    const std::uint64_t hash = HashAlias(alias);
    Shard& shard = ShardOf(hash);
    std::unique_lock lock(shard.mutex);
    if (shard.Find(alias, hash) != NOT_FOUND) {
        return false;
    }
    shard.MakeRoomForOne();
    Generator* generator;
    if (shard.spare_count == 0) {
        // Made under the lock, but only while the shard has no spare generator.
        // Default-initialised: the stream's engine words are written when it is
        // first seeded, so the 2.5 KB are not cleared here.
        // (new T, not make_unique_for_overwrite, which emscripten's libc++ lacks.)
        std::unique_ptr<Generator> made(new Generator);
        made->alias.Assign(alias);
        generator = made.release();
    } else {
        generator = shard.spare[--shard.spare_count];
        shard.spare[shard.spare_count] = nullptr;
        // Only a long alias can fail to be copied (a spare's heap text keeps
        // its capacity).
        try {
            generator->alias.Assign(alias);
        } catch (...) {
            shard.spare[shard.spare_count++] = generator;
            throw;
        }
        generator->stream.Restart();
    }
    Recent() = RecentSlot{this, &shard, shard.Insert(hash, generator)};
    return true;
}

bool GeneratorTable::Remove(std::string_view alias) {
    const std::uint64_t hash = HashAlias(alias);
    Shard& shard = ShardOf(hash);
    // Declared before the lock, so that a generator not kept is freed after it.
    std::unique_ptr<Generator> removed;
    std::unique_lock lock(shard.mutex);
    const std::size_t at = shard.Find(alias, hash);
    if (at == NOT_FOUND) {
        return false;
    }
    Generator* generator = shard.slots[at].generator;
    shard.Erase(at);
    if (shard.spare_count < SPARE_GENERATORS) {
        shard.spare[shard.spare_count++] = generator;
    } else {
        removed.reset(generator);
    }
    return true;
}

void GeneratorTable::Clear() {
    for (Shard& shard : shards_) {
        std::unique_lock lock(shard.mutex);
        shard.FreeAll();
    }
}

}  // namespace mersenne_twister
