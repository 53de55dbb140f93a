#include "plugins/mersenne_twister/generator_table.h"

#include <cstring>
#include <utility>

namespace mersenne_twister {

static_assert(sizeof(std::size_t) == 8, "the shard index takes the top bits of a 64-bit hash");

std::uint64_t HashAlias(std::string_view text) {
    // Multiply-xorshift over eight-byte words, then the finaliser of SplitMix64
    // (Steele, Lea and Flood, "Fast splittable pseudorandom number generators",
    // OOPSLA 2014), so that the top and the low bits both depend on every byte.
    constexpr std::uint64_t MULTIPLIER = 0x9E3779B97F4A7C15u;
    const char* data = text.data();
    std::size_t left = text.size();
    std::uint64_t hash = static_cast<std::uint64_t>(left) * MULTIPLIER;
    if (left >= 8) {
        for (; left > 8; left -= 8, data += 8) {
            std::uint64_t word;
            std::memcpy(&word, data, 8);
            hash = (hash ^ word) * MULTIPLIER;
            hash ^= hash >> 32;
        }
        // The last eight bytes, overlapping the words before when the length is
        // not a multiple of eight.
        std::uint64_t word;
        std::memcpy(&word, data + left - 8, 8);
        hash = (hash ^ word) * MULTIPLIER;
    } else {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < left; ++i) {
            word |= std::uint64_t{static_cast<unsigned char>(data[i])} << (8 * i);
        }
        hash = (hash ^ word) * MULTIPLIER;
    }
    hash ^= hash >> 30;
    hash *= 0xBF58476D1CE4E5B9u;
    hash ^= hash >> 27;
    hash *= 0x94D049BB133111EBu;
    hash ^= hash >> 31;
    return hash;
}

GeneratorTable::Shard::~Shard() { FreeAll(); }

std::size_t GeneratorTable::Shard::Find(std::string_view alias, std::uint64_t hash) const {
    if (slots.empty()) {
        return NOT_FOUND;
    }
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots[at];
        if (slot.generator == nullptr) {
            return NOT_FOUND;
        }
        if (slot.hash == hash && slot.generator->alias == alias) {
            return at;
        }
    }
}

void GeneratorTable::Shard::Insert(std::uint64_t hash, Generator* generator) {
    const std::size_t mask = slots.size() - 1;
    std::size_t at = hash & mask;
    while (slots[at].generator != nullptr) {
        at = (at + 1) & mask;
    }
    slots[at] = Slot{hash, generator};
    ++count;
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

void GeneratorTable::Shard::MakeRoomForOne() {
    if (!slots.empty() && (count + 1) * 4 <= slots.size() * 3) {
        return;
    }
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
        auto made = std::make_unique_for_overwrite<Generator>();
        made->alias.assign(alias);
        generator = made.release();
    } else {
        generator = shard.spare[--shard.spare_count];
        shard.spare[shard.spare_count] = nullptr;
        // A spare's text keeps its capacity, so an alias of the usual length
        // is copied without allocating.
        try {
            generator->alias.assign(alias);
        } catch (...) {
            shard.spare[shard.spare_count++] = generator;
            throw;
        }
        generator->stream.Restart();
    }
    shard.Insert(hash, generator);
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
