/*
 * Creates, clones, finds, activates and destroys scene objects. The object pools own objects and
 * components; a GameObject holds plain pointers to its components, with its Transform first. New
 * objects and the components added to them are registered with the engine before Awake is tried,
 * and Instantiate takes a whole tree through the same steps in separate passes. SetActive and
 * Destroy pass the change on to the engine, which runs Awake, ends routines and carries out the
 * release.
 */
#include "platform/scene/game_object.h"

#include "platform/base/assert.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace platform {

GameObject::GameObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Make(std::string name) {
    Engine& engine = Engine::Instance();
    SEAMROAD_ASSERT(Engine::IsFrameThread(), "scene objects are made on the frame thread only");
    Scene& scene = engine.GetSceneManager().GetTargetScene();
    GameObject& object = ObjectPool<GameObject>::Instance().Insert(
        std::unique_ptr<GameObject>(new GameObject(std::move(name), scene)));
    // The Transform is pooled and owned like other components but is not passed to Register, so it
    // stays out of the engine's component lists.
    Component& transform = ObjectPool<Component>::Instance().Insert(std::make_unique<Transform>());
    transform.owner_ = &object;
    object.transform_ = static_cast<Transform*>(&transform);
    // Room for the handful of components an object usually gets, so that adding them
    // does not grow the list step by step.
    object.components_.reserve(8);
    object.components_.push_back(&transform);
    engine.Register(object);
    return object;
}

Handle<GameObject> GameObject::Create(std::string name) {
    return Make(std::move(name)).GetHandle();
}

Handle<GameObject> GameObject::CreateTemplate(std::string name) {
    GameObject& object = Make(std::move(name));
    // Set before a component can be attached, so AwakeIfReady sees a template and holds Awake
    // back.
    object.template_root_ = true;
    return object.GetHandle();
}

// Awake, where allowed, has run by the time this returns. Register comes first, so listeners know
// the component before its Awake.
Component& GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Engine& engine = Engine::Instance();
    Component& added = ObjectPool<Component>::Instance().Insert(std::move(component));
    added.owner_ = this;
    components_.push_back(&added);
    engine.Register(added);
    engine.AwakeIfReady(added);
    return added;
}

namespace {

// Copies names, tags and local transforms, parents first, and records each pair in order.
// Components, active flags and template_root_ are not copied here, so the copy of a template is an
// ordinary object.
GameObject& CopyTree(const GameObject& source, Transform* parent_copy,
                     std::vector<std::pair<const GameObject*, GameObject*>>& order) {
    Handle<GameObject> handle = GameObject::Create(source.GetName());
    GameObject& copy = *handle;
    copy.SetTag(source.GetTag());
    Transform& from = source.GetTransform();
    Transform& to = copy.GetTransform();
    to.SetLocalPosition(from.GetLocalPosition());
    to.SetLocalRotation(from.GetLocalRotation());
    to.SetLocalScale(from.GetLocalScale());
    if (parent_copy != nullptr)
        to.SetParent(Handle<Transform>::Of(*parent_copy), false);
    order.emplace_back(&source, &copy);
    for (Transform* child : from.GetChildren()) {
        CopyTree(child->GetGameObject(), &to, order);
    }
    return copy;
}

}  // namespace

Handle<GameObject> GameObject::Instantiate(const Handle<GameObject>& original) {
    const GameObject& source = original.Require();
    Engine& engine = Engine::Instance();
    CloneMap map;
    std::vector<std::pair<const GameObject*, GameObject*>>& order = map.objects_;
    GameObject& root = CopyTree(source, nullptr, order);
    Transform& root_transform = root.GetTransform();
    // The copy has no parent, so it takes the world values as local ones: a source at x 2 under an
    // unrotated, unscaled parent at x 5 gives a copy at x 7.
    root_transform.SetLocalPosition(source.GetTransform().GetPosition());
    root_transform.SetLocalRotation(source.GetTransform().GetRotation());
    root_transform.SetLocalScale(source.GetTransform().GetLossyScale());

    // Objects are complete before any component is copied, so every reference into the
    // tree can be mapped; active flags are copied last so that no hook sees a partial copy.
    std::size_t component_count = 0;
    // Less one for the Transform, which CopyTree has made already: objects with 3 and 1 entries
    // need room for 2.
    for (const auto& [from, to] : order)
        component_count += from->components_.size() - 1;
    map.components_.reserve(component_count);
    for (const auto& [from, to] : order) {
        for (Component* component : from->components_) {
            if (component == from->transform_)
                continue;
            Component& added =
                ObjectPool<Component>::Instance().Insert(component->CloneComponent());
            added.owner_ = to;
            to->components_.push_back(&added);
            map.components_.emplace_back(component, &added);
        }
    }
    // Written directly, not through SetActive, so no Awake runs yet.
    for (const auto& [from, to] : order)
        to->active_self_ = from->active_self_;
    // References are remapped in all copies before any is registered, and all are registered
    // before any Awake, so listeners and Awake find a complete tree.
    for (const auto& [from, to] : map.components_)
        to->RemapReferences(map);
    for (const auto& [from, to] : map.components_)
        engine.Register(*to);
    for (const auto& [from, to] : map.components_)
        engine.AwakeIfReady(*to);
    return root.GetHandle();
}

// Returns the first match in creation order, or an empty handle. The tag is compared before the
// tests that climb the hierarchy.
Handle<GameObject> GameObject::FindWithTag(std::string_view tag) {
    Engine& engine = Engine::Instance();
    for (const Handle<GameObject>& handle : engine.objects_) {
        const GameObject* object = handle.Get();
        if (object != nullptr && object->tag_ == tag && object->scene_->IsActive() &&
            !object->IsTemplate() && object->IsActiveInHierarchy())
            return handle;
    }
    return {};
}

Handle<GameObject> GameObject::Find(std::string_view name) {
    Engine& engine = Engine::Instance();
    for (const Handle<GameObject>& handle : engine.objects_) {
        const GameObject* object = handle.Get();
        if (object != nullptr && object->name_ == name && object->scene_->IsActive() &&
            !object->IsTemplate() && object->IsActiveInHierarchy())
            return handle;
    }
    return {};
}

// Compares the state that counts, before and after: switching on a child of an inactive parent
// changes only its flag, since both readings are false and the engine is not called.
void GameObject::SetActive(bool active) {
    if (active == active_self_)
        return;
    const bool was_active = IsActiveInHierarchy();
    active_self_ = active;
    const bool is_active = IsActiveInHierarchy();
    if (was_active == is_active)
        return;
    if (Engine* engine = Engine::TryInstance()) {
        if (is_active) {
            engine->OnActivated(*this);
        } else {
            engine->OnDeactivated(*this);
        }
    }
}

bool GameObject::IsActiveInHierarchy() const {
    for (const Transform* t = transform_; t != nullptr; t = t->GetParentPointer()) {
        if (!t->GetGameObject().active_self_)
            return false;
    }
    return true;
}

// Only the topmost object's flag counts, so a template placed under an ordinary object no longer
// counts as one.
bool GameObject::IsTemplate() const {
    const Transform* t = transform_;
    while (t->GetParentPointer() != nullptr)
        t = t->GetParentPointer();
    return t->GetGameObject().template_root_;
}

Scene& GameObject::GetScene() const {
    return *scene_;
}

namespace detail {
Component* FindComponent(const GameObject& object, bool (*matches)(const Component&)) {
    for (Component* component : object.GetAllComponents()) {
        if (matches(*component))
            return component;
    }
    return nullptr;
}
}  // namespace detail

// A dead handle, a missing engine or an earlier request makes this do nothing. Otherwise the
// object is marked now and stays readable until the engine releases it.
void Destroy(const Handle<GameObject>& object) {
    GameObject* target = object.Get();
    Engine* engine = Engine::TryInstance();
    if (target == nullptr || engine == nullptr || target->IsDestroyPending())
        return;
    engine->RequestDestroy(*target);
}

void Destroy(const Handle<Component>& component) {
    Component* target = component.Get();
    Engine* engine = Engine::TryInstance();
    if (target == nullptr || engine == nullptr || target->IsDestroyPending())
        return;
    const bool is_transform = dynamic_cast<Transform*>(target) != nullptr;
    SEAMROAD_ASSERT(!is_transform, "the Transform of '" + target->GetGameObject().GetName() +
                                       "' cannot be destroyed on its own; destroy the object");
    // Without assertions the request is dropped: an object never lives without its Transform.
    if (is_transform)
        return;
    engine->RequestDestroy(*target);
}

}  // namespace platform
