/*
 * Builds a box as six separate faces, each from a normal and two edge directions scaled to half
 * the size. The corners are gathered in local vectors, moved into a new mesh, and then indexed as
 * one sub-mesh per face before the bounds are computed.
 */
#include "platform/render/primitive_meshes.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/assert.h"

namespace platform::gfx {

Handle<Mesh> CreateBoxMesh(Vector3 size, std::string name) {
    for ([[maybe_unused]] float extent : {size.x, size.y, size.z}) {
        SEAMROAD_ASSERT(std::isfinite(extent) && extent >= 0.0f,
                        "box mesh '" + name + "': every size component must be finite and not " +
                            "negative, not " + std::to_string(extent));
    }
    struct Face {
        Vector3 normal, u, v;  // u × v = normal, so (p0, p1, p2) runs clockwise from outside
    };
    // The order must match BoxFace, since a face's place here becomes its sub-mesh number.
    const Face faces[6] = {
        {Vector3::Right(), Vector3::Up(), Vector3::Forward()},
        {Vector3::Left(), Vector3::Forward(), Vector3::Up()},
        {Vector3::Up(), Vector3::Forward(), Vector3::Right()},
        {Vector3::Down(), Vector3::Right(), Vector3::Forward()},
        {Vector3::Forward(), Vector3::Right(), Vector3::Up()},
        {Vector3::Back(), Vector3::Up(), Vector3::Right()},
    };
    const Vector3 half = size * 0.5f;
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    for (const Face& face : faces) {
        // For size (2, 4, 6) the right face has centre (1, 0, 0), u (0, 2, 0) and v (0, 0, 3), so
        // its first corner is (1, -2, -3).
        const Vector3 center = Vector3::Scale(face.normal, half);
        const Vector3 u = Vector3::Scale(face.u, half);
        const Vector3 v = Vector3::Scale(face.v, half);
        const Vector3 corners[4] = {center - u - v, center + u - v, center + u + v, center - u + v};
        const Vector2 coordinates[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            vertices.push_back(corners[i]);
            normals.push_back(face.normal);
            uv.push_back(coordinates[i]);
        }
    }
    Handle<Mesh> mesh = Mesh::Create(std::move(name));
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUv(std::move(uv));
    mesh->SetSubMeshCount(6);
    for (std::int32_t f = 0; f < 6; ++f) {
        const std::int32_t b = f * 4;
        // Face 2 starts at vertex 8 and gives triangles (8, 9, 10) and (8, 10, 11).
        mesh->SetTriangles({b, b + 1, b + 2, b, b + 2, b + 3}, static_cast<std::size_t>(f));
    }
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace platform::gfx
