// Sections:
//   [convert]   engine maths to Bullet and back, pose stamps
//   [seams]     welded faces between mesh colliders, face-normal mesh contacts
//   [records]   what the world keeps per collider and per body
//   [world]     construction, tracking, the step
//   [colliders] shapes, static objects
//   [bodies]    compound bodies, parameters, write-back
//   [triggers]  contact tests
#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/collider.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/mesh.h"
#include "platform/mesh_collider.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/transform.h"

namespace platform {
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
    for (const Transform* t = &transform; t != nullptr; t = t->GetParentPointer()) {
        h = Mix(h ^ t->GetVersion());
        h = Mix(h ^ static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(t)));
    }
    return h;
}

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

btVector3 AxisFactor(const AxisLocks& locks) {
    return {locks.x ? 0.0f : 1.0f, locks.y ? 0.0f : 1.0f, locks.z ? 0.0f : 1.0f};
}

float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

enum class ShapeKind { BOX, SPHERE, CAPSULE, MESH, NONE };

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
    return ShapeKind::NONE;
}

// Everything a shape is made from; a shape is rebuilt when this changes.
struct ShapeKey {
    Vector3 center;
    Vector3 size;
    Vector3 scale;
    float radius = 0.0f;
    float height = 0.0f;
    int direction = 0;
    std::uint32_t mesh_index = 0;
    std::uint32_t mesh_generation = 0;
    std::uint64_t mesh_version = 0;
    bool mesh_live = false;
    bool convex = false;

    bool operator==(const ShapeKey& o) const {
        return center.ExactlyEquals(o.center) && size.ExactlyEquals(o.size) &&
               scale.ExactlyEquals(o.scale) && radius == o.radius && height == o.height &&
               direction == o.direction && mesh_index == o.mesh_index &&
               mesh_generation == o.mesh_generation && mesh_version == o.mesh_version &&
               mesh_live == o.mesh_live && convex == o.convex;
    }
};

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

// A static surface's triangle in world coordinates (see [seams]).
struct WorldTriangle {
    btVector3 a, b, c;
    btVector3 normal;  // unit, (b − a) × (c − a)
    btVector3 centre;
};

}  // namespace

// [records]

struct PhysicsWorld::ColliderRecord {
    Collider* collider = nullptr;
    // A component keeps its object, and an object its transform, for life.
    const GameObject* owner = nullptr;
    Transform* transform = nullptr;
    Handle<Collider> handle;
    std::uint64_t serial = 0;
    ShapeKind kind = ShapeKind::NONE;

    bool has_key = false;
    ShapeKey key;
    std::uint64_t scale_stamp = 0;
    Vector3 scale = Vector3::One();
    // Mesh data copied out of the engine mesh; the triangle shape reads it, so it
    // is declared before the shape and outlives it.
    std::vector<btScalar> mesh_vertices;
    std::vector<int> mesh_indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh_array;
    std::unique_ptr<btCollisionShape> shape;
    // The shape's centre offset in the object's axes, scaled.
    Vector3 offset;

    // Static colliders (no body): their own collision object.
    std::unique_ptr<btCollisionObject> object;
    bool in_world = false;
    bool added_as_trigger = false;
    std::uint64_t pose_stamp = 0;
    // Below another object or on a body's object: a step may move it.
    bool may_follow_bodies = false;

    // Part of this body's compound shape.
    BodyRecord* body = nullptr;

    bool taking_part = false;
    bool warned = false;
    // Triggers: serials of the colliders touched after the last step, ascending.
    std::vector<std::uint64_t> contacts;
    // Static triangle meshes: per triangle, whether it is welded face to face onto a
    // triangle of another static mesh (see UpdateSeams).
    std::vector<std::uint8_t> seam_triangles;
    // The surface as the seam check last saw it: world triangles and bounding box,
    // rebuilt only when the collider joined the world or moved (seam_stale), and
    // whether its marks must be worked out again because it or a neighbour changed.
    bool seam_cached = false;
    bool seam_stale = false;
    bool seam_recheck = false;
    std::vector<WorldTriangle> seam_surface;
    btVector3 seam_low, seam_high;
};

struct PhysicsWorld::BodyRecord {
    Rigidbody* rigidbody = nullptr;
    Handle<Rigidbody> handle;
    std::uint64_t serial = 0;
    const GameObject* object = nullptr;

    bool taking_part = false;
    bool dirty = true;
    bool warned = false;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool in_world = false;
    bool built_kinematic = false;
    std::uint64_t pose_stamp = 0;

    // The parameters last given to Bullet.
    bool has_params = false;
    float mass = 0.0f;
    bool use_gravity = true;
    float linear_damping = 0.0f;
    float angular_damping = 0.0f;
    AxisLocks freeze_position;
    AxisLocks freeze_rotation;
    Vector3 gravity;
};

// [world]

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())) {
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
    bodies_.clear();
    for (auto& [serial, collider] : colliders_)
        RemoveFromWorld(*collider);
    colliders_.clear();
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    configuration_.reset();
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    if (!gravity.IsFinite())
        throw std::invalid_argument("physics gravity must be finite");
    gravity_ = gravity;
    world_->setGravity(ToBullet(gravity));
}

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
        for (auto& [collider_serial, collider] : colliders_) {
            if (collider->body == &record)
                collider->body = nullptr;
        }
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
    if (!(step > 0.0f) || !std::isfinite(step))
        return;

    SyncBodyParticipation();
    for (auto& [serial, record] : colliders_)
        SyncCollider(*record);
    for (auto& [serial, record] : bodies_)
        SyncBody(*record);
    if (seams_dirty_)
        UpdateSeams();

    // No sub-stepping: the frame loop already hands out fixed steps.
    world_->stepSimulation(step, 0, step);

    for (auto& [serial, record] : bodies_)
        WriteBack(*record);
    // Static colliders below a moving body follow it before triggers are tested.
    for (auto& [serial, record] : colliders_) {
        if (record->in_world && record->may_follow_bodies)
            PushStaticPose(*record, false);
    }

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

PhysicsWorld::BodyRecord* PhysicsWorld::BodyOf(const GameObject& object) const {
    auto it = body_of_object_.find(&object);
    return it != body_of_object_.end() && it->second->taking_part ? it->second : nullptr;
}

PhysicsWorld::BodyRecord* PhysicsWorld::RidingBodyOf(const GameObject& object) const {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParentPointer()) {
        if (BodyRecord* body = BodyOf(t->GetGameObject()))
            return body;
    }
    return nullptr;
}

// [colliders]

void PhysicsWorld::SyncCollider(ColliderRecord& record) {
    Collider& collider = *record.collider;
    const GameObject& object = *record.owner;
    if (collider.IsDestroyPending() || object.IsDestroyPending()) {
        // On its way out: treated as destroyed already (no exit events).
        if (record.taking_part || record.in_world) {
            for (auto& [serial, other] : colliders_) {
                auto& contacts = other->contacts;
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
        if (const std::uint64_t stamp = PoseStamp(transform);
            stamp != record.scale_stamp || !record.has_key) {
            record.scale_stamp = stamp;
            record.scale = transform.GetLossyScale();
        }
        const ShapeKey key = KeyOf(collider, record.kind, record.scale);
        if (!record.has_key || !(key == record.key)) {
            DetachFromBody(record);
            RemoveFromWorld(record);
            record.key = key;
            record.has_key = true;
            BuildShape(record);
        }
        taking_part = record.shape != nullptr;
    }
    record.taking_part = taking_part;

    BodyRecord* own_body = taking_part ? BodyOf(object) : nullptr;
    BodyRecord* body = collider.is_trigger ? nullptr : own_body;
    record.may_follow_bodies =
        own_body != nullptr || record.transform->GetParentPointer() != nullptr;
    if (body != record.body)
        DetachFromBody(record);
    if (!taking_part || body != nullptr) {
        RemoveFromWorld(record);
        if (body != nullptr && record.body == nullptr) {
            record.body = body;
            body->dirty = true;
        }
        return;
    }

    if (record.in_world && record.added_as_trigger != collider.is_trigger)
        RemoveFromWorld(record);
    if (record.in_world) {
        PushStaticPose(record, false);
        return;
    }
    if (!record.object)
        record.object = std::make_unique<btCollisionObject>();
    btCollisionObject& bt_object = *record.object;
    bt_object.setCollisionShape(record.shape.get());
    bt_object.setUserPointer(&record);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.is_trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (record.mesh_array)
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;  // see OnMeshContact
    bt_object.setCollisionFlags(flags);
    // Not active: Bullet then leaves its bounding box alone each step (PushStaticPose
    // updates it when the object moves); static objects are never woken.
    bt_object.forceActivationState(ISLAND_SLEEPING);
    PushStaticPose(record, true);
    if (collider.is_trigger) {
        // A trigger pairs with nothing in the broad phase; it is queried after each step.
        world_->addCollisionObject(&bt_object, btBroadphaseProxy::SensorTrigger, 0);
    } else {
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

void PhysicsWorld::BuildShape(ColliderRecord& record) {
    const ShapeKey& key = record.key;
    record.shape.reset();
    record.mesh_array.reset();
    record.mesh_vertices.clear();
    record.mesh_indices.clear();
    record.offset = Vector3::Scale(key.center, key.scale);

    const Vector3 s = key.scale;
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
            const float scale = std::max(MaxAbs(s.x, s.y), std::fabs(s.z));
            record.shape = std::make_unique<btSphereShape>(std::fabs(key.radius) * scale);
            break;
        }
        case ShapeKind::CAPSULE: {
            float along = std::fabs(s.y), across = MaxAbs(s.x, s.z);
            if (key.direction == 0)
                along = std::fabs(s.x), across = MaxAbs(s.y, s.z);
            if (key.direction == 2)
                along = std::fabs(s.z), across = MaxAbs(s.x, s.y);
            const float radius = std::fabs(key.radius) * across;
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
                record.mesh_vertices.clear();
                break;
            }
            record.mesh_indices.assign(triangles.begin(), triangles.end());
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
    record.shape->setUserPointer(&record);
}

void PhysicsWorld::PushStaticPose(ColliderRecord& record, bool force) {
    const Transform& transform = *record.transform;
    const std::uint64_t stamp = PoseStamp(transform);
    if (!force && stamp == record.pose_stamp)
        return;
    record.pose_stamp = stamp;
    const Quaternion rotation = transform.GetRotation();
    const Vector3 position = transform.GetPosition() + rotation * record.offset;
    if (record.in_world)
        WakeBodiesNear(record);  // around the old place
    record.object->setWorldTransform(btTransform(ToBullet(rotation), ToBullet(position)));
    if (record.in_world) {
        world_->updateSingleAabb(record.object.get());
        if (IsSeamSurface(record)) {
            // Neighbours at the old place lose what they were welded to.
            RecheckSeamNeighbours(record);
            record.seam_stale = true;
            seams_dirty_ = true;
        }
    }
    WakeBodiesNear(record);
}

void PhysicsWorld::WakeBodiesNear(const ColliderRecord& record) {
    // Sleeping bodies do not notice a static shape that moves or goes away.
    if (bodies_.empty() || !record.object || record.added_as_trigger)
        return;
    btVector3 low, high;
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
        return {ball, ball, ball};
    }
    if (children == 1 && compound.getChildTransform(0).getOrigin().fuzzyZero()) {
        compound.getChildShape(0)->calculateLocalInertia(mass, inertia);
    } else {
        compound.calculateLocalInertia(mass, inertia);
    }
    return inertia;
}

}  // namespace

void PhysicsWorld::SyncBody(BodyRecord& record) {
    if (!record.taking_part) {
        RemoveFromWorld(record);
        return;
    }
    Rigidbody& rigidbody = *record.rigidbody;
    if (rigidbody.is_kinematic != record.built_kinematic)
        record.dirty = true;
    if (record.dirty) {
        RebuildBody(record);
    } else {
        ApplyParameters(record, false);
        const Transform& transform = rigidbody.GetTransform();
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
        rigidbody.pending_force_ = rigidbody.pending_impulse_ = Vector3::Zero();
        rigidbody.velocity_written_ = rigidbody.angular_velocity_written_ = false;
        return;
    }
    bool woken = false;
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
        body.applyCentralForce(ToBullet(rigidbody.pending_force_));
        woken = true;
    }
    if (woken)
        body.activate(true);
    rigidbody.pending_force_ = rigidbody.pending_impulse_ = Vector3::Zero();
    rigidbody.velocity_written_ = rigidbody.angular_velocity_written_ = false;
}

void PhysicsWorld::RebuildBody(BodyRecord& record) {
    RemoveFromWorld(record);
    record.body.reset();
    record.compound = std::make_unique<btCompoundShape>(true);
    for (auto& [serial, collider] : colliders_) {
        if (collider->body != &record)
            continue;
        record.compound->addChildShape(
            btTransform(btQuaternion::getIdentity(), ToBullet(collider->offset)),
            collider->shape.get());
    }

    const Rigidbody& rigidbody = *record.rigidbody;
    const bool kinematic = rigidbody.is_kinematic;
    const btVector3 inertia =
        kinematic ? btVector3(0, 0, 0) : InertiaOf(*record.compound, rigidbody.mass);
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
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world_->addRigidBody(&body);
    record.in_world = true;
    record.built_kinematic = kinematic;
    record.dirty = false;
    ApplyParameters(record, true);
    if (!kinematic) {
        body.setLinearVelocity(ToBullet(rigidbody.velocity_) * body.getLinearFactor());
        body.setAngularVelocity(ToBullet(rigidbody.angular_velocity_) * body.getAngularFactor());
    }
}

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
    if (changed && !force)
        body.activate(true);
}

void PhysicsWorld::RemoveFromWorld(BodyRecord& record) {
    if (!record.in_world)
        return;
    world_->removeRigidBody(record.body.get());
    record.in_world = false;
}

void PhysicsWorld::WriteBack(BodyRecord& record) {
    if (!record.in_world)
        return;
    Rigidbody& rigidbody = *record.rigidbody;
    const btRigidBody& body = *record.body;
    rigidbody.velocity_ = FromBullet(body.getLinearVelocity());
    rigidbody.angular_velocity_ = FromBullet(body.getAngularVelocity());
    if (record.built_kinematic || !body.isActive())
        return;
    Transform& transform = rigidbody.GetTransform();
    const btTransform& pose = body.getWorldTransform();
    transform.SetPosition(FromBullet(pose.getOrigin()));
    transform.SetRotation(FromBullet(pose.getRotation()));
    record.pose_stamp = PoseStamp(transform);
}

// [triggers]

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

// [seams]
// Road pieces are separate meshes laid end to end, each a closed box, and the
// coupling welds one piece's back face exactly onto the previous piece's front
// face. Bullet treats each mesh on its own: a body sliding over a seam catches the
// next piece's back edge or its welded end face, and the narrow phase answers with
// normals that lean backwards, which kick the body up. Two measures make seams
// smooth: triangles welded face to face onto another static mesh (every corner on
// a coplanar triangle of it that faces the other way) take no contacts, and every
// other contact with a static mesh's triangle takes the triangle's face normal,
// turned towards the centre of the body's shape, with the depth of its contact point
// below that face (what engines do for edges that should not catch).

namespace {

// Rounding of world coordinates grows with their size; so does the tolerance.
btScalar ToleranceAt(const btVector3& p) {
    const btScalar size = std::max({std::fabs(p.x()), std::fabs(p.y()), std::fabs(p.z())});
    return 2e-3f + 2e-6f * size;
}

btScalar DistanceToSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
    const btVector3 ab = b - a;
    const btScalar length2 = ab.length2();
    const btScalar t =
        length2 > 0 ? std::clamp((p - a).dot(ab) / length2, btScalar(0), btScalar(1)) : 0;
    return (p - (a + ab * t)).length();
}

// Whether `p`, a point in the plane of `t`, lies on `t` or within `tolerance` of it.
bool IsOn(const btVector3& p, const WorldTriangle& t, btScalar tolerance) {
    const btVector3 e0 = t.b - t.a, e1 = t.c - t.a, d = p - t.a;
    const btScalar d00 = e0.dot(e0), d01 = e0.dot(e1), d11 = e1.dot(e1);
    const btScalar d20 = d.dot(e0), d21 = d.dot(e1);
    const btScalar denominator = d00 * d11 - d01 * d01;
    if (denominator <= 0)
        return false;
    const btScalar v = (d11 * d20 - d01 * d21) / denominator;
    const btScalar w = (d00 * d21 - d01 * d20) / denominator;
    if (v >= 0 && w >= 0 && v + w <= 1)
        return true;
    return std::min({DistanceToSegment(p, t.a, t.b), DistanceToSegment(p, t.b, t.c),
                     DistanceToSegment(p, t.c, t.a)}) <= tolerance;
}

// Whether every corner of `t` lies on a triangle of `others` in the same plane that
// faces the other way: `t` is covered by the other mesh's face.
bool IsWeldedOnto(const WorldTriangle& t, const std::vector<WorldTriangle>& others) {
    const btScalar tolerance = ToleranceAt(t.centre);
    for (const btVector3* corner : {&t.a, &t.b, &t.c}) {
        bool covered = false;
        for (const WorldTriangle& u : others) {
            if (t.normal.dot(u.normal) < -0.999f &&
                std::fabs((*corner - u.a).dot(u.normal)) <= tolerance &&
                IsOn(*corner, u, tolerance)) {
                covered = true;
                break;
            }
        }
        if (!covered)
            return false;
    }
    return true;
}

}  // namespace

namespace {

// Whether two surfaces' boxes meet, with the rounding tolerance of either.
bool SurfacesMeet(const btVector3& low_a, const btVector3& high_a, const btVector3& low_b,
                  const btVector3& high_b) {
    const btScalar tolerance = std::max(
        {ToleranceAt(low_a), ToleranceAt(high_a), ToleranceAt(low_b), ToleranceAt(high_b)});
    const btVector3 slack(tolerance, tolerance, tolerance);
    return TestAabbAgainstAabb2(low_a - slack, high_a + slack, low_b, high_b);
}

}  // namespace

void PhysicsWorld::RecheckSeamNeighbours(const ColliderRecord& changed) {
    if (!changed.seam_cached)
        return;
    for (auto& [serial, record] : colliders_) {
        if (record.get() != &changed && record->seam_cached &&
            SurfacesMeet(changed.seam_low, changed.seam_high, record->seam_low, record->seam_high))
            record->seam_recheck = true;
    }
}

void PhysicsWorld::UpdateSeams() {
    seams_dirty_ = false;
    // Static triangle meshes (whose welded triangles are marked) and static boxes
    // (whose faces may cover a mesh's face, like a start pad before the road). Only
    // the surfaces that joined or moved are rebuilt, and only they and the surfaces
    // they touch, before or after, are marked again: a new road piece costs the same
    // however many pieces lie behind it.
    auto add_triangle = [](std::vector<WorldTriangle>& triangles, const btVector3& a,
                           const btVector3& b, const btVector3& c) {
        WorldTriangle t{a, b, c, (b - a).cross(c - a), (a + b + c) / 3};
        // Degenerate triangles are never welded.
        t.normal = t.normal.length2() > 1e-12f ? t.normal.normalized() : btVector3(0, 0, 0);
        triangles.push_back(t);
    };
    std::vector<ColliderRecord*> rebuilt;
    for (auto& [serial, owned] : colliders_) {
        ColliderRecord* record = owned.get();
        if (!IsSeamSurface(*record) || (record->seam_cached && !record->seam_stale))
            continue;
        const btTransform& placement = record->object->getWorldTransform();
        std::vector<WorldTriangle>& triangles = record->seam_surface;
        triangles.clear();
        record->shape->getAabb(placement, record->seam_low, record->seam_high);
        if (record->mesh_array != nullptr) {
            const auto& v = record->mesh_vertices;
            const auto& indices = record->mesh_indices;
            auto corner = [&](std::size_t at) {
                const auto i = static_cast<std::size_t>(indices[at]) * 3;
                return placement * btVector3(v[i], v[i + 1], v[i + 2]);
            };
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
                add_triangle(triangles, corner(i), corner(i + 1), corner(i + 2));
        } else {
            const btVector3 h =
                static_cast<const btBoxShape&>(*record->shape).getHalfExtentsWithMargin();
            auto corner = [&](int x, int y, int z) {
                return placement * btVector3(x * h.x(), y * h.y(), z * h.z());
            };
            // Two triangles per face, wound so that their normals point outwards.
            for (int axis = 0; axis < 3; ++axis) {
                for (int side : {-1, 1}) {
                    btVector3 q[4];
                    const int u[4] = {-1, 1, 1, -1}, w[4] = {-1, -1, 1, 1};
                    for (int k = 0; k < 4; ++k) {
                        const int c[3] = {axis == 0 ? side : u[k],
                                          axis == 1 ? side : (axis == 0 ? u[k] : w[k]),
                                          axis == 2 ? side : w[k]};
                        q[k] = corner(c[0], c[1], c[2]);
                    }
                    const btVector3 outward = placement.getBasis().getColumn(axis) * btScalar(side);
                    const bool flip = (q[1] - q[0]).cross(q[2] - q[0]).dot(outward) < 0;
                    add_triangle(triangles, q[0], flip ? q[2] : q[1], flip ? q[1] : q[2]);
                    add_triangle(triangles, q[0], flip ? q[3] : q[2], flip ? q[2] : q[3]);
                }
            }
        }
        record->seam_cached = true;
        record->seam_stale = false;
        record->seam_recheck = true;
        rebuilt.push_back(record);
    }
    for (const ColliderRecord* record : rebuilt)
        RecheckSeamNeighbours(*record);

    for (auto& [serial, owned] : colliders_) {
        ColliderRecord& x = *owned;
        if (!x.seam_recheck)
            continue;
        x.seam_recheck = false;
        if (!x.seam_cached || x.mesh_array == nullptr)
            continue;  // boxes carry no marks
        x.seam_triangles.assign(x.seam_surface.size(), 0);
        for (auto& [other_serial, other] : colliders_) {
            const ColliderRecord& y = *other;
            if (&y == &x || !y.seam_cached ||
                !SurfacesMeet(x.seam_low, x.seam_high, y.seam_low, y.seam_high))
                continue;
            for (std::size_t t = 0; t < x.seam_surface.size(); ++t) {
                if (!x.seam_triangles[t] && IsWeldedOnto(x.seam_surface[t], y.seam_surface))
                    x.seam_triangles[t] = 1;
            }
        }
    }
}

bool PhysicsWorld::IsSeamSurface(const ColliderRecord& record) {
    return record.in_world && !record.added_as_trigger &&
           (record.mesh_array != nullptr || record.kind == ShapeKind::BOX);
}

bool PhysicsWorld::OnMeshContact(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                                 int index_a, const btCollisionObjectWrapper* b, int, int index_b) {
    const bool a_is_triangle = a->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE;
    const bool b_is_triangle = b->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE;
    if (a_is_triangle == b_is_triangle)
        return false;
    const btCollisionObjectWrapper& triangle_side = a_is_triangle ? *a : *b;
    const btCollisionObjectWrapper& body_side = a_is_triangle ? *b : *a;
    const int index = a_is_triangle ? index_a : index_b;
    const auto* record =
        static_cast<const ColliderRecord*>(triangle_side.getCollisionObject()->getUserPointer());
    if (record == nullptr || !record->mesh_array)
        return false;

    // The manifold's normal points from B towards A.
    const btVector3 towards_body = b_is_triangle ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    const btVector3 body_point =
        b_is_triangle ? point.m_positionWorldOnA : point.m_positionWorldOnB;
    btVector3 normal = towards_body;
    btScalar distance;
    if (index >= 0 && static_cast<std::size_t>(index) < record->seam_triangles.size() &&
        record->seam_triangles[static_cast<std::size_t>(index)] != 0) {
        // A welded face: push the point far apart so the solver leaves it alone and the
        // next refresh of the manifold drops it.
        distance = 1000.0f;
        point.m_appliedImpulse = 0;
        point.m_appliedImpulseLateral1 = 0;
        point.m_appliedImpulseLateral2 = 0;
    } else {
        const auto& triangle =
            static_cast<const btTriangleShape&>(*triangle_side.getCollisionShape());
        const btTransform& placement = triangle_side.getWorldTransform();
        const btVector3 v0 = placement * triangle.m_vertices1[0];
        btVector3 face = (placement * triangle.m_vertices1[1] - v0)
                             .cross(placement * triangle.m_vertices1[2] - v0);
        if (face.length2() < 1e-12f)
            return false;
        face.normalize();
        // The side of the body's own shape (its box centre), not of the body's
        // origin, which may lie anywhere.
        btVector3 low, high;
        body_side.getCollisionShape()->getAabb(body_side.getWorldTransform(), low, high);
        const btScalar centre_side = ((low + high) * btScalar(0.5) - v0).dot(face);
        if (centre_side == 0)
            return false;
        normal = centre_side > 0 ? face : -face;
        distance = (body_point - v0).dot(normal);
    }
    const btVector3 triangle_point = body_point - normal * distance;
    const btVector3 local =
        triangle_side.getCollisionObject()->getWorldTransform().invXform(triangle_point);
    point.m_distance1 = distance;
    if (b_is_triangle) {
        point.m_normalWorldOnB = normal;
        point.m_positionWorldOnB = triangle_point;
        point.m_localPointB = local;
    } else {
        point.m_normalWorldOnB = -normal;
        point.m_positionWorldOnA = triangle_point;
        point.m_localPointA = local;
    }
    return true;
}

}  // namespace platform
