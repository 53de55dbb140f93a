// Mesh seams: smooth contacts where static mesh colliders are welded end to end.
//
// Road pieces are separate meshes laid end to end, each a closed box, and the
// coupling welds one piece's back face exactly onto the previous piece's front
// face. Bullet treats each mesh on its own: a body sliding over a seam catches the
// next piece's back edge or its welded end face, and the narrow phase answers with
// normals that lean backwards, which kick the body up. Two measures make seams
// smooth:
//   - welded faces: a triangle of a static mesh collider whose every corner lies
//     on a coplanar, opposite-facing triangle of another static surface (a mesh,
//     or a box such as a start pad) takes no contacts (UpdateSeams marks them,
//     OnMeshContact drops their points);
//   - face normals: every other contact with a static mesh's triangle takes the
//     triangle's face normal, turned towards the centre of the body's shape, with
//     the depth of its contact point below that face.
//
// Technique: the contact-normal correction of Bullet's internal edge utility
// (btAdjustInternalEdgeContacts in btInternalEdgeUtility.cpp), run from the same
// contact-added hook (gContactAddedCallback on objects flagged
// CF_CUSTOM_MATERIAL_CALLBACK), in its simplest form. Bullet clamps a normal near
// an internal edge to the range its neighbouring triangle allows, from a
// btTriangleInfoMap built per mesh; our seams lie between separate meshes, which
// no per-mesh map covers, so every triangle contact takes the face normal
// outright, and the faces that two meshes share are culled instead.
//
// Cost: only surfaces that joined or moved are rebuilt, and only they and the
// surfaces whose boxes meet theirs are marked again.
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/physics/physics_records.h"
#include "platform/physics/physics_world.h"

namespace platform {

using physics_detail::ShapeKind;
using physics_detail::WorldTriangle;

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
