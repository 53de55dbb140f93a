// PhysicsWorld: the Bullet world of one scene (btDiscreteDynamicsWorld on a
// btDbvtBroadphase) and what it holds of that scene's colliders and bodies.
//
// Components are data; the world polls them at every Step and keeps Bullet
// objects of its own (shapes, collision objects, bodies, copies of mesh
// data), so it never points into a mesh, and dropping a component drops
// everything made for it.
//
// A collider takes part while it is enabled, its object is active in the
// hierarchy, not a template and not being destroyed, and it has a valid shape
// (a mesh collider needs a live mesh with at least one triangle). A collider on
// an object with a Rigidbody becomes part of that body unless it is a trigger;
// any other collider is static: a fixed Bullet collision object that follows its
// object's transform whenever the transform changes (before each step, and after
// it for colliders that a body may have carried: those below another object or
// on a body's object). Non-trigger colliders on child objects of a body are not
// part of it; they follow it as static colliders.
//
// Triggers. After each step every taking-part trigger is tested against the
// world with Bullet's narrow phase (btCollisionWorld::contactTest: the broad
// phase finds the candidates, the exact shape-pair algorithms produce the
// contact points) and counts as touching a collider when some contact point has
// a distance of zero or less (a trigger needs a convex shape: a box, sphere,
// capsule or convex mesh; Bullet has no test between two triangle meshes).
// Triggers do not see other triggers, nor the
// colliders of their own object or of the body they ride on (the nearest body on
// their object or above it). Each change of the touching set becomes an event:
// first every exit, then every enter; within each, triggers in creation order and
// for one trigger the other colliders in creation order. A collider that is
// destroyed (or marked for destruction) while touching a trigger leaves the set
// without an exit event; one that stops taking part in another way (disabled,
// hidden, its mesh gone) is reported as an exit. A trigger that stops taking
// part drops its set without events.
//
// Mesh contacts. Road pieces are separate meshes welded end to end. So that bodies
// slide over the seams instead of catching on the next piece's edge, a triangle of
// a static mesh collider whose corners all lie on a coplanar, opposite-facing
// triangle of another static mesh collider (a welded face) takes no contacts, and
// every other contact with a static mesh's triangle uses the triangle's face
// normal, turned towards the body's centre. Exposed faces stay solid.
//
// Determinism: fixed steps, no clock, Bullet objects made and stepped in the
// order of the components' serials, so the same scene and inputs give the same
// poses bit for bit.
//
// Thread: the frame thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/handle.h"
#include "platform/math/vector3.h"

class btBroadphaseInterface;
class btManifoldPoint;
struct btCollisionObjectWrapper;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;

namespace platform {

class Collider;
class Component;
class GameObject;

/// A change of a trigger's contacts found by a step.
struct TriggerEvent {
    enum class Kind { EXIT, ENTER };
    Kind kind = Kind::ENTER;
    Handle<Collider> trigger;
    Handle<Collider> other;
};

class PhysicsWorld {
public:
    /// Gravity of a new world, world units per second squared.
    static constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Starts tracking a Collider or Rigidbody (other components are ignored, as
    /// is one tracked already). `serial` orders it among the others: give larger
    /// serials to later components.
    void Add(Component& component, std::uint64_t serial);
    /// Stops tracking `component` and frees what was made for it; unknown ones are
    /// ignored. The component must still be readable.
    void Remove(const Component& component);
    bool Contains(const Component& component) const;

    /// Advances the world by one step of `step` seconds: takes in the components'
    /// changes, simulates, writes the bodies back and appends the trigger changes to
    /// `events` in the order given above. A step that is not positive and finite
    /// does nothing.
    void Step(float step, std::vector<TriggerEvent>& events);

    Vector3 GetGravity() const { return gravity_; }
    /// platform::Error when not finite.
    void SetGravity(Vector3 gravity);

    std::size_t GetColliderCount() const { return colliders_.size(); }
    std::size_t GetBodyCount() const { return bodies_.size(); }
    bool IsEmpty() const { return colliders_.empty() && bodies_.empty(); }
    /// The colliders `trigger` touched at the end of the last step, in creation order.
    std::vector<Handle<Collider>> GetTriggerContacts(const Collider& trigger) const;
    /// The Bullet world, for debug drawing and queries.
    btDiscreteDynamicsWorld& GetBulletWorld() { return *world_; }

private:
    struct ColliderRecord;
    struct BodyRecord;

    void SyncBodyParticipation();
    void SyncCollider(ColliderRecord& record);
    void SyncBody(BodyRecord& record);
    void BuildShape(ColliderRecord& record);
    void ApplyParameters(BodyRecord& record, bool force);
    void RebuildBody(BodyRecord& record);
    void PushStaticPose(ColliderRecord& record, bool force);
    void WakeBodiesNear(const ColliderRecord& record);
    void RemoveFromWorld(ColliderRecord& record);
    void RemoveFromWorld(BodyRecord& record);
    void DetachFromBody(ColliderRecord& record);
    void WriteBack(BodyRecord& record);
    // Trigger contacts (trigger_contacts.cpp).
    void FindContacts(ColliderRecord& trigger, std::vector<std::uint64_t>& contacts);
    // Tests every taking-part trigger and appends the changes of its touching set.
    void ReportTriggerChanges(std::vector<TriggerEvent>& events);
    // Welded mesh seams (mesh_seams.cpp).
    void UpdateSeams();
    // Flags the seam surfaces that touch `changed` where the seam check last saw it.
    void RecheckSeamNeighbours(const ColliderRecord& changed);
    static bool IsSeamSurface(const ColliderRecord& record);
    // Bullet's contact-added hook for static triangle meshes (see physics_world.cpp).
    static bool OnMeshContact(btManifoldPoint& point, const btCollisionObjectWrapper* a, int part_a,
                              int index_a, const btCollisionObjectWrapper* b, int part_b,
                              int index_b);
    BodyRecord* BodyOf(const GameObject& object) const;
    BodyRecord* RidingBodyOf(const GameObject& object) const;

    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    Vector3 gravity_ = kDefaultGravity;
    bool seams_dirty_ = false;

    // Ordered by serial: the order in which everything is synced, stepped and reported.
    std::map<std::uint64_t, std::unique_ptr<ColliderRecord>> colliders_;
    std::map<std::uint64_t, std::unique_ptr<BodyRecord>> bodies_;
    std::unordered_map<const Component*, std::uint64_t> collider_serials_;
    std::unordered_map<const Component*, std::uint64_t> body_serials_;
    std::unordered_map<const GameObject*, BodyRecord*> body_of_object_;
};

}  // namespace platform
