/*
 * Keeps one process-wide list of shader names with their lit and fog flags, guarded by a mutex.
 * Find and Register hand out addresses into that list which are used after the lock is released;
 * this holds because entries are not removed or changed and the deque does not move them.
 */
#include "platform/scene/shader.h"

#include <deque>
#include <mutex>

#include "platform/base/assert.h"

namespace platform {

namespace {

struct Registry {
    std::mutex mutex;
    std::deque<Shader> shaders;  // a deque keeps every entry's address on growth
    Registry() {
        shaders.emplace_back("Standard", true, true);
        shaders.emplace_back("Unlit/Color", false, false);
        shaders.emplace_back("UI/Default", false, false);
    }
};

Registry& TheRegistry() {
    // Constructed on first use, which the language makes thread-safe, so the built-in entries
    // precede any registered one.
    static Registry registry;
    return registry;
}

}  // namespace

const Shader* Shader::Find(std::string_view name) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (const Shader& shader : registry.shaders) {
        if (shader.GetName() == name)
            return &shader;
    }
    return nullptr;
}

const Shader& Shader::Register(std::string name, bool lit, bool fog) {
    SEAMROAD_ASSERT(!name.empty(), "Shader::Register: a shader needs a name");
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Search and insertion share one lock, so two threads cannot both add the same name.
    for (const Shader& shader : registry.shaders) {
        if (shader.GetName() == name)
            return shader;
    }
    return registry.shaders.emplace_back(std::move(name), lit, fog);
}

std::vector<std::string> Shader::GetNames() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<std::string> names;
    for (const Shader& shader : registry.shaders)
        names.push_back(shader.GetName());
    return names;
}

}  // namespace platform
