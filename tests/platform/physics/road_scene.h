// Road-like scene parts shared by the physics tests and the physics benchmark:
// box meshes shaped like the generator's track pieces (24 vertices, 4 per face,
// 12 triangles) and pieces laid end to end along +z.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/scene/game_object.h"
#include "platform/scene/mesh.h"
#include "platform/scene/mesh_collider.h"

namespace physics_scene {

/// A new box mesh of `size` centred on the origin; the caller destroys it.
inline platform::Handle<platform::Mesh> MakeBoxMesh(platform::Vector3 size) {
    using platform::Vector3;
    const Vector3 h = size * 0.5f;
    std::vector<Vector3> vertices;
    std::vector<std::int32_t> triangles;
    // n: the face centre, u and w: half edges across the face; (b − a) × (c − a)
    // of each triangle points outwards, as the block generator's faces do.
    auto face = [&](Vector3 n, Vector3 u, Vector3 w) {
        const auto base = static_cast<std::int32_t>(vertices.size());
        vertices.insert(vertices.end(), {n - u - w, n - u + w, n + u + w, n + u - w});
        triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    };
    face({h.x, 0, 0}, {0, h.y, 0}, {0, 0, h.z});
    face({-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0});
    face({0, h.y, 0}, {0, 0, h.z}, {h.x, 0, 0});
    face({0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z});
    face({0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0});
    face({0, 0, -h.z}, {0, h.y, 0}, {h.x, 0, 0});
    auto mesh = platform::Mesh::Create("road piece");
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

/// Size of one road piece: 8 wide, 1 thick, 10 long; its top lies at y = 0.5.
inline constexpr platform::Vector3 kPieceSize{8.0f, 1.0f, 10.0f};

/// A road piece named `name` centred at (0, 0, z) with a mesh collider on its own
/// new mesh, which is appended to `meshes` for the caller to destroy.
inline platform::Handle<platform::GameObject> MakeRoadPiece(
    const std::string& name, float z, std::vector<platform::Handle<platform::Mesh>>& meshes) {
    auto piece = platform::GameObject::Create(name);
    piece->GetTransform().SetPosition({0.0f, 0.0f, z});
    meshes.push_back(MakeBoxMesh(kPieceSize));
    piece->AddComponent<platform::MeshCollider>()->shared_mesh = meshes.back();
    return piece;
}

}  // namespace physics_scene
