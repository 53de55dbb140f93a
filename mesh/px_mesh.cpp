#include "mesh/px_mesh.h"

#include <utility>

#include "framework/errors.h"
#include "platform/mesh_filter.h"

namespace Pavix {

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
    try {
        platform::Mesh& mesh = built.Require();
        // Positions first: the engine checks every triangle index against them.
        mesh.SetVertices(*vertices);
        if (uv) {
            mesh.SetUv(*uv);
        }
        mesh.SetTriangles(*triangles);
        if (normals && !normals->empty()) {
            mesh.SetNormals(*normals);
        } else {
            mesh.RecalculateNormals();
        }
        mesh.RecalculateBounds();
        mesh.Optimize();
    } catch (...) {
        // A half-built mesh would stay alive with no one to release it.
        platform::Destroy(built);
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
