// The world: conversion to Bullet, tracking, the step, shapes and static
// colliders, bodies. Trigger contacts are in trigger_contacts.cpp, welded mesh
// seams in mesh_seams.cpp, the records all three share in physics_records.h.
//
// Sections:
//   [convert]   engine maths to Bullet and back, pose stamps
//   [world]     construction, tracking, the step
//   [colliders] shapes, static objects
//   [bodies]    compound bodies, parameters, write-back
#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_records.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/mesh.h"
#include "platform/scene/mesh_collider.h"
#include "platform/scene/transform.h"

namespace platform {

using physics_detail::ShapeKey;
using physics_detail::ShapeKind;

namespace {

// [convert]
// Bullet does not care about handedness: the engine's x, y, z and its quaternion's
// x, y, z, w map one to one, and both turn vectors by the standard rotation matrix.

btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBullet(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quaternion FromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// Scrambles the bits so that a small difference in the input spreads over the whole result. Each
// xor-shift and each multiplication by an odd constant can be undone, so two different inputs to
// one call never give the same output.
std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// Changes whenever the object's world placement may have changed: it folds the
// version and identity of every transform up the chain (a reparenting changes
// the chain, a change anywhere bumps a version).
std::uint64_t PoseStamp(const Transform& transform) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL;
    // Walks from the object up to its root, so the cost grows with the depth in the hierarchy. The
    // address is mixed in beside the version because two different parents may well have the same
    // version number.
    for (const Transform* t = &transform; t != nullptr; t = t->GetParentPointer()) {
        h = Mix(h ^ t->GetVersion());
        h = Mix(h ^ static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(t)));
    }
    return h;
}

// The larger of two magnitudes, signs dropped: scales of -3 and 2 give 3, so mirrored objects keep
// a positive size.
float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

// Bullet multiplies velocity changes by this factor per axis: a lock on x alone gives (0, 1, 1),
// which stops motion along x and leaves the rest alone.
btVector3 AxisFactor(const AxisLocks& locks) {
    return {locks.x ? 0.0f : 1.0f, locks.y ? 0.0f : 1.0f, locks.z ? 0.0f : 1.0f};
}

// The finite test comes first because std::clamp would hand a NaN straight back. Infinity also
// becomes 0 here, not 1.
float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// The collider classes are final, so a collider is one exactly when its dynamic
// type is that class.
static_assert(std::is_final_v<BoxCollider> && std::is_final_v<SphereCollider> &&
              std::is_final_v<CapsuleCollider> && std::is_final_v<MeshCollider>);
ShapeKind KindOf(const Collider& collider) {
    const std::type_info& type = typeid(collider);
    if (type == typeid(BoxCollider))
        return ShapeKind::BOX;
    if (type == typeid(SphereCollider))
        return ShapeKind::SPHERE;
    if (type == typeid(CapsuleCollider))
        return ShapeKind::CAPSULE;
    if (type == typeid(MeshCollider))
        return ShapeKind::MESH;
    // A collider of any other class is still tracked, but SyncCollider sees NONE and lets it take
    // no part.
    return ShapeKind::NONE;
}

// Fills in only the fields that this kind of shape is built from. The others keep their defaults,
// so they compare equal and cannot force a rebuild. The scale counts for each kind.
ShapeKey KeyOf(const Collider& collider, ShapeKind kind, Vector3 scale) {
    ShapeKey key;
    key.scale = scale;
    switch (kind) {
        case ShapeKind::BOX: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            key.center = box.center;
            key.size = box.size;
            break;
        }
        case ShapeKind::SPHERE: {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            key.center = sphere.center;
            key.radius = sphere.radius;
            break;
        }
        case ShapeKind::CAPSULE: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            key.center = capsule.center;
            key.radius = capsule.radius;
            key.height = capsule.height;
            key.direction = static_cast<int>(capsule.direction);
            break;
        }
        case ShapeKind::MESH: {
            const auto& mesh_collider = static_cast<const MeshCollider&>(collider);
            // The handle's index and generation are read even when the mesh is gone. Swapping the
            // mesh, editing it (its version) or losing it (mesh_live stays false) each changes the
            // key, and SyncCollider then rebuilds the shape.
            key.mesh_index = mesh_collider.shared_mesh.GetIndex();
            key.mesh_generation = mesh_collider.shared_mesh.GetGeneration();
            key.convex = mesh_collider.convex;
            if (const Mesh* mesh = mesh_collider.shared_mesh.Get()) {
                key.mesh_live = true;
                key.mesh_version = mesh->GetVersion();
            }
            break;
        }
        case ShapeKind::NONE:
            break;
    }
    return key;
}

}  // namespace

// [world]

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())) {
    // Bodies do not take their gravity from here: RebuildBody switches the world's gravity off for
    // each one, and ApplyParameters gives it its own.
    world_->setGravity(ToBullet(gravity_));
    // Static objects are moved only through PushStaticPose, which updates their box.
    world_->setForceUpdateAllAabbs(false);
    // Bullet's hook is process-wide; every world installs the same function.
    gContactAddedCallback = &PhysicsWorld::OnMeshContact;
}

PhysicsWorld::~PhysicsWorld() {
    // Bodies first: with none left, removing colliders reads no component.
    for (auto& [serial, body] : bodies_)
        RemoveFromWorld(*body);
    // This frees the compound shapes, which hold plain pointers to shapes owned by the collider
    // records, before those records go.
    bodies_.clear();
    for (auto& [serial, collider] : colliders_)
        RemoveFromWorld(*collider);
    colliders_.clear();
    // The Bullet world holds plain pointers to the four objects below, so it must go first; they
    // follow in the reverse order of their construction.
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    configuration_.reset();
}

// Throws before anything is changed. Bodies get the new value in the next Step, where
// ApplyParameters finds that it differs from what they were last given and wakes them.
void PhysicsWorld::SetGravity(Vector3 gravity) {
    if (!gravity.IsFinite())
        throw Error("physics gravity must be finite");
    gravity_ = gravity;
    world_->setGravity(ToBullet(gravity));
}

// Only files a record: the shape, the Bullet object and the body are made in the next Step. The
// record keeps plain pointers to the component and its object, so Remove must be called before
// either is freed. Adding a component twice changes nothing.
void PhysicsWorld::Add(Component& component, std::uint64_t serial) {
    if (!component.IsPhysicsPart() || Contains(component))
        return;
    // A physics part is a Collider or a Rigidbody, and Rigidbody has no subclasses: the
    // exact type tells them apart without a cast's walk through the class hierarchy.
    const bool is_body = typeid(component) == typeid(Rigidbody);
    if (!is_body) {
        auto* collider = static_cast<Collider*>(&component);
        auto record = std::make_unique<ColliderRecord>();
        record->collider = collider;
        record->owner = &collider->GetGameObject();
        record->transform = &collider->GetTransform();
        record->handle = Handle<Collider>::Of(*collider);
        record->serial = serial;
        record->kind = KindOf(*collider);
        collider_serials_[&component] = serial;
        colliders_.emplace(serial, std::move(record));
    } else {
        auto* rigidbody = static_cast<Rigidbody*>(&component);
        auto record = std::make_unique<BodyRecord>();
        record->rigidbody = rigidbody;
        record->handle = Handle<Rigidbody>::Of(*rigidbody);
        record->serial = serial;
        record->object = &rigidbody->GetGameObject();
        // The first body of an object is the one its colliders join.
        body_of_object_.emplace(record->object, record.get());
        body_serials_[&component] = serial;
        bodies_.emplace(serial, std::move(record));
    }
}

bool PhysicsWorld::Contains(const Component& component) const {
    return collider_serials_.count(&component) != 0 || body_serials_.count(&component) != 0;
}

// Finds the record by the component's address; one that was never added matches neither table and
// is ignored. Bullet must have let go of the shape or body before the record that owns it is
// erased.
void PhysicsWorld::Remove(const Component& component) {
    if (auto it = collider_serials_.find(&component); it != collider_serials_.end()) {
        const std::uint64_t serial = it->second;
        collider_serials_.erase(it);
        ColliderRecord& record = *colliders_.at(serial);
        // A destroyed collider leaves every trigger without an exit event.
        for (auto& [other_serial, other] : colliders_) {
            auto& contacts = other->contacts;
            if (auto at = std::lower_bound(contacts.begin(), contacts.end(), serial);
                at != contacts.end() && *at == serial)
                contacts.erase(at);
        }
        // Takes the shape out of the body's compound while it still exists, and marks the body so
        // that the next SyncBody rebuilds it without this shape.
        DetachFromBody(record);
        RemoveFromWorld(record);
        colliders_.erase(serial);
        return;
    }
    if (auto it = body_serials_.find(&component); it != body_serials_.end()) {
        const std::uint64_t serial = it->second;
        body_serials_.erase(it);
        BodyRecord& record = *bodies_.at(serial);
        RemoveFromWorld(record);
        // DetachFromBody is not needed here, as the compound dies with the body's record. In the
        // next Step SyncCollider makes these colliders static, or joins them to another body on
        // the same object.
        for (auto& [collider_serial, collider] : colliders_) {
            if (collider->body == &record)
                collider->body = nullptr;
        }
        // A second body on the object is not the registered one; when it goes, the table stays as
        // it is.
        if (auto at = body_of_object_.find(record.object);
            at != body_of_object_.end() && at->second == &record) {
            body_of_object_.erase(at);
            // Another body on the same object, if any, takes over.
            for (auto& [other_serial, other] : bodies_) {
                if (other.get() != &record && other->object == record.object) {
                    body_of_object_.emplace(record.object, other.get());
                    break;
                }
            }
        }
        bodies_.erase(serial);
    }
}

void PhysicsWorld::Step(float step, std::vector<TriggerEvent>& events) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(step > 0.0f) || !std::isfinite(step))
        return;

    // The order matters. SyncCollider asks BodyOf which body a collider joins, so participation
    // must be settled first; it also sets the body pointers and dirty marks from which SyncBody
    // rebuilds, so colliders come before bodies.
    SyncBodyParticipation();
    for (auto& [serial, record] : colliders_)
        SyncCollider(*record);
    for (auto& [serial, record] : bodies_)
        SyncBody(*record);
    // Comes after the colliders are synced, because a static surface that joined, moved or left
    // has just set this flag, and before the simulation, so that contacts meet marks that are up
    // to date.
    if (seams_dirty_)
        UpdateSeams();

    // No sub-stepping: the frame loop already hands out fixed steps.
    world_->stepSimulation(step, 0, step);

    // Moves the transforms to where Bullet put the bodies. The loop below depends on it: objects
    // under a body have their new world pose only after this.
    for (auto& [serial, record] : bodies_)
        WriteBack(*record);
    // Static colliders below a moving body follow it before triggers are tested.
    for (auto& [serial, record] : colliders_) {
        if (record->in_world && record->may_follow_bodies)
            PushStaticPose(*record, false);
    }

    ReportTriggerChanges(events);
}

// A body that takes no part counts as none, so the colliders on its object become static ones
// instead of vanishing.
PhysicsWorld::BodyRecord* PhysicsWorld::BodyOf(const GameObject& object) const {
    auto it = body_of_object_.find(&object);
    return it != body_of_object_.end() && it->second->taking_part ? it->second : nullptr;
}

// Starts at the object itself and climbs, so the nearest body wins: with a body on both a parent
// and a grandparent, the parent's is returned.
PhysicsWorld::BodyRecord* PhysicsWorld::RidingBodyOf(const GameObject& object) const {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParentPointer()) {
        if (BodyRecord* body = BodyOf(t->GetGameObject()))
            return body;
    }
    return nullptr;
}

// [colliders]

void PhysicsWorld::SyncCollider(ColliderRecord& record) {
    // Brings one collider in line with its component. It ends in one of three states: out of
    // physics, a child of its body's compound shape, or a static object of its own in the Bullet
    // world. It is never in the last two at once.
    Collider& collider = *record.collider;
    const GameObject& object = *record.owner;
    if (collider.IsDestroyPending() || object.IsDestroyPending()) {
        // On its way out: treated as destroyed already (no exit events).
        if (record.taking_part || record.in_world) {
            for (auto& [serial, other] : colliders_) {
                auto& contacts = other->contacts;
                // Erasing this way keeps the serials ascending, which the binary search in Remove
                // relies on.
                contacts.erase(std::remove(contacts.begin(), contacts.end(), record.serial),
                               contacts.end());
            }
        }
        DetachFromBody(record);
        RemoveFromWorld(record);
        record.taking_part = false;
        return;
    }

    bool taking_part =
        record.kind != ShapeKind::NONE && collider.IsActiveAndEnabled() && !object.IsTemplate();
    if (taking_part) {
        const Transform& transform = *record.transform;
        // The world scale is worked out again only when something in the parent chain changed;
        // otherwise the one from an earlier step is reused.
        if (const std::uint64_t stamp = PoseStamp(transform);
            stamp != record.scale_stamp || !record.has_key) {
            record.scale_stamp = stamp;
            record.scale = transform.GetLossyScale();
        }
        // The collider's values are plain fields that can be written without notice, so a fresh
        // key is made and compared in each step.
        const ShapeKey key = KeyOf(collider, record.kind, record.scale);
        if (!record.has_key || !(key == record.key)) {
            // Both the compound and the static object point at the old shape, which BuildShape
            // frees, so they must let go of it first.
            DetachFromBody(record);
            RemoveFromWorld(record);
            // Stored before the build, whether or not the build works. A collider that yields no
            // shape is thus not tried again in each step, only once one of its values changes.
            record.key = key;
            record.has_key = true;
            BuildShape(record);
        }
        taking_part = record.shape != nullptr;
    }
    record.taking_part = taking_part;

    BodyRecord* own_body = taking_part ? BodyOf(object) : nullptr;
    // A trigger never joins the compound, so it adds neither contacts nor inertia to the body. It
    // stays an object of its own and follows the body's object through may_follow_bodies.
    BodyRecord* body = collider.is_trigger ? nullptr : own_body;
    // Any parent is enough, whether or not a body sits above. A needless yes costs only the stamp
    // comparison in PushStaticPose.
    record.may_follow_bodies =
        own_body != nullptr || record.transform->GetParentPointer() != nullptr;
    if (body != record.body)
        DetachFromBody(record);
    // A collider that joins a body gives up its own static object, or the body would collide with
    // its own shape. The dirty mark makes SyncBody rebuild the compound later in the same Step.
    if (!taking_part || body != nullptr) {
        RemoveFromWorld(record);
        if (body != nullptr && record.body == nullptr) {
            record.body = body;
            body->dirty = true;
        }
        return;
    }

    // The collision flags and the filter group are set when the object is added, so a collider
    // that turns into a trigger or back is taken out and added anew below.
    if (record.in_world && record.added_as_trigger != collider.is_trigger)
        RemoveFromWorld(record);
    if (record.in_world) {
        PushStaticPose(record, false);
        return;
    }
    if (!record.object)
        record.object = std::make_unique<btCollisionObject>();
    // The object may be left from an earlier stay in the world, and the shape may have been
    // rebuilt since, so shape, pointer and flags are all set again.
    btCollisionObject& bt_object = *record.object;
    bt_object.setCollisionShape(record.shape.get());
    bt_object.setUserPointer(&record);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.is_trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Only meshes that are not convex have a mesh_array. Bullet calls the contact hook just for
    // pairs in which one object carries this flag.
    if (record.mesh_array)
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;  // see OnMeshContact
    bt_object.setCollisionFlags(flags);
    // Not active: Bullet then leaves its bounding box alone each step (PushStaticPose
    // updates it when the object moves); static objects are never woken.
    bt_object.forceActivationState(ISLAND_SLEEPING);
    // Placed before it is added, since Bullet works out the bounding box from the pose on adding.
    // Forced, because the stamp may still match the one from an earlier stay. in_world is still
    // false, so the update of the box and the seam work are skipped.
    PushStaticPose(record, true);
    if (collider.is_trigger) {
        // A trigger pairs with nothing in the broad phase; it is queried after each step.
        world_->addCollisionObject(&bt_object, btBroadphaseProxy::SensorTrigger, 0);
    } else {
        // The mask is every group except the static one: static shapes pair with bodies but not
        // with each other, which would cost time and move nothing.
        world_->addCollisionObject(&bt_object, btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    record.in_world = true;
    record.added_as_trigger = collider.is_trigger;
    if (IsSeamSurface(record)) {
        record.seam_stale = true;
        seams_dirty_ = true;
    }
}

// Makes the shape from record.key and leaves it null when there is none to make. The caller must
// have taken the collider out of its body and the world. The scale is worked into the dimensions,
// because a Bullet pose carries only rotation and position.
void PhysicsWorld::BuildShape(ColliderRecord& record) {
    const ShapeKey& key = record.key;
    // Freed in order of use: the shape reads the array, and the array points into the two vectors.
    record.shape.reset();
    record.mesh_array.reset();
    record.mesh_vertices.clear();
    record.mesh_indices.clear();
    // With a centre of (0, 1, 0) and a scale of 2 on each axis the offset is (0, 2, 0). It is not
    // yet turned by the object's rotation.
    record.offset = Vector3::Scale(key.center, key.scale);

    const Vector3 s = key.scale;
    // Warns once in the life of the record, so a value that changes from step to step does not
    // flood the log.
    auto fail = [&](const std::string& what) {
        if (!record.warned) {
            LogWarning(TypeName(typeid(*record.collider)) + " on '" +
                       record.collider->GetGameObject().GetName() + "': " + what +
                       "; the collider takes no part in physics");
            record.warned = true;
        }
    };
    if (!key.center.IsFinite() || !key.size.IsFinite() || !s.IsFinite() ||
        !std::isfinite(key.radius) || !std::isfinite(key.height)) {
        fail("its centre, size, radius, height or world scale is not finite");
        return;
    }

    switch (record.kind) {
        case ShapeKind::BOX: {
            // Bullet wants half extents, and they must not be negative: a size of 2 at a scale of
            // -3 gives |-6| * 0.5 = 3.
            const btVector3 half(std::fabs(key.size.x * s.x) * 0.5f,
                                 std::fabs(key.size.y * s.y) * 0.5f,
                                 std::fabs(key.size.z * s.z) * 0.5f);
            auto box = std::make_unique<btBoxShape>(half);
            // Bullet keeps the margin inside the box; thin boxes need a thinner one.
            box->setMargin(std::min(box->getMargin(), half[half.minAxis()]));
            record.shape = std::move(box);
            break;
        }
        case ShapeKind::SPHERE: {
            // A sphere cannot be stretched, so the axis with the largest scale decides: a radius
            // of 0.5 at scale (1, -3, 2) becomes 1.5.
            const float scale = std::max(MaxAbs(s.x, s.y), std::fabs(s.z));
            record.shape = std::make_unique<btSphereShape>(std::fabs(key.radius) * scale);
            break;
        }
        case ShapeKind::CAPSULE: {
            // Starts from a capsule along y, the default; directions 0 and 2 replace both values
            // for x and z. The length scales with the capsule's own axis, the radius with the
            // larger of the other two.
            float along = std::fabs(s.y), across = MaxAbs(s.x, s.z);
            if (key.direction == 0)
                along = std::fabs(s.x), across = MaxAbs(s.y, s.z);
            if (key.direction == 2)
                along = std::fabs(s.z), across = MaxAbs(s.x, s.y);
            const float radius = std::fabs(key.radius) * across;
            // The engine's height includes both round ends, while Bullet wants only the cylinder
            // between them. Along y with radius 0.5, height 2 and scale (1, 2, 3), the radius is
            // 1.5 and the cylinder 4 - 3 = 1. A capsule shorter than its two ends gets 0 and
            // becomes a ball.
            const float cylinder = std::max(0.0f, std::fabs(key.height) * along - 2.0f * radius);
            if (key.direction == 0) {
                record.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            } else if (key.direction == 2) {
                record.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            } else {
                record.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            }
            break;
        }
        case ShapeKind::MESH: {
            const auto& mesh_collider = static_cast<const MeshCollider&>(*record.collider);
            const Mesh* mesh = mesh_collider.shared_mesh.Get();
            if (mesh == nullptr)
                return;  // no mesh: no shape, nothing to warn about
            std::vector<std::int32_t> triangles = mesh->GetAllTriangles();
            // A mesh without triangles quietly gives no shape, like a missing one. This also holds
            // for a convex collider, although its hull is made from the vertices alone.
            if (triangles.empty())
                return;
            const auto& vertices = mesh->GetVertices();
            record.mesh_vertices.reserve(vertices.size() * 3);
            for (const Vector3& v : vertices) {
                record.mesh_vertices.push_back(v.x * s.x);
                record.mesh_vertices.push_back(v.y * s.y);
                record.mesh_vertices.push_back(v.z * s.z);
            }
            if (key.convex) {
                record.shape = std::make_unique<btConvexHullShape>(
                    record.mesh_vertices.data(), static_cast<int>(vertices.size()),
                    static_cast<int>(3 * sizeof(btScalar)));
                // The hull has copied the points, so they need not be kept. The triangle shape
                // below copies nothing and goes on reading the vectors.
                record.mesh_vertices.clear();
                break;
            }
            record.mesh_indices.assign(triangles.begin(), triangles.end());
            // The array stores only pointers into the two vectors, so these must not be resized or
            // cleared while the shape lives.
            record.mesh_array = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(record.mesh_indices.size() / 3), record.mesh_indices.data(),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(vertices.size()),
                record.mesh_vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
            record.shape = std::make_unique<btBvhTriangleMeshShape>(record.mesh_array.get(), true);
            break;
        }
        case ShapeKind::NONE:
            return;
    }
    // Leads from a Bullet shape back to its collider, which also works for a shape inside a body's
    // compound, where the collision object is the body's.
    record.shape->setUserPointer(&record);
}

// Moves a static object to where its transform is now. Needs record.object with a shape set.
// Without force, an unchanged stamp ends the call after the walk up the parents.
void PhysicsWorld::PushStaticPose(ColliderRecord& record, bool force) {
    const Transform& transform = *record.transform;
    const std::uint64_t stamp = PoseStamp(transform);
    if (!force && stamp == record.pose_stamp)
        return;
    record.pose_stamp = stamp;
    const Quaternion rotation = transform.GetRotation();
    // The offset turns with the object: after a quarter turn about z, an offset of (1, 0, 0)
    // points along (0, 1, 0). Shapes on a body do not pass through here; RebuildBody gives their
    // offset to the compound.
    const Vector3 position = transform.GetPosition() + rotation * record.offset;
    if (record.in_world)
        WakeBodiesNear(record);  // around the old place
    record.object->setWorldTransform(btTransform(ToBullet(rotation), ToBullet(position)));
    if (record.in_world) {
        // Without this the broad phase would go on pairing the object at its old place, since a
        // sleeping object's box is not refreshed by the step.
        world_->updateSingleAabb(record.object.get());
        if (IsSeamSurface(record)) {
            // Neighbours at the old place lose what they were welded to.
            RecheckSeamNeighbours(record);
            record.seam_stale = true;
            seams_dirty_ = true;
        }
    }
    // Again at the new place, where the shape may now touch or overlap a sleeping body.
    WakeBodiesNear(record);
}

void PhysicsWorld::WakeBodiesNear(const ColliderRecord& record) {
    // Sleeping bodies do not notice a static shape that moves or goes away.
    if (bodies_.empty() || !record.object || record.added_as_trigger)
        return;
    btVector3 low, high;
    // Uses the pose Bullet holds at this moment, which is why PushStaticPose calls this once
    // before and once after it sets the new one.
    record.object->getCollisionShape()->getAabb(record.object->getWorldTransform(), low, high);
    for (auto& [serial, body] : bodies_) {
        if (!body->in_world || body->body->isActive())
            continue;
        btVector3 body_low, body_high;
        body->body->getAabb(body_low, body_high);
        if (TestAabbAgainstAabb2(low, high, body_low, body_high))
            body->body->activate(true);
    }
}

// Does nothing for a collider that is not in the world, so callers need not check. It must run
// while the old shape is still alive, because waking the neighbours reads its bounding box. The
// collision object is kept for a later return.
void PhysicsWorld::RemoveFromWorld(ColliderRecord& record) {
    if (!record.in_world)
        return;
    if (IsSeamSurface(record)) {
        RecheckSeamNeighbours(record);
        record.seam_cached = false;
        record.seam_surface.clear();
        seams_dirty_ = true;
    }
    WakeBodiesNear(record);
    world_->removeCollisionObject(record.object.get());
    record.in_world = false;
}

// Must be called before the shape is replaced or freed. The collider is then free to join a body
// again in the same sync.
void PhysicsWorld::DetachFromBody(ColliderRecord& record) {
    if (record.body == nullptr)
        return;
    // The compound must not keep a shape that is about to change or go.
    if (record.body->compound && record.shape) {
        record.body->compound->removeChildShape(record.shape.get());
    }
    record.body->dirty = true;
    record.body = nullptr;
}

// [bodies]

void PhysicsWorld::SyncBodyParticipation() {
    for (auto& [serial, record] : bodies_) {
        const Rigidbody& rigidbody = *record->rigidbody;
        const GameObject& object = *record->object;
        bool taking_part = !rigidbody.IsDestroyPending() && !object.IsDestroyPending() &&
                           object.IsActiveInHierarchy() && !object.IsTemplate();
        // The negated test also catches a NaN mass. Kinematic bodies are exempt, since RebuildBody
        // gives them a mass of 0 whatever the field says.
        if (taking_part && !rigidbody.is_kinematic &&
            !(rigidbody.mass > 0.0f && std::isfinite(rigidbody.mass))) {
            if (!record->warned) {
                LogError("Rigidbody on '" + object.GetName() + "': mass " +
                         std::to_string(rigidbody.mass) +
                         " is not positive and finite; the body takes no part in physics");
                record->warned = true;
            }
            taking_part = false;
        }
        // The dirty mark means that a body which comes back is rebuilt from its present transform,
        // colliders and velocity, not resumed from the state in which it left.
        if (taking_part != record->taking_part) {
            record->taking_part = taking_part;
            record->dirty = true;
        }
    }
}

namespace {

btVector3 InertiaOf(btCompoundShape& compound, float mass) {
    btVector3 inertia(0, 0, 0);
    const int children = compound.getNumChildShapes();
    if (children == 0) {
        // A point mass behaves like a small ball.
        const float ball = 0.4f * mass * 0.25f;
        // This is 0.4 * m * r * r with a radius of 0.5: a mass of 10 gives 1 on each axis. With an
        // inertia of 0 Bullet would not let the body turn at all.
        return {ball, ball, ball};
    }
    // A single centred shape is asked for its own inertia, as a compound only treats its children
    // as one solid box. For a ball of radius 1 and mass 5 that is 2 per axis against about 3.33.
    // Only the origin needs checking, because RebuildBody never rotates a child.
    if (children == 1 && compound.getChildTransform(0).getOrigin().fuzzyZero()) {
        compound.getChildShape(0)->calculateLocalInertia(mass, inertia);
    } else {
        compound.calculateLocalInertia(mass, inertia);
    }
    return inertia;
}

}  // namespace

// Carries the engine's side over to Bullet before the simulation: first a rebuild or the changed
// parameters and pose, then the velocities, impulses and forces asked for since the last step. The
// colliders must have been synced already.
void PhysicsWorld::SyncBody(BodyRecord& record) {
    if (!record.taking_part) {
        RemoveFromWorld(record);
        return;
    }
    Rigidbody& rigidbody = *record.rigidbody;
    // The two kinds differ in mass, flags and sleeping, all of which are set up in RebuildBody.
    if (rigidbody.is_kinematic != record.built_kinematic)
        record.dirty = true;
    if (record.dirty) {
        RebuildBody(record);
    } else {
        ApplyParameters(record, false);
        const Transform& transform = rigidbody.GetTransform();
        // WriteBack stores the stamp after its own move, so only a change made from outside, on
        // the object or on one of its parents, gets in here.
        if (const std::uint64_t stamp = PoseStamp(transform); stamp != record.pose_stamp) {
            // Moved through its transform: teleport, keeping the velocity.
            record.pose_stamp = stamp;
            const btTransform pose(ToBullet(transform.GetRotation()),
                                   ToBullet(transform.GetPosition()));
            record.body->setWorldTransform(pose);
            // A kinematic body keeps its previous pose as the interpolation pose, from
            // which Bullet derives its velocity, so that it carries what rests on it.
            if (!record.built_kinematic)
                record.body->setInterpolationWorldTransform(pose);
            record.body->activate(true);
        }
    }

    btRigidBody& body = *record.body;
    if (rigidbody.is_kinematic) {
        // Forces do not act on a kinematic body. They are dropped, not kept, or they would all
        // strike at once when it becomes dynamic.
        rigidbody.pending_force_ = rigidbody.pending_impulse_ = Vector3::Zero();
        rigidbody.velocity_written_ = rigidbody.angular_velocity_written_ = false;
        return;
    }
    bool woken = false;
    // Velocities come before impulses because setting replaces and an impulse adds. With a written
    // velocity of 2, an impulse of 3 and a mass of 3, the body leaves with 2 + 1 = 3; the other
    // way round the impulse would be lost. The factor zeroes frozen axes.
    if (rigidbody.velocity_written_) {
        body.setLinearVelocity(ToBullet(rigidbody.velocity_) * body.getLinearFactor());
        woken = true;
    }
    if (rigidbody.angular_velocity_written_) {
        body.setAngularVelocity(ToBullet(rigidbody.angular_velocity_) * body.getAngularFactor());
        woken = true;
    }
    if (!rigidbody.pending_impulse_.ExactlyEquals(Vector3::Zero())) {
        body.applyCentralImpulse(ToBullet(rigidbody.pending_impulse_));
        woken = true;
    }
    if (!rigidbody.pending_force_.ExactlyEquals(Vector3::Zero())) {
        // Unlike the impulse, a force acts over the length of the step: 10 on a mass of 2 for 0.02
        // seconds adds 0.1 to the velocity.
        body.applyCentralForce(ToBullet(rigidbody.pending_force_));
        woken = true;
    }
    // Bullet does not move a sleeping body, so without this the values just set would have no
    // effect.
    if (woken)
        body.activate(true);
    // Each request counts for one step; a lasting push has to be asked for again before each one.
    rigidbody.pending_force_ = rigidbody.pending_impulse_ = Vector3::Zero();
    rigidbody.velocity_written_ = rigidbody.angular_velocity_written_ = false;
}

void PhysicsWorld::RebuildBody(BodyRecord& record) {
    // Bullet must let go of the body before it is freed, and the body goes before the compound it
    // points to.
    RemoveFromWorld(record);
    record.body.reset();
    record.compound = std::make_unique<btCompoundShape>(true);
    for (auto& [serial, collider] : colliders_) {
        // A collider found here has a shape, since SyncCollider sets its body pointer only after a
        // shape was built.
        if (collider->body != &record)
            continue;
        record.compound->addChildShape(
            btTransform(btQuaternion::getIdentity(), ToBullet(collider->offset)),
            collider->shape.get());
    }

    const Rigidbody& rigidbody = *record.rigidbody;
    const bool kinematic = rigidbody.is_kinematic;
    // A mass and inertia of 0 tell Bullet that forces and contacts cannot move the body, which is
    // what a kinematic one needs.
    const btVector3 inertia =
        kinematic ? btVector3(0, 0, 0) : InertiaOf(*record.compound, rigidbody.mass);
    // The null is the motion state: poses are set on the body directly and read back in WriteBack.
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : rigidbody.mass, nullptr,
                                                  record.compound.get(), inertia);
    record.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *record.body;
    body.setUserPointer(nullptr);
    const Transform& transform = rigidbody.GetTransform();
    const btTransform pose(ToBullet(transform.GetRotation()), ToBullet(transform.GetPosition()));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    record.pose_stamp = PoseStamp(transform);
    if (kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Keeps a kinematic body from falling asleep, so that Bullet goes on deriving its velocity
        // from its changes of pose.
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    // These flags must be in place before addRigidBody, which would otherwise set the world's
    // gravity on the body. Gravity is chosen per body in ApplyParameters, because use_gravity may
    // differ.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world_->addRigidBody(&body);
    record.in_world = true;
    record.built_kinematic = kinematic;
    record.dirty = false;
    // Forced, because the new Bullet body has been given none of the values the record remembers.
    ApplyParameters(record, true);
    if (!kinematic) {
        // Carries the velocity over from the body that was replaced. It comes after
        // ApplyParameters, which sets the axis factors used here.
        body.setLinearVelocity(ToBullet(rigidbody.velocity_) * body.getLinearFactor());
        body.setAngularVelocity(ToBullet(rigidbody.angular_velocity_) * body.getAngularFactor());
    }
}

// Hands Bullet only what differs from the values last given, so a body whose settings stay the
// same is left to sleep. With force everything is given, as a new body needs.
void PhysicsWorld::ApplyParameters(BodyRecord& record, bool force) {
    const Rigidbody& rigidbody = *record.rigidbody;
    btRigidBody& body = *record.body;
    bool changed = false;
    if (!rigidbody.is_kinematic && (force || rigidbody.mass != record.mass)) {
        body.setMassProps(rigidbody.mass, InertiaOf(*record.compound, rigidbody.mass));
        body.updateInertiaTensor();
        record.mass = rigidbody.mass;
        changed = true;
    }
    // A new mass sets gravity again, since Bullet holds it as a force: an acceleration of -10 is
    // -20 for a mass of 2 and -30 for a mass of 3.
    if (force || changed || rigidbody.use_gravity != record.use_gravity ||
        !gravity_.ExactlyEquals(record.gravity)) {
        body.setGravity(rigidbody.use_gravity ? ToBullet(gravity_) : btVector3(0, 0, 0));
        record.use_gravity = rigidbody.use_gravity;
        record.gravity = gravity_;
        changed = true;
    }
    if (force || rigidbody.linear_damping != record.linear_damping ||
        rigidbody.angular_damping != record.angular_damping) {
        body.setDamping(Clamp01(rigidbody.linear_damping), Clamp01(rigidbody.angular_damping));
        // The value is remembered as written, not as clamped. A damping of 1.5 reaches Bullet as 1
        // but still compares equal in the next step, so the body is not woken for nothing.
        record.linear_damping = rigidbody.linear_damping;
        record.angular_damping = rigidbody.angular_damping;
        changed = true;
    }
    const auto same = [](const AxisLocks& a, const AxisLocks& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    };
    if (force || !same(rigidbody.freeze_position, record.freeze_position) ||
        !same(rigidbody.freeze_rotation, record.freeze_rotation)) {
        body.setLinearFactor(AxisFactor(rigidbody.freeze_position));
        body.setAngularFactor(AxisFactor(rigidbody.freeze_rotation));
        record.freeze_position = rigidbody.freeze_position;
        record.freeze_rotation = rigidbody.freeze_rotation;
        changed = true;
    }
    // A sleeping body would not react to a new mass or gravity. A forced call comes from
    // RebuildBody, whose fresh body is awake already.
    if (changed && !force)
        body.activate(true);
}

void PhysicsWorld::RemoveFromWorld(BodyRecord& record) {
    if (!record.in_world)
        return;
    // Only Bullet's world lets go of the body here; the record still owns it until RebuildBody or
    // the record's end.
    world_->removeRigidBody(record.body.get());
    record.in_world = false;
}

void PhysicsWorld::WriteBack(BodyRecord& record) {
    if (!record.in_world)
        return;
    Rigidbody& rigidbody = *record.rigidbody;
    const btRigidBody& body = *record.body;
    // Velocities are copied for sleeping and kinematic bodies too, so the component shows what
    // Bullet holds after the step.
    rigidbody.velocity_ = FromBullet(body.getLinearVelocity());
    rigidbody.angular_velocity_ = FromBullet(body.getAngularVelocity());
    // A kinematic body is placed by its transform, not by Bullet. A sleeping one has not moved,
    // and writing the same pose again would risk changing the stamps of everything below it.
    if (record.built_kinematic || !body.isActive())
        return;
    Transform& transform = rigidbody.GetTransform();
    const btTransform& pose = body.getWorldTransform();
    transform.SetPosition(FromBullet(pose.getOrigin()));
    transform.SetRotation(FromBullet(pose.getRotation()));
    // Taken after both setters. An earlier stamp would make the next SyncBody mistake Bullet's own
    // move for a teleport and wake the body.
    record.pose_stamp = PoseStamp(transform);
}

}  // namespace platform
