#include "platform/physics/physics.h"

#include "platform/physics/rigidbody.h"
#include "platform/scene/collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace platform {

Physics::Physics(Engine& engine) : engine_(engine) {
    for (const Handle<Component>& handle : engine.FindComponents<Component>(true)) {
        Track(*handle);
    }
    engine_.AddFrameHooks(this);
    engine_.AddComponentListener(this);
}

Physics::~Physics() {
    if (Engine::TryInstance() == &engine_) {
        engine_.RemoveComponentListener(this);
        engine_.RemoveFrameHooks(this);
    }
}

PhysicsWorld& Physics::GetWorld(const Scene& scene) {
    std::unique_ptr<PhysicsWorld>& world = worlds_[scene.GetId()];
    if (!world)
        world = std::make_unique<PhysicsWorld>();
    return *world;
}

PhysicsWorld* Physics::FindWorld(const Scene& scene) const {
    auto it = worlds_.find(scene.GetId());
    return it != worlds_.end() ? it->second.get() : nullptr;
}

PhysicsWorld& Physics::GetActiveWorld() {
    return GetWorld(engine_.GetSceneManager().GetActiveScene());
}

void Physics::Track(Component& component) {
    if (!component.IsPhysicsPart())
        return;
    GetWorld(component.GetGameObject().GetScene()).Add(component, next_serial_++);
}

void Physics::OnComponentAdded(Component& component) {
    Track(component);
}

void Physics::OnComponentDestroyed(Component& component) {
    if (!component.IsPhysicsPart())
        return;
    // A part lives in the world of its scene only, and the worlds are few (the active
    // scene's and those loading or just ended): asking each is cheaper than keeping a
    // table of who lives where; a world that does not hold it ignores it.
    for (auto& [scene, world] : worlds_) {
        world->Remove(component);
    }
}

void Physics::PhysicsStep(Engine& engine, float step) {
    const std::uint64_t active = engine.GetSceneManager().GetActiveScene().GetId();
    // Worlds whose scene has ended are empty by now.
    for (auto it = worlds_.begin(); it != worlds_.end();) {
        if (it->first != active && it->second->IsEmpty()) {
            it = worlds_.erase(it);
        } else {
            ++it;
        }
    }
    auto world = worlds_.find(active);
    if (world == worlds_.end())
        return;
    events_.clear();
    world->second->Step(step, events_);
    for (const TriggerEvent& event : events_) {
        // A handler may end either side (deferred) or change the scene; look again.
        Collider* trigger = event.trigger.Get();
        Collider* other = event.other.Get();
        if (trigger == nullptr || other == nullptr)
            continue;
        if (event.kind == TriggerEvent::Kind::ENTER) {
            engine.SendTriggerEnter(*trigger, *other);
            if ((trigger = event.trigger.Get()) && (other = event.other.Get()))
                engine.SendTriggerEnter(*other, *trigger);
        } else {
            engine.SendTriggerExit(*trigger, *other);
            if ((trigger = event.trigger.Get()) && (other = event.other.Get()))
                engine.SendTriggerExit(*other, *trigger);
        }
    }
}

}  // namespace platform
