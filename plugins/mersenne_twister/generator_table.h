// The plug-in's table of generators, keyed by the caller's alias.
//
// Safe for concurrent use from many threads: the table is split into shards by
// the alias's hash, each a hash map under its own shared_mutex. Lookups and draws
// hold their shard's lock shared, so draws on different aliases run in parallel
// and a removal never frees a generator that is being drawn from; adds and
// removals hold it exclusively. One alias must be driven by one thread at a time.
// A lookup costs one hash of the alias and one map probe, whatever the number
// of live generators, and allocates nothing.
//
// Callers add and remove generators all the time (a tool lives for one
// generation), so each shard keeps up to two removed streams and hands them to
// the next adds: a stream is 2.5 KB that would otherwise be allocated and
// cleared word by word for every add. The spares hold at most 320 KB in all.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "plugins/mersenne_twister/random_stream.h"

namespace mersenne_twister {

class GeneratorTable {
public:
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
        const Key key{alias, std::hash<std::string_view>{}(alias)};
        Shard& shard = ShardOf(key);
        std::shared_lock lock(shard.mutex);
        const auto found = shard.streams.find(key);
        if (found == shard.streams.end()) {
            return false;
        }
        std::forward<Use>(use)(*found->second);
        return true;
    }

private:
    // An alias with its hash computed once, for both the shard and the map.
    struct Key {
        std::string_view text;
        std::size_t hash;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const std::string& text) const {
            return std::hash<std::string_view>{}(text);
        }
        std::size_t operator()(const Key& key) const { return key.hash; }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(const std::string& a, const std::string& b) const { return a == b; }
        bool operator()(const Key& a, const std::string& b) const { return a.text == b; }
        bool operator()(const std::string& a, const Key& b) const { return a == b.text; }
    };
    static constexpr std::size_t SPARE_STREAMS = 2;
    // Own cache lines, so that threads on different shards do not share one.
    struct alignas(64) Shard {
        std::shared_mutex mutex;
        std::unordered_map<std::string, std::unique_ptr<RandomStream>, KeyHash, KeyEqual> streams;
        // Removed streams for reuse: the first spare_count entries.
        std::array<std::unique_ptr<RandomStream>, SPARE_STREAMS> spare;
        std::size_t spare_count = 0;
    };
    static constexpr std::size_t SHARD_BITS = 6;

    // The top bits pick the shard; the map's buckets use the hash modulo a prime.
    Shard& ShardOf(const Key& key) { return shards_[key.hash >> (64 - SHARD_BITS)]; }

    std::array<Shard, std::size_t{1} << SHARD_BITS> shards_;
};

}  // namespace mersenne_twister
