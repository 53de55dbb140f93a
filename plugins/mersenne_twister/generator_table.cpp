#include "plugins/mersenne_twister/generator_table.h"

#include <utility>

namespace mersenne_twister {

static_assert(sizeof(std::size_t) == 8, "the shard index takes the top bits of a 64-bit hash");

bool GeneratorTable::Add(std::string_view alias) {
    const Key key{alias, std::hash<std::string_view>{}(alias)};
    Shard& shard = ShardOf(key);
    std::string text(alias);
    std::unique_lock lock(shard.mutex);
    if (shard.streams.find(key) != shard.streams.end()) {
        return false;
    }
    std::unique_ptr<RandomStream> stream;
    if (shard.spare_count == 0) {
        // Made under the lock, but only while the shard has no spare stream.
        stream = std::make_unique<RandomStream>();
    } else {
        stream = std::move(shard.spare[--shard.spare_count]);
        stream->Restart();
    }
    shard.streams.emplace(std::move(text), std::move(stream));
    return true;
}

bool GeneratorTable::Remove(std::string_view alias) {
    const Key key{alias, std::hash<std::string_view>{}(alias)};
    Shard& shard = ShardOf(key);
    // Declared before the lock, so that a stream not kept is freed after it.
    std::unique_ptr<RandomStream> removed;
    std::unique_lock lock(shard.mutex);
    const auto found = shard.streams.find(key);
    if (found == shard.streams.end()) {
        return false;
    }
    removed = std::move(found->second);
    shard.streams.erase(found);
    if (shard.spare_count < SPARE_STREAMS) {
        shard.spare[shard.spare_count++] = std::move(removed);
    }
    return true;
}

void GeneratorTable::Clear() {
    for (Shard& shard : shards_) {
        std::unique_lock lock(shard.mutex);
        shard.streams.clear();
        for (std::size_t i = 0; i < shard.spare_count; ++i) {
            shard.spare[i].reset();
        }
        shard.spare_count = 0;
    }
}

}  // namespace mersenne_twister
