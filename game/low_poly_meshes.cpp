/*
 * Builds prisms, cylinders, spheres and discs from computed points. Each Create function checks
 * its sizes first, then feeds a local MeshBuilder, which gathers vertices and index triples and
 * finally hands them to a new mesh. Callers need not care about winding, since AddTriangle orders
 * the corners by the outward direction it is given. Shading depends on which vertices are shared:
 * flat faces get vertices of their own through AddFlatPolygon, while round surfaces reuse vertices
 * whose normals point away from the axis or centre.
 */
#include "game/low_poly_meshes.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/math/vector3.h"

namespace game {

namespace {

using platform::Vector2;
using platform::Vector3;

constexpr float kTwoPi = 6.28318531f;

/// Gathers vertices and triangles; each triangle is turned to face `outward`.
class MeshBuilder {
public:
    // Position and normal are pushed together, so the returned index is valid for both arrays.
    std::int32_t AddVertex(Vector3 position, Vector3 normal) {
        positions_.push_back(position);
        normals_.push_back(normal);
        return static_cast<std::int32_t>(positions_.size() - 1);
    }
    void AddTriangle(std::int32_t a, std::int32_t b, std::int32_t c, Vector3 outward) {
        const Vector3 pa = positions_[static_cast<std::size_t>(a)];
        const Vector3 face = Vector3::Cross(positions_[static_cast<std::size_t>(b)] - pa,
                                            positions_[static_cast<std::size_t>(c)] - pa);
        // `outward` needs only the right side, not unit length, as just the sign counts. For
        // corners (0,0,0), (1,0,0), (0,0,1) the cross product is (0,-1,0); with `outward` up the
        // dot product is -1, so the last two corners change places.
        if (Vector3::Dot(face, outward) < 0.0f)
            std::swap(b, c);
        triangles_.insert(triangles_.end(), {a, b, c});
    }
    // Moves the gathered arrays out, so a builder makes one mesh and is then spent.
    platform::Handle<platform::Mesh> Build(std::string name) {
        platform::Handle<platform::Mesh> mesh = platform::Mesh::Create(std::move(name));
        mesh->SetGeometry(std::move(positions_), {}, std::move(triangles_), std::move(normals_));
        mesh->RecalculateBounds();
        return mesh;
    }

private:
    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<std::int32_t> triangles_;
};

void Require(bool holds, const std::string& what) {
    if (!holds)
        throw std::invalid_argument(what);
}

/// A flat fan over `ring` (convex, in order) facing `normal`.
void AddFlatPolygon(MeshBuilder& builder, const std::vector<Vector3>& ring, Vector3 normal) {
    // Adds new vertices for every polygon, even where corners coincide with those of a neighbour,
    // so that each keeps its own normal and the edge stays sharp. A ring of n points gives n - 2
    // triangles, all from the first point: five points give (0,1,2), (0,2,3) and (0,3,4). A ring
    // that is not convex would be filled wrongly.
    std::vector<std::int32_t> indices;
    for (const Vector3& point : ring)
        indices.push_back(builder.AddVertex(point, normal));
    for (std::size_t i = 1; i + 1 < indices.size(); ++i)
        builder.AddTriangle(indices[0], indices[i], indices[i + 1], normal);
}

}  // namespace

platform::Handle<platform::Mesh> CreatePrismMesh(std::span<const Vector2> profile, float half_width,
                                                 std::string name) {
    Require(profile.size() >= 3,
            "a prism's profile needs at least three points, got " + std::to_string(profile.size()));
    // The comparison turns away zero, negative values and NaN; isfinite turns away infinity.
    Require(half_width > 0.0f && std::isfinite(half_width),
            "a prism's half width must be positive, got " + std::to_string(half_width));
    // The mean of the points lies inside a convex profile, which is what makes it usable for
    // telling outside from inside below.
    Vector2 centre;
    for (const Vector2& point : profile)
        centre = centre + point;
    centre = centre / static_cast<float>(profile.size());
    MeshBuilder builder;
    std::vector<Vector3> left;
    std::vector<Vector3> right;
    for (const Vector2& point : profile) {
        // The profile's x becomes the mesh's z and its y stays y; the mesh's x carries only the
        // half width.
        left.push_back({-half_width, point.y, point.x});
        right.push_back({half_width, point.y, point.x});
    }
    AddFlatPolygon(builder, left, Vector3::Left());
    AddFlatPolygon(builder, right, Vector3::Right());
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const Vector2 a = profile[i];
        const Vector2 b = profile[(i + 1) % profile.size()];
        // The side's normal in the profile's plane, turned away from the centre.
        Vector3 normal = Vector3{0.0f, -(b.x - a.x), b.y - a.y}.Normalized();
        // The profile may run either way round, so the perpendicular may point inward. For the
        // square (0,0), (2,0), (2,2), (0,2) the centre is (1,1); the first side gives the normal
        // (0,-1,0) and `middle` (0,-1), whose product is 1, so it stays. Walked the other way, the
        // same side gives (0,1,0) and -1, and is flipped.
        const Vector2 middle = (a + b) * 0.5f - centre;
        if (normal.z * middle.x + normal.y * middle.y < 0.0f)
            normal = normal * -1.0f;
        AddFlatPolygon(builder,
                       {{-half_width, a.y, a.x},
                        {half_width, a.y, a.x},
                        {half_width, b.y, b.x},
                        {-half_width, b.y, b.x}},
                       normal);
    }
    return builder.Build(std::move(name));
}

platform::Handle<platform::Mesh> CreateCylinderMesh(float radius, float half_width, int segments,
                                                    std::string name) {
    Require(segments >= 3,
            "a cylinder needs at least three segments, got " + std::to_string(segments));
    Require(
        radius > 0.0f && half_width > 0.0f && std::isfinite(radius) && std::isfinite(half_width),
        "a cylinder's radius and half width must be positive, got " + std::to_string(radius) +
            " and " + std::to_string(half_width));
    MeshBuilder builder;
    std::vector<Vector3> left;
    std::vector<Vector3> right;
    std::vector<std::int32_t> side;
    for (int i = 0; i < segments; ++i) {
        const float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 radial{0.0f, std::sin(angle), std::cos(angle)};
        left.push_back(Vector3{-half_width, 0.0f, 0.0f} + radial * radius);
        right.push_back(Vector3{half_width, 0.0f, 0.0f} + radial * radius);
        // Each step adds a left and a right vertex, so `side` holds left ones at even places and
        // right ones at odd places. Neighbouring sides share them, and the radial normals make the
        // shading smooth.
        side.push_back(builder.AddVertex(left.back(), radial));
        side.push_back(builder.AddVertex(right.back(), radial));
    }
    for (int i = 0; i < segments; ++i) {
        const std::size_t here = static_cast<std::size_t>(i) * 2;
        // The modulo closes the tube: with 8 segments, side 7 has `here` 14 and `next` 0.
        const std::size_t next = static_cast<std::size_t>((i + 1) % segments) * 2;
        const float angle = kTwoPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        // Taken at the middle of the side, half a step on, and used only to settle the winding;
        // the stored normals stay those of the vertices.
        const Vector3 outward{0.0f, std::sin(angle), std::cos(angle)};
        builder.AddTriangle(side[here], side[here + 1], side[next + 1], outward);
        builder.AddTriangle(side[here], side[next + 1], side[next], outward);
    }
    // The caps add their own copies of the rim points, because these need normals along x rather
    // than radial ones.
    AddFlatPolygon(builder, left, Vector3::Left());
    AddFlatPolygon(builder, right, Vector3::Right());
    return builder.Build(std::move(name));
}

platform::Handle<platform::Mesh> CreateSphereMesh(float radius, int rings, int segments,
                                                  std::string name) {
    Require(rings >= 2 && segments >= 3,
            "a sphere needs at least two rings and three segments, "
            "got " +
                std::to_string(rings) + " and " + std::to_string(segments));
    Require(radius > 0.0f && std::isfinite(radius),
            "a sphere's radius must be positive, got " + std::to_string(radius));
    MeshBuilder builder;
    // Matches the order in which the loops below add vertices, row by row from the +y pole. A row
    // has segments + 1 entries, its last lying on its first, so `segment + 1` needs no wrapping.
    // With 8 segments, ring 2 and segment 3 give 2 * 9 + 3 = 21.
    const auto index = [segments](int ring, int segment) {
        return static_cast<std::int32_t>(ring * (segments + 1) + segment);
    };
    for (int ring = 0; ring <= rings; ++ring) {
        const float polar = kTwoPi * 0.5f * static_cast<float>(ring) / static_cast<float>(rings);
        for (int segment = 0; segment <= segments; ++segment) {
            const float around =
                kTwoPi * static_cast<float>(segment) / static_cast<float>(segments);
            const Vector3 normal{std::sin(polar) * std::cos(around), std::cos(polar),
                                 std::sin(polar) * std::sin(around)};
            builder.AddVertex(normal * radius, normal);
        }
    }
    for (int ring = 0; ring < rings; ++ring) {
        const float polar =
            kTwoPi * 0.5f * (static_cast<float>(ring) + 0.5f) / static_cast<float>(rings);
        for (int segment = 0; segment < segments; ++segment) {
            const float around =
                kTwoPi * (static_cast<float>(segment) + 0.5f) / static_cast<float>(segments);
            const Vector3 outward{std::sin(polar) * std::cos(around), std::cos(polar),
                                  std::sin(polar) * std::sin(around)};
            // The bands at the poles close on a point: one triangle there, not two.
            if (ring > 0)
                builder.AddTriangle(index(ring, segment), index(ring, segment + 1),
                                    index(ring + 1, segment + 1), outward);
            // In the last band both lower corners lie on the bottom pole, so this triangle would
            // have no area; in the first band the same holds for the upper corners of the other
            // one. That leaves 2 * segments * (rings - 1) triangles, 6 for two rings and three
            // segments.
            if (ring + 1 < rings)
                builder.AddTriangle(index(ring, segment), index(ring + 1, segment + 1),
                                    index(ring + 1, segment), outward);
        }
    }
    return builder.Build(std::move(name));
}

platform::Handle<platform::Mesh> CreateDiscMesh(float radius_x, float radius_z, int segments,
                                                std::string name) {
    Require(segments >= 3, "a disc needs at least three segments, got " + std::to_string(segments));
    Require(
        radius_x > 0.0f && radius_z > 0.0f && std::isfinite(radius_x) && std::isfinite(radius_z),
        "a disc's radii must be positive, got " + std::to_string(radius_x) + " and " +
            std::to_string(radius_z));
    std::vector<Vector3> ring;
    for (int i = 0; i < segments; ++i) {
        const float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        ring.push_back({std::cos(angle) * radius_x, 0.0f, std::sin(angle) * radius_z});
    }
    MeshBuilder builder;
    // The ring runs from +x towards +z, which would face down; the upward normal makes AddTriangle
    // turn each triangle over. There is no underside.
    AddFlatPolygon(builder, ring, Vector3::Up());
    return builder.Build(std::move(name));
}

}  // namespace game
