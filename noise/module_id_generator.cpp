#include "noise/module_id_generator.h"

#include <mutex>

namespace Ovra::LibNoiseModules {

namespace {

std::mutex& InstanceLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<ModuleIDGenerator>& TheInstance() {
    static std::shared_ptr<ModuleIDGenerator> instance;
    return instance;
}

}  // namespace

std::shared_ptr<ModuleIDGenerator> ModuleIDGenerator::Instance() {
    std::lock_guard<std::mutex> guard(InstanceLock());
    auto& instance = TheInstance();
    if (!instance) {
        instance.reset(new ModuleIDGenerator);
    }
    return instance;
}

bool ModuleIDGenerator::Destroy() {
    std::shared_ptr<ModuleIDGenerator> dropped;
    {
        std::lock_guard<std::mutex> guard(InstanceLock());
        dropped = std::move(TheInstance());
        TheInstance().reset();
    }
    return dropped != nullptr;
}

std::uint64_t ModuleIDGenerator::GetNewID() {
    return last_id.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace Ovra::LibNoiseModules
