// ModuleIDGenerator: the single source of noise module ids.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Ovra::LibNoiseModules {

/// Hands out module ids 1, 2, 3, ... Safe for concurrent use: the single generator
/// is created at most once, and each id is drawn in one atomic step.
class ModuleIDGenerator {
public:
    ModuleIDGenerator(const ModuleIDGenerator&) = delete;
    ModuleIDGenerator& operator=(const ModuleIDGenerator&) = delete;

    /// The single generator, created with last id 0 on first use.
    static std::shared_ptr<ModuleIDGenerator> Instance();
    /// Drops the single generator: the next Instance starts again at id 1 (ids made
    /// before and after can then coincide). False when there was none.
    static bool Destroy();

    /// A new id: the last id plus 1. Never 0.
    std::uint64_t GetNewID();
    /// Instance()->GetNewID() without taking the lock or a reference once the
    /// single generator exists; what every new description draws its id with.
    static std::uint64_t NewIDOfInstance();
    /// The last id handed out; 0 in a new generator.
    std::uint64_t GetLastID() const { return last_id.load(std::memory_order_relaxed); }

private:
    ModuleIDGenerator() = default;

    std::atomic<std::uint64_t> last_id{0};
};

}  // namespace Ovra::LibNoiseModules
