// The noise plug-in's generators, keyed by the caller's alias.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "plugins/libnoise/noise_graph.h"

namespace lib_noise_plugin {

/// One generator: its own graph of libnoise modules, used by one thread at a time.
struct Generator {
    std::mutex mutex;
    NoiseGraph graph;
};

/// Safe for concurrent use: one hash map under a shared_mutex. Lookups hold it
/// shared, adds and removals exclusively. A generator found by Find stays alive
/// while the caller holds it, even when it is removed meanwhile.
class GeneratorTable {
public:
    /// Registers an empty generator under `alias`; false when the alias is present.
    /// Throws std::bad_alloc.
    bool Add(std::string_view alias);
    /// Removes the generator under `alias`; false when there was none.
    bool Remove(std::string_view alias);
    /// Removes every generator.
    void Clear();
    /// The generator under `alias`, or null.
    std::shared_ptr<Generator> Find(std::string_view alias) const;

private:
    // Lookups by string_view, without copying the alias.
    struct AliasHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view alias) const {
            return std::hash<std::string_view>{}(alias);
        }
    };
    using Map =
        std::unordered_map<std::string, std::shared_ptr<Generator>, AliasHash, std::equal_to<>>;

    mutable std::shared_mutex mutex_;
    Map generators_;
};

}  // namespace lib_noise_plugin
