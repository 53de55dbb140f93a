// What the physics world keeps per collider and per body, shared by the world
// (physics_world.cpp), its trigger contacts (trigger_contacts.cpp) and its mesh
// seams (mesh_seams.cpp). Internal to the physics target: no dependant includes it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/handle.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/collider.h"
#include "platform/scene/transform.h"

namespace platform {

namespace physics_detail {

enum class ShapeKind { BOX, SPHERE, CAPSULE, MESH, NONE };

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

// A static surface's triangle in world coordinates (see mesh_seams.cpp).
struct WorldTriangle {
    btVector3 a, b, c;
    btVector3 normal;  // unit, (b − a) × (c − a)
    btVector3 centre;
};

}  // namespace physics_detail

struct PhysicsWorld::ColliderRecord {
    using ShapeKind = physics_detail::ShapeKind;
    using ShapeKey = physics_detail::ShapeKey;
    using WorldTriangle = physics_detail::WorldTriangle;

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

}  // namespace platform
