#include "plugins/mersenne_twister/generator_table.h"

#include <utility>

namespace mersenne_twister {

static_assert(sizeof(std::size_t) == 8, "the shard index takes the top bits of a 64-bit hash");

bool GeneratorTable::Add(std::string_view alias) {
    const Key key{alias, std::hash<std::string_view>{}(alias)};
    Shard& shard = ShardOf(key);
    // Allocate outside the lock; a refused add just drops the new stream.
    auto stream = std::make_unique<RandomStream>();
    std::string text(alias);
    std::unique_lock lock(shard.mutex);
    if (shard.streams.find(key) != shard.streams.end()) {
        return false;
    }
    shard.streams.emplace(std::move(text), std::move(stream));
    return true;
}

bool GeneratorTable::Remove(std::string_view alias) {
    const Key key{alias, std::hash<std::string_view>{}(alias)};
    Shard& shard = ShardOf(key);
    std::unique_ptr<RandomStream> removed;
    std::unique_lock lock(shard.mutex);
    const auto found = shard.streams.find(key);
    if (found == shard.streams.end()) {
        return false;
    }
    removed = std::move(found->second);
    shard.streams.erase(found);
    return true;
}

void GeneratorTable::Clear() {
    for (Shard& shard : shards_) {
        std::unique_lock lock(shard.mutex);
        shard.streams.clear();
    }
}

}  // namespace mersenne_twister
