/*
 * Switches scenes in two steps: Build runs a registered builder into a fresh scene, then Activate
 * unloads the old scene, installs the new one, awakens it and tells the listeners. LoadScene and
 * LoadSceneAsync only record a request that ProcessSwitches carries out later, while LoadSceneNow
 * takes both steps on the spot. Because Build finishes before Activate starts, a builder that
 * throws leaves the active scene in place. While a builder runs, building_ points at its scene,
 * which makes that scene the target for new objects.
 */
#include "platform/scene/scene_manager.h"

#include <stdexcept>

#include "platform/base/assert.h"
#include "platform/base/errors.h"
#include "platform/scene/engine.h"
#include "platform/scene/mesh.h"

namespace platform {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    // An unnamed scene with id 1 is active from the start, so GetActiveScene can dereference
    // active_ before anything is loaded.
    active_ = std::make_unique<Scene>(next_scene_id_++, "");
    active_->active_ = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    SEAMROAD_ASSERT(!name.empty(), "RegisterScene: a scene needs a name");
    SEAMROAD_ASSERT(builder, "RegisterScene: scene '" + name + "' has no builder");
    SEAMROAD_ASSERT(!builders_.contains(name),
                    "RegisterScene: a scene named '" + name + "' is registered already");
    // Without assertions a second registration of a name leaves the first in place.
    builders_.emplace(std::move(name), std::move(builder));
}

bool SceneManager::HasScene(std::string_view name) const {
    return builders_.contains(name);
}

std::vector<std::string> SceneManager::GetSceneNames() const {
    std::vector<std::string> names;
    // The map is ordered, so names come out sorted rather than in registration order.
    for (const auto& [name, builder] : builders_)
        names.push_back(name);
    return names;
}

const SceneBuilder& SceneManager::BuilderOf(std::string_view name) const {
    const auto it = builders_.find(name);
    if (it == builders_.end()) {
        throw Error("no scene named '" + std::string(name) + "' is registered");
    }
    return it->second;
}

void SceneManager::LoadScene(std::string_view name) {
    // Called only for its throw: an unknown name fails here, before a request is recorded.
    BuilderOf(name);
    pending_load_ = std::string(name);
    has_pending_load_ = true;
}

void SceneManager::LoadSceneNow(std::string_view name) {
    BuilderOf(name);
    if (engine_.GetPhase() != FramePhase::NONE) {
        throw std::logic_error("LoadSceneNow('" + std::string(name) +
                               "') called inside a frame; use LoadScene");
    }
    Activate(Build(std::string(name)));
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    BuilderOf(name);
    auto operation = std::make_shared<SceneLoadOperation>(std::string(name));
    // ProcessSwitches works on the front entry only, so an operation that is held back keeps later
    // ones waiting at progress 0.
    async_loads_.push_back(operation);
    return operation;
}

std::unique_ptr<Scene> SceneManager::Build(const std::string& name) {
    // Builders cannot nest, because building_ can name only one target scene.
    if (building_ != nullptr) {
        throw std::logic_error("scene '" + name + "' cannot be built while scene '" +
                               building_->GetName() + "' is being built");
    }
    const SceneBuilder& builder = BuilderOf(name);
    auto scene = std::make_unique<Scene>(next_scene_id_++, name);
    building_ = scene.get();
    try {
        builder(*scene);
    } catch (...) {
        building_ = nullptr;
        // Objects and meshes made before the throw are released while the scene they belong to
        // still exists; the unique_ptr frees it during unwinding.
        Unload(*scene);
        throw;
    }
    building_ = nullptr;
    return scene;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
    Unload(*active_);
    active_ = std::move(scene);
    active_->active_ = true;
    engine_.AwakeScene(*active_);
    // Iterating over a copy lets a listener add or remove listeners; one removed midway is still
    // called for this switch.
    for (const auto& [id, listener] : std::vector(listeners_))
        listener(*active_);
}

void SceneManager::Unload(Scene& scene) {
    engine_.DestroyObjectsOf(scene);
    for (const Handle<Mesh>& mesh : scene.owned_meshes_)
        Destroy(mesh);
    scene.owned_meshes_.clear();
    scene.active_ = false;
}

SceneManager::ListenerId SceneManager::AddSwitchListener(SwitchListener listener) {
    const ListenerId id = next_listener_id_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSwitchListener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void SceneManager::ProcessSwitches() {
    if (has_pending_load_) {
        // The request is cleared before building, so a throwing builder is not retried next frame
        // and a LoadScene call made during the switch stays recorded.
        has_pending_load_ = false;
        Activate(Build(std::exchange(pending_load_, std::string())));
    }
    if (async_loads_.empty())
        return;
    // This copy keeps the operation alive after pop_front drops the queue's reference.
    const std::shared_ptr<SceneLoadOperation> operation = async_loads_.front();
    if (!operation->staged_) {
        try {
            operation->staged_ = Build(operation->scene_name_);
        } catch (const std::exception& failure) {
            operation->failure_ = failure.what();
            async_loads_.pop_front();
            throw;
        } catch (...) {
            operation->failure_ = "unknown failure";
            async_loads_.pop_front();
            throw;
        }
        operation->progress_ = 0.9f;
    }
    if (operation->allow_scene_activation) {
        // Popped before activation: if Activate threw with the operation still in front, its
        // staged_ would be empty and the scene would be built again.
        async_loads_.pop_front();
        Activate(std::move(operation->staged_));
        // Set after Activate returns, so listeners still see 0.9 and IsDone() false.
        operation->progress_ = 1.0f;
        operation->done_ = true;
    }
}

void SceneManager::UnloadAll() {
    for (const std::shared_ptr<SceneLoadOperation>& operation : async_loads_) {
        if (operation->staged_)
            Unload(*operation->staged_);
        operation->staged_.reset();
    }
    async_loads_.clear();
    has_pending_load_ = false;
    // The Scene object itself stays allocated, emptied and inactive, so GetActiveScene keeps a
    // valid target.
    Unload(*active_);
}

}  // namespace platform
