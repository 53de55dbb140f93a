// The noise plug-in's generators, keyed by the caller's alias.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/libnoise/noise_graph.h"

namespace lib_noise_plugin {

/// One generator: its own graph of libnoise modules, used by one thread at a time.
struct Generator {
    std::mutex mutex;
    NoiseGraph graph;
    /// The alias it is registered under; written only while it is not registered.
    std::string alias;
};

/// Safe for concurrent use: lookups hold a shared_mutex shared, adds and removals
/// exclusively.
///
/// The system registers a generator for every evaluation and removes it right
/// after, so the table is built for that churn: an open-addressing table (linear
/// probing, at most half full, removal by shifting the following entries back)
/// that allocates nothing per entry, and a few removed generators that nobody holds
/// any more are kept, emptied, for the next adds: their alias text and the graph's
/// storage are reused.
///
/// Each generator is driven through several entries in a row by one thread (added,
/// filled, evaluated, cleared, removed), so every thread remembers the generator it
/// last added or found, with its slot and the table's version at that moment. The
/// version changes with every add, removal and clear; while it stands, the
/// remembered generator is still under its alias in that slot, and a lookup of the
/// same alias takes it without the lock, the hash or the probe. What a thread
/// remembers also holds the generator, so it is never recycled while remembered.
class GeneratorTable {
public:
    GeneratorTable();
    ~GeneratorTable();
    GeneratorTable(const GeneratorTable&) = delete;
    GeneratorTable& operator=(const GeneratorTable&) = delete;

    /// Registers an empty generator under `alias`; false when the alias is present.
    /// Throws std::bad_alloc.
    bool Add(std::string_view alias);
    /// Removes the generator under `alias`; false when there was none.
    bool Remove(std::string_view alias);
    /// Removes every generator.
    void Clear();
    /// The generator under `alias`, or null. The calling thread remembers it (see
    /// above), which holds it: valid, even if another thread removes it meanwhile,
    /// until this thread's next call into the table.
    Generator* Find(std::string_view alias) const;

    /// Removed generators kept for reuse, at most.
    static constexpr std::size_t kMaxSpare = 4;

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::shared_ptr<Generator> generator;  // null: the slot is free
    };

    static std::uint64_t Hash(std::string_view alias);
    /// The slot holding `alias`, or the free slot where the probe for it ends.
    std::size_t Probe(std::string_view alias, std::uint64_t hash) const;
    /// Doubles the slots (or makes the first ones) and places every entry anew.
    void Grow();
    /// Frees slot `index` and moves later entries of its probe run back into the gap.
    std::shared_ptr<Generator> Take(std::size_t index);
    /// Takes `removed` into the spares, emptied, when there is room and nobody else
    /// holds it; answers whether it did. Called under the exclusive lock.
    bool Recycle(std::shared_ptr<Generator>& removed);

    mutable std::shared_mutex mutex_;
    /// Renewed (under the exclusive lock) by every add, removal and clear; never 0.
    std::atomic<std::uint64_t> version_;
    std::vector<Slot> slots_;  // a power of two in size, or empty
    std::size_t count_ = 0;
    std::vector<std::shared_ptr<Generator>> spare_;  // empty graphs nobody else holds
};

}  // namespace lib_noise_plugin
