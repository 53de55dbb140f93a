#include "mesh/px_mesh.h"

#include <utility>
#include <vector>

#include "framework/errors.h"
#include "platform/scene/mesh_filter.h"

namespace Pavix {

namespace {

struct DestroyOnExit {
    platform::Handle<platform::Mesh> mesh;
    ~DestroyOnExit() { platform::Destroy(mesh); }
};

}  // namespace

void PXMesh::Clear(bool clear_engine_data) {
    vertices.reset();
    normals.reset();
    uv.reset();
    triangles.reset();
    if (clear_engine_data) {
        ReleaseEngineMesh();
    }
}

void PXMesh::ReleaseEngineMesh() {
    if (engine_mesh.IsLive()) {
        platform::Destroy(engine_mesh);
    }
}

void PXMesh::BuildEngineMesh(bool clear_generation_data) {
    if (!vertices) {
        throw vexaPLY::MissingObjectError(
            "PXMesh: cannot build an engine mesh, the vertices are absent");
    }
    if (!triangles) {
        throw vexaPLY::MissingObjectError(
            "PXMesh: cannot build an engine mesh, the triangles are absent");
    }
    platform::Handle<platform::Mesh> built = platform::Mesh::Create();
    platform::Mesh& mesh = built.Require();
    const bool has_normals = normals && !normals->empty();
    // Positions, uv, triangles and normals go in together, checked as one setter after
    // the other would check them. With clear_generation_data the arrays are dropped
    // right after the build, so the engine mesh takes them over instead of copying
    // them; a failed check takes nothing, and a later failure hands back what was taken.
    bool handed = false;
    try {
        std::vector<platform::Vector2> no_uv;
        std::vector<platform::Vector3> no_normals;
        std::vector<platform::Vector2>& given_uv = uv ? *uv : no_uv;
        std::vector<platform::Vector3>& given_normals = has_normals ? *normals : no_normals;
        if (clear_generation_data) {
            mesh.SetGeometry(std::move(*vertices), std::move(given_uv), std::move(*triangles),
                             std::move(given_normals));
            handed = true;
        } else {
            mesh.SetGeometry(std::vector<platform::Vector3>(*vertices),
                             std::vector<platform::Vector2>(given_uv),
                             std::vector<std::int32_t>(*triangles),
                             std::vector<platform::Vector3>(given_normals));
        }
        if (!has_normals) {
            mesh.RecalculateNormals();
        }
        mesh.RecalculateBounds();
        mesh.Optimize();
    } catch (...) {
        // A half-built mesh would stay alive with no one to release it.
        const DestroyOnExit destroy{built};
        // Nothing has reordered what the mesh took: Optimize changes all or nothing.
        if (handed) {
            *vertices = mesh.GetVertices();
            if (uv)
                *uv = mesh.GetUv();
            *triangles = mesh.GetTriangles(0);
            if (has_normals)
                *normals = mesh.GetNormals();
        }
        throw;
    }
    engine_mesh = built;
    if (clear_generation_data) {
        Clear(false);
    }
}

platform::Handle<platform::Mesh> PXMesh::GetEngineMesh(bool get_from_cache,
                                                       bool clear_generation_data) {
    if (!(get_from_cache && engine_mesh.IsLive())) {
        BuildEngineMesh(clear_generation_data);
    }
    return engine_mesh;
}

void PXMesh::ApplyEngineMesh(platform::MeshFilter& mesh_filter, bool get_from_cache,
                             bool clear_generation_data) {
    platform::Handle<platform::Mesh> previous = mesh_filter.GetMesh();
    mesh_filter.SetMesh({});
    platform::Destroy(previous);
    if (!(get_from_cache && engine_mesh.IsLive())) {
        BuildEngineMesh(clear_generation_data);
    }
    mesh_filter.SetMesh(engine_mesh);
}

}  // namespace Pavix
