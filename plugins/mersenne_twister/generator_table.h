// The plug-in's table of generators, keyed by the caller's alias.
//
// Safe for concurrent use from many threads: the table is split into shards by
// the alias's hash, each an open-addressed hash table under its own
// shared_mutex. Lookups and draws hold their shard's lock shared, so draws on
// different aliases run in parallel and a removal never frees a generator that
// is being drawn from; adds and removals hold it exclusively. One alias must be
// driven by one thread at a time. A lookup costs one hash of the alias and a
// short probe of a table at most three-quarters full, whatever the number of
// live generators, and allocates nothing.
//
// Callers add and remove generators all the time (a tool lives for one
// generation), so each shard keeps up to two removed generators, alias text and
// stream, and hands them to the next adds: a stream is 2.5 KB that would
// otherwise be allocated for every add. The spares hold at most 320 KB in all.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/mersenne_twister/random_stream.h"

namespace mersenne_twister {

/// A 64-bit hash of `text`, eight bytes at a time: the table's shards take its
/// top bits, their slots its low bits.
std::uint64_t HashAlias(std::string_view text);

class GeneratorTable {
public:
    GeneratorTable() = default;
    GeneratorTable(const GeneratorTable&) = delete;
    GeneratorTable& operator=(const GeneratorTable&) = delete;

    /// Registers a new generator under `alias`, seeded with the default seed 5489.
    /// False, and nothing changes, when the alias is present. Throws std::bad_alloc.
    bool Add(std::string_view alias);

    /// Removes the generator under `alias`; false when there was none.
    bool Remove(std::string_view alias);

    /// Removes every generator, shard by shard.
    void Clear();

    /// Runs `use(RandomStream&)` on the generator under `alias` while it cannot be
    /// removed; false, without calling `use`, when the alias is not registered.
    template <typename Use>
    bool With(std::string_view alias, Use&& use) {
        const std::uint64_t hash = HashAlias(alias);
        Shard& shard = ShardOf(hash);
        std::shared_lock lock(shard.mutex);
        const std::size_t at = shard.Find(alias, hash);
        if (at == NOT_FOUND) {
            return false;
        }
        std::forward<Use>(use)(shard.slots[at].generator->stream);
        return true;
    }

private:
    struct Generator {
        std::string alias;
        RandomStream stream;
    };
    // An empty slot has no generator.
    struct Slot {
        std::uint64_t hash = 0;
        Generator* generator = nullptr;
    };
    static constexpr std::size_t NOT_FOUND = ~std::size_t{0};
    static constexpr std::size_t SPARE_GENERATORS = 2;
    static constexpr std::size_t FIRST_SLOTS = 16;

    // Own cache lines, so that threads on different shards do not share one.
    struct alignas(64) Shard {
        ~Shard();

        /// The slot holding `alias`, or NOT_FOUND.
        std::size_t Find(std::string_view alias, std::uint64_t hash) const;
        /// Puts `generator` in the first free slot of its probe (room is made first).
        void Insert(std::uint64_t hash, Generator* generator);
        /// Empties slot `at`, moving later slots of the same probe back into the gap
        /// so that no probe ever crosses an empty slot it should not.
        void Erase(std::size_t at);
        /// Doubles the slots when one more entry would fill more than three quarters.
        void MakeRoomForOne();
        /// Frees every generator and spare.
        void FreeAll();

        std::shared_mutex mutex;
        std::vector<Slot> slots;  // a power of two in size, or empty
        std::size_t count = 0;
        // Removed generators for reuse: the first spare_count entries.
        std::array<Generator*, SPARE_GENERATORS> spare{};
        std::size_t spare_count = 0;
    };
    static constexpr std::size_t SHARD_BITS = 6;

    Shard& ShardOf(std::uint64_t hash) { return shards_[hash >> (64 - SHARD_BITS)]; }

    std::array<Shard, std::size_t{1} << SHARD_BITS> shards_;
};

}  // namespace mersenne_twister
