// Component: a behaviour attached to a scene object, called by the engine.
//
// A component class derives from CloneableComponent<Self> (or
// CloneableComponent<Self, SomeComponentBase>) and overrides, as public
// members, the hooks it needs: the frame loop calls FixedUpdate, Update,
// LateUpdate and OnGUI only on the classes that override them (see
// GetFrameHooks). Its public fields are plain members that the scene sets;
// cloning a scene object copy-constructs each component, so every field value
// carries over (write a copy constructor where a field must not be shared).
//
// Hooks, in the order the frame loop calls them (see engine.h):
//   Awake        once, when the component exists on an active object of the
//                active scene (at AddComponent, after a clone, after a scene
//                build, or when its object is first activated);
//   Start        once, in the start phase of the first frame it takes part in;
//   FixedUpdate  every fixed step (0.02 s of scaled time), before physics;
//   OnTriggerEnter / OnTriggerExit  trigger contacts reported by physics;
//   Update, then routine steps, then LateUpdate   every frame;
//   OnGUI        in the GUI pass after rendering;
//   OnDestroy    at end-of-frame destruction (only if Awake ran).
// Hooks run only while the component is enabled, its object is active in the
// hierarchy, not a template, in the active scene and not marked for
// destruction. A hook that throws is reported through the log (see
// Engine::SetHookErrorPolicy) and the frame carries on.
//
// Components belong to the engine: make them with GameObject::AddComponent,
// refer to them by Handle<T>, end them with platform::Destroy.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/base/handle.h"
#include "platform/scene/routine.h"

namespace platform {

class Collider;
class CloneMap;
class Engine;
class GameObject;
class Transform;

/// The per-frame hooks as bits of a FrameHookSet: the frame loop calls a hook
/// only on the components whose class overrides it.
using FrameHookSet = std::uint8_t;
inline constexpr FrameHookSet FIXED_UPDATE_HOOK = 1;
inline constexpr FrameHookSet UPDATE_HOOK = 2;
inline constexpr FrameHookSet LATE_UPDATE_HOOK = 4;
inline constexpr FrameHookSet GUI_HOOK = 8;
inline constexpr FrameHookSet ALL_FRAME_HOOKS =
    FIXED_UPDATE_HOOK | UPDATE_HOOK | LATE_UPDATE_HOOK | GUI_HOOK;

class Component : public PoolEntry {
public:
    using HandleBase = Component;

    virtual ~Component();
    Component& operator=(const Component&) = delete;

    /// The scene object this component is attached to.
    GameObject& GetGameObject() const;
    Handle<GameObject> GetGameObjectHandle() const;
    /// The transform of the scene object.
    Transform& GetTransform() const;
    Handle<Component> GetHandle() const { return Handle<Component>::Of(*this); }

    /// The first component of type T (or derived from T) on the same object, or none.
    template <class T>
    Handle<T> GetComponent() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    /// Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    /// True between platform::Destroy and the end-of-frame destruction.
    bool IsDestroyPending() const { return destroy_pending_; }
    /// Whether this is a Collider or a Rigidbody, the components physics takes in.
    bool IsPhysicsPart() const { return physics_part_; }

    // Routines (see routine.h). Starting one runs its first step at once and
    // rethrows a failure of that step. Fails with std::logic_error when the
    // object is not active in the hierarchy or the component is being destroyed.
    RoutineId StartRoutine(Routine routine);
    RoutineId StartRoutine(std::function<RoutineStep()> step);
    /// Ends the routine; unknown or finished ids are ignored.
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    /// Routines that have not ended yet.
    std::size_t GetRoutineCount() const;

    // Hooks; the defaults do nothing.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnDestroy() {}
    virtual void OnGUI() {}

    /// A copy of this component with every field value (CloneableComponent provides it).
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    /// The per-frame hooks (FixedUpdate, Update, LateUpdate, OnGUI) the engine calls on
    /// this component, read once when it is added. CloneableComponent answers with
    /// those its class overrides; the default, every hook, suits any class.
    virtual FrameHookSet GetFrameHooks() const { return ALL_FRAME_HOOKS; }
    /// Called on a clone after the whole object tree was copied: a component whose
    /// fields point at objects or components inside the cloned tree maps them onto
    /// their copies here (`field = map.Map(field)`). The default keeps every reference.
    virtual void RemapReferences(const CloneMap& /*map*/) {}

protected:
    Component() = default;
    /// Copies the enabled flag (and what kind of component it is); engine state (owner,
    /// hooks run, routines) starts afresh.
    Component(const Component& other);
    /// For the constructors of Collider and Rigidbody: see IsPhysicsPart.
    void MarkPhysicsPart() { physics_part_ = true; }

private:
    friend class Engine;
    friend class GameObject;
    struct RoutineSlot {
        RoutineId id = 0;
        Routine routine;
        std::uint64_t started_frame = 0;
        bool stopped = false;
    };
    void EndRoutines();
    void PruneRoutines();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroy_pending_ = false;
    bool physics_part_ = false;
    bool ended_ = false;     // OnDestroy handled
    int routine_depth_ = 0;  // routine steps of this component running right now
    std::vector<RoutineSlot> routines_;
};

namespace detail {
/// The per-frame hooks that T or one of its bases below Component overrides.
/// `&T::Update` names the member that lookup finds from T: its type names
/// Component as the class only when no class in between declares Update.
template <class T>
constexpr FrameHookSet OverriddenFrameHooks() {
    using Hook = void (Component::*)();
    FrameHookSet hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>)
        hooks |= FIXED_UPDATE_HOOK;
    if constexpr (!std::is_same_v<decltype(&T::Update), Hook>)
        hooks |= UPDATE_HOOK;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>)
        hooks |= LATE_UPDATE_HOOK;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), Hook>)
        hooks |= GUI_HOOK;
    return hooks;
}
}  // namespace detail

/// Gives a component class its clone and its frame hooks:
/// `class Car : public CloneableComponent<Car> {...}`; for a class below another
/// component base: `CloneableComponent<MeshCollider, Collider>`.
template <class Derived, class Base = Component>
class CloneableComponent : public Base {
public:
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    FrameHookSet GetFrameHooks() const override { return detail::OverriddenFrameHooks<Derived>(); }

protected:
    CloneableComponent() = default;
    CloneableComponent(const CloneableComponent&) = default;
};

/// Maps references of a cloned tree: objects and components of the original
/// onto their copies; anything outside the tree maps onto itself.
class CloneMap {
public:
    Handle<GameObject> MapObject(const Handle<GameObject>& original) const;
    Component* MapComponent(const Component* original) const;

    template <class T>
    Handle<T> Map(const Handle<T>& original) const {
        if constexpr (std::is_base_of_v<Component, T>) {
            Component* copy = MapComponent(original.Get());
            return copy != nullptr ? Handle<T>::Of(static_cast<T&>(*copy)) : original;
        } else {
            return MapObject(original);
        }
    }

private:
    friend class GameObject;
    std::vector<std::pair<const GameObject*, GameObject*>> objects_;
    std::vector<std::pair<const Component*, Component*>> components_;
};

namespace detail {
/// The first component of `object` for which `matches` holds, or null.
Component* FindComponent(const GameObject& object, bool (*matches)(const Component&));

/// `component` as a T, or null. A final class has no subclasses, so comparing the
/// exact type answers without the cast's walk through the class hierarchy.
template <class T>
T* ComponentAs(Component* component) {
    if constexpr (std::is_final_v<T>) {
        return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
    } else {
        return dynamic_cast<T*>(component);
    }
}
}  // namespace detail

template <class T>
Handle<T> Component::GetComponent() const {
    Component* found = detail::FindComponent(GetGameObject(), [](const Component& c) {
        return detail::ComponentAs<T>(const_cast<Component*>(&c)) != nullptr;
    });
    return found != nullptr ? Handle<T>::Of(static_cast<T&>(*found)) : Handle<T>();
}

}  // namespace platform
