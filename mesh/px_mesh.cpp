#include "mesh/px_mesh.h"

#include <utility>
#include <vector>

#include "framework/errors.h"
#include "platform/mesh_filter.h"

namespace Pavix {

namespace {

// Which arrays the engine mesh being built has taken over.
struct Handed {
    bool vertices = false;
    bool uv = false;
    bool triangles = false;
    bool normals = false;
};

// Passes `array` to `set`: the array itself when `hand_over` (the setter takes its
// storage), else as a copy. Answers whether it was handed over.
template <class T, class Set>
bool Give(std::vector<T>& array, bool hand_over, Set&& set) {
    if (!hand_over) {
        set(std::as_const(array));
        return false;
    }
    set(std::move(array));
    return true;
}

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
    // With clear_generation_data the arrays are dropped right after the build, so the
    // engine mesh takes them over instead of copying them. A setter that fails takes
    // nothing; a later failure hands back what was taken.
    Handed handed;
    try {
        // Positions first: the engine checks every triangle index against them.
        handed.vertices = Give(*vertices, clear_generation_data, [&](auto&& array) {
            mesh.SetVertices(std::forward<decltype(array)>(array));
        });
        if (uv) {
            handed.uv = Give(*uv, clear_generation_data, [&](auto&& array) {
                mesh.SetUv(std::forward<decltype(array)>(array));
            });
        }
        handed.triangles = Give(*triangles, clear_generation_data, [&](auto&& array) {
            mesh.SetTriangles(std::forward<decltype(array)>(array));
        });
        if (normals && !normals->empty()) {
            handed.normals = Give(*normals, clear_generation_data, [&](auto&& array) {
                mesh.SetNormals(std::forward<decltype(array)>(array));
            });
        } else {
            mesh.RecalculateNormals();
        }
        mesh.RecalculateBounds();
        mesh.Optimize();
    } catch (...) {
        // A half-built mesh would stay alive with no one to release it.
        const DestroyOnExit destroy{built};
        // Nothing has reordered what the mesh took: Optimize changes all or nothing.
        if (handed.vertices)
            *vertices = mesh.GetVertices();
        if (handed.uv)
            *uv = mesh.GetUv();
        if (handed.triangles)
            *triangles = mesh.GetTriangles(0);
        if (handed.normals)
            *normals = mesh.GetNormals();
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
