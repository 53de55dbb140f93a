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
    const auto found = generators_.find(alias);
    if (found == generators_.end()) {
        return false;
    }
    removed = std::move(found->second);
    generators_.erase(found);
    lock.unlock();
    return true;
}

void GeneratorTable::Clear() {
    Map removed;
    {
        std::unique_lock lock(mutex_);
        removed.swap(generators_);
    }
}

std::shared_ptr<Generator> GeneratorTable::Find(std::string_view alias) const {
    std::shared_lock lock(mutex_);
    const auto found = generators_.find(alias);
    return found == generators_.end() ? nullptr : found->second;
}

}  // namespace lib_noise_plugin
