// Engine: the running engine — scene objects, the frame loop, time, input and
// scenes. One Engine exists at a time; the game, the tools and tests make one
// (e.g. as a local), drive it frame by frame with RunFrame, and drop it, which
// destroys every remaining scene object.
//
// One frame (RunFrame), in this order:
//    1. input       hooks' PollInput, then the pushed input is applied
//    2. start       Start of every component that has not started yet
//    3. fixed steps as many 0.02 s steps of scaled time as are due: each runs
//                   every FixedUpdate, then the hooks' PhysicsStep (physics,
//                   which reports trigger contacts)
//    4. update      every Update
//    5. routines    one step of every running routine
//    6. late update every LateUpdate
//    7. render      the hooks' Render
//    8. GUI         hooks' BeginGui, every OnGUI, hooks' EndGui
//    9. destroy     end-of-frame destruction (OnDestroy, then release)
//   10. scenes      scene switch (SceneManager)
//   11. end         hooks' EndFrame
// Components added during a frame take part from the next frame on (their
// Start runs in its start phase); those added by a Start start in the same
// phase. A phase visits only the components whose class overrides its hook
// (Component::GetFrameHooks), in creation order. Headless runs pass a fixed
// step to RunFrame; the window's loop passes the measured real time.
//
// Thread: the frame thread only (the thread that made the Engine).
//
// The core's types, one per header: Vector2, Vector3, Quaternion, Matrix4x4,
// Color, Bounds (maths); Handle<T> (handle.h); GameObject, Transform,
// Component / CloneableComponent, CloneMap (scene objects); Routine, NextFrame;
// Mesh, CombineInstance, MeshFilter, Renderer, MeshRenderer, Material, Shader;
// Collider, MeshCollider; Time; Input, ScriptedInput; Scene, SceneManager,
// SceneLoadOperation; FrameHooks, ComponentListener; Application (quit).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/base/handle.h"
#include "platform/scene/frame_hooks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/input.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/time.h"

namespace platform {

class Collider;

/// What happens when a hook or a routine step throws.
enum class HookErrorPolicy {
    LOG,      // write "<Hook> of <Type> on '<object>': <message>" at error level, carry on
    RETHROW,  // let the failure out of RunFrame (the rest of the frame is skipped)
};

/// The phase the frame loop is in; NONE between frames.
enum class FramePhase {
    NONE,
    INPUT,
    START,
    FIXED_UPDATE,
    UPDATE,
    ROUTINES,
    LATE_UPDATE,
    RENDER,
    GUI,
    DESTROY,
    SCENE_SWITCH,
    END
};

class Engine {
public:
    /// Makes the engine with an empty active scene named "". std::logic_error when
    /// another Engine exists.
    Engine();
    /// Destroys every scene object (running OnDestroy) and every scene.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine; std::logic_error when there is none.
    static Engine& Instance();
    /// The running engine or null.
    static Engine* TryInstance();
    /// Whether the calling thread may touch engine objects: the thread that made the
    /// running engine (any thread while no engine runs). Checked by SEAMROAD_ASSERT
    /// where scene objects and meshes are made and destroyed.
    static bool IsFrameThread();

    /// Runs one frame of `real_seconds` (see above). platform::Error for a
    /// negative or non-finite step, std::logic_error when called from inside a frame.
    void RunFrame(float real_seconds);
    /// RunFrame `count` times with the same step.
    void RunFrames(int count, float real_seconds);
    FramePhase GetPhase() const { return phase_; }

    Time& GetTime() { return time_; }
    Input& GetInput() { return input_; }
    SceneManager& GetSceneManager() { return *scenes_; }

    /// Registers `hooks` (not owned; must outlive its registration). Registering twice
    /// is ignored.
    void AddFrameHooks(FrameHooks* hooks);
    void RemoveFrameHooks(FrameHooks* hooks);
    void AddComponentListener(ComponentListener* listener);
    void RemoveComponentListener(ComponentListener* listener);

    void SetHookErrorPolicy(HookErrorPolicy policy) { hook_error_policy_ = policy; }
    HookErrorPolicy GetHookErrorPolicy() const { return hook_error_policy_; }

    /// Runs OnTriggerEnter(other) on every component of `receiver`'s object that may
    /// take hooks. Physics calls it for each side of a new trigger contact.
    void SendTriggerEnter(Collider& receiver, Collider& other);
    void SendTriggerExit(Collider& receiver, Collider& other);

    /// Every component of type T on objects of the active scene (templates and staged
    /// scenes excluded), in creation order; with `include_inactive` false only those
    /// whose object is active in the hierarchy.
    template <class T>
    std::vector<Handle<T>> FindComponents(bool include_inactive = false) const {
        std::vector<Handle<T>> found;
        for (const Handle<Component>& handle : components_) {
            Component* c = handle.Get();
            if (c == nullptr)
                continue;
            // The type first: it rules out most components at less cost than the
            // scene test's walks up the hierarchy.
            T* typed = detail::ComponentAs<T>(c);
            if (typed != nullptr && InActiveScene(*c, include_inactive))
                found.push_back(Handle<T>::Of(*typed));
        }
        return found;
    }
    /// Live scene objects of every scene (templates and staged scenes included).
    std::size_t GetObjectCount() const;

    /// Carries out the destruction asked for so far, at once. For tools and tests
    /// between frames; std::logic_error inside a frame (the loop does it at its end).
    void DestroyPending();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend class Scene;
    friend void Destroy(const Handle<GameObject>&);
    friend void Destroy(const Handle<Component>&);

    bool InActiveScene(const Component& component, bool include_inactive) const;
    bool MayRunHooks(const Component& component, bool require_enabled) const;
    void Register(GameObject& object);
    void Register(Component& component);
    void AwakeIfReady(Component& component);
    void AwakeScene(Scene& scene);
    void OnActivated(GameObject& object);
    void OnDeactivated(GameObject& object);
    void RequestDestroy(GameObject& object);
    void RequestDestroy(Component& component);
    void ProcessDestruction();
    void EndComponent(Component& component);
    void DestroyObjectsOf(const Scene& scene);
    void RunStartPhase();
    template <class Call>
    void ForEachHookTarget(const std::vector<Handle<Component>>& targets, const char* hook,
                           Call call);
    void ReportHookFailure(const char* hook, const Component& component, std::exception_ptr e);
    void Compact();

    Time time_;
    Input input_;
    std::unique_ptr<SceneManager> scenes_;
    FramePhase phase_ = FramePhase::NONE;
    HookErrorPolicy hook_error_policy_ = HookErrorPolicy::LOG;
    std::vector<FrameHooks*> hooks_;
    std::vector<ComponentListener*> listeners_;
    std::vector<Handle<GameObject>> objects_;
    std::vector<Handle<Component>> components_;
    // Components in creation order: those not started yet, and those whose class
    // overrides each per-frame hook.
    std::vector<Handle<Component>> unstarted_;
    std::vector<Handle<Component>> fixed_update_targets_;
    std::vector<Handle<Component>> update_targets_;
    std::vector<Handle<Component>> late_update_targets_;
    std::vector<Handle<Component>> gui_targets_;
    std::vector<Handle<GameObject>> pending_objects_;
    std::vector<Handle<Component>> pending_components_;
    bool shutting_down_ = false;
    bool compact_due_ = false;  // a component started or something died since Compact
    std::thread::id frame_thread_ = std::this_thread::get_id();
};

}  // namespace platform
