// SceneManager: scenes by name.
//
// A scene is made by a builder registered under its name: a function that
// populates the fresh scene (objects, templates, field values), as a scene
// editor's data would. Loading replaces the active scene:
//   - LoadScene(name): the switch happens at the end of the current frame
//     (after end-of-frame destruction): every object of the old scene is
//     destroyed (OnDestroy runs), the builder runs, Awake runs on the new
//     objects, and the scene-switch listeners are told. Start follows in the
//     next frame.
//   - LoadSceneAsync(name): the builder runs at the end of the current frame
//     into a staged scene whose objects stay dormant (no hooks, not found,
//     not drawn). The operation reports progress 0 until then and exactly
//     0.9f once the staged scene is complete while `allow_scene_activation`
//     is false. With activation allowed, the switch happens at the end of the
//     frame in which the scene is complete or, later, of the frame in which
//     activation was allowed; then progress is 1 and IsDone() is true.
// An unknown name fails at once with platform::Error naming it.
//
// Thread: the frame thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/scene.h"

namespace platform {

class Engine;

/// Populates a fresh scene; objects made while it runs belong to that scene.
using SceneBuilder = std::function<void(Scene& scene)>;

/// A background scene load, shared by the SceneManager and whoever started it.
class SceneLoadOperation {
public:
    /// 0 while queued, exactly 0.9f when loaded and held back, 1 when done.
    float GetProgress() const { return progress_; }
    /// True once the loaded scene replaced the old one.
    bool IsDone() const { return done_; }
    const std::string& GetSceneName() const { return scene_name_; }
    /// Empty, or the message of the failure that ended the load (its builder threw; the
    /// failure also left the frame). A failed load is never done.
    const std::string& GetFailure() const { return failure_; }

    /// False holds the loaded scene back; set it true to let it replace the active one.
    bool allow_scene_activation = true;

    explicit SceneLoadOperation(std::string scene_name) : scene_name_(std::move(scene_name)) {}

private:
    friend class SceneManager;
    std::string scene_name_;
    float progress_ = 0.0f;
    bool done_ = false;
    std::string failure_;
    std::unique_ptr<Scene> staged_;
};

class SceneManager {
public:
    /// Called after a switch, once the old scene is gone and the new one has run Awake.
    using SwitchListener = std::function<void(const Scene& new_scene)>;
    using ListenerId = std::uint64_t;

    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// Registers `builder` under `name`. An empty name, an empty builder or a name
    /// registered already is a programming error (SEAMROAD_ASSERT).
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    std::vector<std::string> GetSceneNames() const;

    /// Loads `name` at the end of this frame (the last request of a frame wins).
    void LoadScene(std::string_view name);
    /// Loads `name` now; for start-up and tools, outside a frame only
    /// (std::logic_error inside one).
    void LoadSceneNow(std::string_view name);
    /// Starts loading `name` in the background (see above).
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

    Scene& GetActiveScene() const { return *active_; }
    /// The scene objects are being built into right now, else the active scene.
    Scene& GetTargetScene() const { return building_ != nullptr ? *building_ : *active_; }
    /// Whether a builder is running.
    bool IsBuilding() const { return building_ != nullptr; }

    ListenerId AddSwitchListener(SwitchListener listener);
    void RemoveSwitchListener(ListenerId id);

    /// The frame loop's scene-switch phase: immediate loads, staging and activation.
    void ProcessSwitches();
    /// Ends every scene (active and staged); the engine calls it when it shuts down.
    void UnloadAll();

private:
    const SceneBuilder& BuilderOf(std::string_view name) const;
    std::unique_ptr<Scene> Build(const std::string& name);
    void Activate(std::unique_ptr<Scene> scene);
    void Unload(Scene& scene);

    Engine& engine_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::unique_ptr<Scene> active_;
    Scene* building_ = nullptr;
    std::uint64_t next_scene_id_ = 1;
    std::string pending_load_;
    bool has_pending_load_ = false;
    std::deque<std::shared_ptr<SceneLoadOperation>> async_loads_;
    std::vector<std::pair<ListenerId, SwitchListener>> listeners_;
    ListenerId next_listener_id_ = 1;
};

}  // namespace platform
