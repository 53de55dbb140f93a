// Trigger contacts: after each step, which colliders every taking-part trigger
// touches, and the enter and exit events the changes make (physics_world.h gives
// the rules).
//
// Each trigger is tested against the world with Bullet's narrow phase
// (btCollisionWorld::contactTest); a contact point at a distance of zero or less
// counts as touching. The touching set is kept as ascending collider serials, so
// a step's changes are a merge of the old set with the new: exits and enters in
// creation order, every exit of the step before any enter.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/physics/physics_records.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace platform {

namespace {

struct ContactCollector final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    std::vector<void*> records;

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > 0.0f)
            return 0;
        const btCollisionObjectWrapper* other = a->getCollisionObject() == self ? b : a;
        // Inside a compound or a triangle mesh the wrapper chain leads to the shape
        // that belongs to a collider.
        for (const btCollisionObjectWrapper* w = other; w != nullptr; w = w->m_parent) {
            if (void* record = w->getCollisionShape()->getUserPointer()) {
                records.push_back(record);
                return 0;
            }
        }
        if (void* record = other->getCollisionObject()->getUserPointer()) {
            records.push_back(record);
        }
        return 0;
    }
};

}  // namespace

void PhysicsWorld::FindContacts(ColliderRecord& trigger, std::vector<std::uint64_t>& contacts) {
    contacts.clear();
    ContactCollector collector;
    collector.self = trigger.object.get();
    world_->contactTest(trigger.object.get(), collector);
    const GameObject& own_object = *trigger.owner;
    const BodyRecord* riding = RidingBodyOf(own_object);
    for (void* pointer : collector.records) {
        const auto* other = static_cast<const ColliderRecord*>(pointer);
        if (other == &trigger || other->added_as_trigger)
            continue;
        if (other->owner == &own_object)
            continue;
        if (riding != nullptr && other->body == riding)
            continue;
        contacts.push_back(other->serial);
    }
    std::sort(contacts.begin(), contacts.end());
    contacts.erase(std::unique(contacts.begin(), contacts.end()), contacts.end());
}

void PhysicsWorld::ReportTriggerChanges(std::vector<TriggerEvent>& events) {
    std::vector<TriggerEvent> enters;
    std::vector<std::uint64_t> found;
    for (auto& [serial, record] : colliders_) {
        if (!record->in_world || !record->added_as_trigger) {
            record->contacts.clear();
            continue;
        }
        FindContacts(*record, found);
        const auto& before = record->contacts;
        std::size_t i = 0, j = 0;
        while (i < before.size() || j < found.size()) {
            if (j == found.size() || (i < before.size() && before[i] < found[j])) {
                events.push_back(
                    {TriggerEvent::Kind::EXIT, record->handle, colliders_.at(before[i])->handle});
                ++i;
            } else if (i == before.size() || found[j] < before[i]) {
                enters.push_back(
                    {TriggerEvent::Kind::ENTER, record->handle, colliders_.at(found[j])->handle});
                ++j;
            } else {
                ++i;
                ++j;
            }
        }
        record->contacts = found;
    }
    events.insert(events.end(), enters.begin(), enters.end());
}

std::vector<Handle<Collider>> PhysicsWorld::GetTriggerContacts(const Collider& trigger) const {
    std::vector<Handle<Collider>> contacts;
    auto it = collider_serials_.find(&trigger);
    if (it == collider_serials_.end())
        return contacts;
    for (std::uint64_t serial : colliders_.at(it->second)->contacts) {
        contacts.push_back(colliders_.at(serial)->handle);
    }
    return contacts;
}

}  // namespace platform
