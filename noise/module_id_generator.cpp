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

// The single generator for NewIDOfInstance, null when there is none; set and
// cleared under the lock together with TheInstance.
std::atomic<ModuleIDGenerator*>& Current() {
    static std::atomic<ModuleIDGenerator*> current{nullptr};
    return current;
}

// Generators dropped by Destroy stay allocated: a description being made on
// another thread at that moment may still draw its id from one (as if it had been
// made just before the Destroy).
std::vector<std::shared_ptr<ModuleIDGenerator>>& Dropped() {
    static std::vector<std::shared_ptr<ModuleIDGenerator>> dropped;
    return dropped;
}

}  // namespace

std::shared_ptr<ModuleIDGenerator> ModuleIDGenerator::Instance() {
    std::lock_guard<std::mutex> guard(InstanceLock());
    auto& instance = TheInstance();
    if (!instance) {
        instance.reset(new ModuleIDGenerator);
        Current().store(instance.get(), std::memory_order_release);
    }
    return instance;
}

bool ModuleIDGenerator::Destroy() {
    std::lock_guard<std::mutex> guard(InstanceLock());
    std::shared_ptr<ModuleIDGenerator> dropped = std::move(TheInstance());
    TheInstance().reset();
    if (!dropped) {
        return false;
    }
    Current().store(nullptr, std::memory_order_release);
    Dropped().push_back(std::move(dropped));
    return true;
}

std::uint64_t ModuleIDGenerator::NewIDOfInstance() {
    if (ModuleIDGenerator* const current = Current().load(std::memory_order_acquire)) {
        return current->GetNewID();
    }
    return Instance()->GetNewID();
}

std::uint64_t ModuleIDGenerator::GetNewID() {
    return last_id.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace Ovra::LibNoiseModules
