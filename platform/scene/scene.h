// Scene: one loaded scene — a name, an id and the objects that belong to it.
// Scenes are made by the SceneManager from registered builders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/handle.h"

namespace platform {

class GameObject;
class Mesh;

class Scene {
public:
    Scene(std::uint64_t id, std::string name) : id_(id), name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Unique per load: loading the same name again gives a new id.
    std::uint64_t GetId() const { return id_; }
    const std::string& GetName() const { return name_; }
    /// Whether this is the scene the frame runs (not staged, not unloaded).
    bool IsActive() const { return active_; }
    /// The live root objects of this scene, templates included, in creation order.
    std::vector<Handle<GameObject>> GetRootObjects() const;
    /// Hands `mesh` to the scene: it is destroyed when the scene ends.
    void AdoptMesh(Handle<Mesh> mesh) { owned_meshes_.push_back(mesh); }

private:
    friend class SceneManager;
    friend class Engine;
    std::uint64_t id_;
    std::string name_;
    bool active_ = false;
    std::vector<Handle<Mesh>> owned_meshes_;
};

}  // namespace platform
