// The plug-in's table of generators, keyed by the caller's alias.
//
// Safe for concurrent use from many threads: the table is split into shards by
// the alias's hash, each an open-addressed hash table under its own
// reader-writer lock. Lookups and draws hold their shard's lock shared, so draws on
// different aliases run in parallel and a removal never frees a generator that
// is being drawn from; adds and removals hold it exclusively. A draw also holds
// its generator's own mutex, so threads drawing from one alias at once take
// turns (each draw whole) instead of corrupting its state. A lookup costs one hash of the alias and
// a short probe of a table at most three-quarters full, whatever the number of live generators, and
// allocates nothing.
//
// Callers add and remove generators all the time (a tool lives for one
// generation), so each shard keeps up to four removed generators, alias text and
// stream, and hands them to the next adds: a stream is 2.5 KB that would
// otherwise be allocated for every add. The spares hold at most 40 KB in all.
//
// Few shards, because a game makes a burst of short-lived tools now and then
// (a road piece makes about sixteen): with four, the burst finds the shards'
// lock words, slots and spare streams still in the cache from each other, where
// with dozens nearly every add and removal met a shard untouched since the last
// burst. Four still let a few generation threads work side by side.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/mersenne_twister/random_stream.h"

namespace mersenne_twister {

/// A 64-bit hash of `text`, sixteen bytes at a time: the table's shards take its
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
    /// removed and no other thread uses it; false, without calling `use`, when the
    /// alias is not registered.
    template <typename Use>
    bool With(std::string_view alias, Use&& use) {
        const std::uint64_t hash = HashAlias(alias);
        Shard& shard = ShardOf(hash);
        std::shared_lock lock(shard.mutex);
        const std::size_t at = shard.Find(alias, hash);
        if (at == NOT_FOUND) {
            return false;
        }
        Recent() = RecentSlot{this, &shard, at};
        Generator& generator = *shard.slots[at].generator;
        std::lock_guard in_use(generator.mutex);
        std::forward<Use>(use)(generator.stream);
        return true;
    }

    /// With for a NUL-terminated alias. A thread mostly drives one alias for a
    /// few calls in a row (adds it, seeds it, draws from it), so the slot of its
    /// last add or lookup is tried first: when that slot still holds the same
    /// alias, neither the length nor the hash of the text is needed.
    template <typename Use>
    bool With(const char* alias, Use&& use) {
        if (const RecentSlot recent = Recent(); recent.table == this) {
            std::shared_lock lock(recent.shard->mutex);
            if (Generator* const generator = recent.shard->GeneratorAt(recent.at);
                generator != nullptr && std::strcmp(generator->alias.CString(), alias) == 0) {
                std::lock_guard in_use(generator->mutex);
                std::forward<Use>(use)(generator->stream);
                return true;
            }
        }
        return With(std::string_view(alias), std::forward<Use>(use));
    }

private:
    // A generator's alias as NUL-terminated text: inside the generator when it
    // is no longer than usual (a UUID text has 36 characters), so that a lookup
    // reads it from the generator's own first cache line and an add copies it
    // with one memcpy; on the heap otherwise.
    class AliasText {
    public:
        /// Throws std::bad_alloc (a long alias only); the text is then unchanged.
        void Assign(std::string_view text) {
            if (text.size() < INLINE_CAPACITY) {
                std::memcpy(inline_, text.data(), text.size());
                inline_[text.size()] = '\0';
            } else {
                long_.assign(text);
            }
            size_ = text.size();
        }
        const char* CString() const { return size_ < INLINE_CAPACITY ? inline_ : long_.c_str(); }
        std::string_view View() const { return {CString(), size_}; }

    private:
        static constexpr std::size_t INLINE_CAPACITY = 48;
        std::size_t size_ = 0;
        char inline_[INLINE_CAPACITY];
        std::string long_;
    };

    struct Generator {
        AliasText alias;
        std::mutex mutex;  // held by whoever draws from or seeds the stream
        RandomStream stream;
    };
    // An empty slot has no generator.
    struct Slot {
        std::uint64_t hash = 0;
        Generator* generator = nullptr;
    };
    static constexpr std::size_t NOT_FOUND = ~std::size_t{0};
    static constexpr std::size_t SPARE_GENERATORS = 4;
    static constexpr std::size_t FIRST_SLOTS = 16;

    // Own cache lines, so that threads on different shards do not share one.
    struct alignas(64) Shard {
        ~Shard();

        /// The slot holding `alias`, or NOT_FOUND.
        std::size_t Find(std::string_view alias, std::uint64_t hash) const {
            if (slots.empty()) {
                return NOT_FOUND;
            }
            const std::size_t mask = slots.size() - 1;
            for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
                const Slot& slot = slots[at];
                if (slot.generator == nullptr) {
                    return NOT_FOUND;
                }
                if (slot.hash == hash && slot.generator->alias.View() == alias) {
                    return at;
                }
            }
        }
        /// Puts `generator` in the first free slot of its probe (room is made first)
        /// and answers that slot.
        std::size_t Insert(std::uint64_t hash, Generator* generator);
        /// The generator in slot `at`, null when the slot is empty or beyond the table.
        Generator* GeneratorAt(std::size_t at) const {
            return at < slots.size() ? slots[at].generator : nullptr;
        }
        /// Empties slot `at`, moving later slots of the same probe back into the gap
        /// so that no probe ever crosses an empty slot it should not.
        void Erase(std::size_t at);
        /// Doubles the slots when one more entry would fill more than three quarters.
        void MakeRoomForOne() {
            if (slots.empty() || (count + 1) * 4 > slots.size() * 3) {
                Grow();
            }
        }
        /// Doubles the slots (sixteen when there are none), keeping every entry.
        void Grow();
        /// Frees every generator and spare.
        void FreeAll();

        std::shared_mutex mutex;
        std::vector<Slot> slots;  // a power of two in size, or empty
        std::size_t count = 0;
        // Removed generators for reuse: the first spare_count entries.
        std::array<Generator*, SPARE_GENERATORS> spare{};
        std::size_t spare_count = 0;
    };
    static constexpr std::size_t SHARD_BITS = 2;

    Shard& ShardOf(std::uint64_t hash) { return shards_[hash >> (64 - SHARD_BITS)]; }

    // Where this thread last added or found a generator, and in which table.
    // Only a hint: the slot is read under its shard's lock, and its generator is
    // used only when it holds the alias asked for.
    struct RecentSlot {
        const GeneratorTable* table = nullptr;
        Shard* shard = nullptr;
        std::size_t at = 0;
    };
    /// This thread's RecentSlot. Out of line, so that a call reaches the thread's
    /// storage once.
    [[gnu::noinline]] static RecentSlot& Recent();

    std::array<Shard, std::size_t{1} << SHARD_BITS> shards_;
};

}  // namespace mersenne_twister
