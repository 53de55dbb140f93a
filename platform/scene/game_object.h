// GameObject: a scene object — name, tag, active flag, one Transform and an
// ordered list of components.
//
// Scene objects belong to the engine (a platform::Engine must exist) and to
// one scene: the one being built when they are made, else the active scene.
// Code refers to them by Handle<GameObject>. Destruction is deferred to the
// end of the frame: until then the object stays live (IsDestroyPending tells
// it apart), destroying again is harmless, and children go with their parent.
//
// Templates: an object made with CreateTemplate (and everything below it) is
// scene data for cloning only. It gets no hooks, is not found by FindWithTag
// or Find, is not drawn or simulated, and ends with its scene. Instantiate
// copies a template, or any other object, into a new root object.
//
// Thread: the frame thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace platform {

class Scene;

class GameObject final : public PoolEntry {
public:
    using HandleBase = GameObject;

    /// A new active root object at the origin. Fails with std::logic_error when no
    /// platform::Engine exists.
    static Handle<GameObject> Create(std::string name = "GameObject");
    /// A new root template object (see above).
    static Handle<GameObject> CreateTemplate(std::string name);
    /// A copy of `original` and everything below it as a new root object of the
    /// current scene: the root gets the original's world position, rotation and
    /// scale; names, tags, active flags, local placements below the root and every
    /// component with its field values are copied (then RemapReferences runs on
    /// each copied component, then Awake). The copy is never a template.
    /// Fails with MissingObjectError when `original` is none or destroyed.
    static Handle<GameObject> Instantiate(const Handle<GameObject>& original);
    /// The first object (in creation order) of the active scene with this exact tag
    /// that is active in the hierarchy, or none.
    static Handle<GameObject> FindWithTag(std::string_view tag);
    /// The first object of the active scene with this exact name that is active in
    /// the hierarchy, or none.
    static Handle<GameObject> Find(std::string_view name);

    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Handle<GameObject> GetHandle() const { return Handle<GameObject>::Of(*this); }
    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& GetTag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    /// Shows (true) or hides (false) the object and everything below it. Hiding
    /// ends the routines of its components; showing an object for the first time
    /// runs Awake of its components.
    void SetActive(bool active);
    bool IsActiveSelf() const { return active_self_; }
    /// Active itself and every ancestor active.
    bool IsActiveInHierarchy() const;
    /// Part of a template hierarchy (its root was made by CreateTemplate).
    bool IsTemplate() const;
    bool IsDestroyPending() const { return destroy_pending_; }
    /// The scene this object belongs to.
    Scene& GetScene() const;

    Transform& GetTransform() const { return *transform_; }
    Handle<Transform> GetTransformHandle() const { return Handle<Transform>::Of(*transform_); }

    /// Attaches a new T (constructed from `args`) and returns it. Awake runs at once
    /// when the object is active in the active scene and no scene is being built
    /// (a scene build runs Awake when it is complete).
    template <class T, class... Args>
    Handle<T> AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>,
                      "components derive from platform::Component");
        static_assert(!std::is_same_v<T, Transform>, "every object has exactly one Transform");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = static_cast<T&>(AttachComponent(std::move(component)));
        return Handle<T>::Of(added);
    }
    /// The first component that is a T (or derived from T), or none.
    template <class T>
    Handle<T> GetComponent() const {
        for (Component* c : components_) {
            if (auto* typed = detail::ComponentAs<T>(c))
                return Handle<T>::Of(*typed);
        }
        return {};
    }
    /// Every component that is a T, in attach order.
    template <class T>
    std::vector<Handle<T>> GetComponents() const {
        std::vector<Handle<T>> found;
        for (Component* c : components_) {
            if (auto* typed = detail::ComponentAs<T>(c))
                found.push_back(Handle<T>::Of(*typed));
        }
        return found;
    }
    /// The first T on this object or below it (depth first, attach order), or none.
    template <class T>
    Handle<T> GetComponentInChildren() const {
        if (Handle<T> own = GetComponent<T>(); !own.IsNone())
            return own;
        for (Transform* child : transform_->GetChildren()) {
            if (Handle<T> found = child->GetGameObject().GetComponentInChildren<T>();
                !found.IsNone())
                return found;
        }
        return {};
    }
    /// All components in attach order; the Transform comes first.
    const std::vector<Component*>& GetAllComponents() const { return components_; }

private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    GameObject(std::string name, Scene& scene);
    static GameObject& Make(std::string name);
    Component& AttachComponent(std::unique_ptr<Component> component);

    std::string name_;
    std::string tag_ = "Untagged";
    bool active_self_ = true;
    bool template_root_ = false;
    bool destroy_pending_ = false;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<Component*> components_;
};

/// Asks for the end of `object` (and its children) at the end of the frame; none,
/// destroyed or already pending objects are ignored.
void Destroy(const Handle<GameObject>& object);
/// Asks for the end of one component at the end of the frame. The Transform cannot be
/// destroyed on its own (a programming error: SEAMROAD_ASSERT, else ignored); destroy
/// its object instead.
void Destroy(const Handle<Component>& component);
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
void Destroy(const Handle<T>& component) {
    Destroy(Handle<Component>(component));
}

}  // namespace platform
