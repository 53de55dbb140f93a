#include "plugins/libnoise/generator_table.h"

#include <utility>

namespace lib_noise_plugin {

bool GeneratorTable::Add(std::string_view alias) {
    auto generator = std::make_shared<Generator>();
    std::string key(alias);
    std::unique_lock lock(mutex_);
    return generators_.try_emplace(std::move(key), std::move(generator)).second;
}

bool GeneratorTable::Remove(std::string_view alias) {
    std::shared_ptr<Generator> removed;  // released after the lock, outside it
    std::unique_lock lock(mutex_);
    const auto found = generators_.find(std::string(alias));
    if (found == generators_.end()) {
        return false;
    }
    removed = std::move(found->second);
    generators_.erase(found);
    lock.unlock();
    return true;
}

void GeneratorTable::Clear() {
    std::unordered_map<std::string, std::shared_ptr<Generator>> removed;
    {
        std::unique_lock lock(mutex_);
        removed.swap(generators_);
    }
}

std::shared_ptr<Generator> GeneratorTable::Find(std::string_view alias) const {
    const std::string key(alias);
    std::shared_lock lock(mutex_);
    const auto found = generators_.find(key);
    return found == generators_.end() ? nullptr : found->second;
}

}  // namespace lib_noise_plugin
