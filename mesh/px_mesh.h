// PXMesh: a triangle mesh as plain arrays, with a cached engine mesh built from
// them on request.
//
// The arrays are filled by generators. Building an engine mesh copies them into
// a new platform::Mesh (positions, uv, one sub-mesh of triangles, normals as given
// or recalculated, bounds, optimisation) and caches its handle in `engine_mesh`.
// The asset never destroys an engine mesh except through Clear(true) or
// ReleaseEngineMesh; replacing the cached handle leaves the old mesh alive.
//
// Thread: the arrays may be filled on any thread; everything that touches an
// engine mesh runs on the frame thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "mesh/px_asset.h"
#include "platform/base/handle.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/scene/mesh.h"

namespace platform {
class MeshFilter;
}

namespace Pavix {

class PXMesh : public PXAsset {
public:
    /// Vertex positions in the mesh's local space.
    std::optional<std::vector<platform::Vector3>> vertices;
    /// One normal per vertex; absent or empty means "recalculate from the triangles".
    std::optional<std::vector<platform::Vector3>> normals;
    /// First texture-coordinate channel, one per vertex.
    std::optional<std::vector<platform::Vector2>> uv;
    /// Vertex indices, three per triangle, one sub-mesh.
    std::optional<std::vector<std::int32_t>> triangles;
    /// The cached engine mesh; none until first built.
    platform::Handle<platform::Mesh> engine_mesh;

    /// Sets the four arrays to absent; with `clear_engine_data` also destroys the
    /// cached engine mesh when it is live.
    void Clear(bool clear_engine_data) override;

    /// The cached engine mesh when `get_from_cache` is set and it is live; otherwise
    /// a newly built one, which replaces the cached handle (the old mesh stays
    /// alive). With `clear_generation_data` a new build is followed by Clear(false).
    /// Fails with vexaPLY::MissingObjectError when `vertices` or `triangles` is
    /// absent, and with the engine's platform::Error when the arrays do not fit
    /// together (uv or normals count, a triangle index past the vertices); a failed
    /// build leaves no engine mesh behind and the cache as it was.
    platform::Handle<platform::Mesh> GetEngineMesh(bool get_from_cache, bool clear_generation_data);

    /// Shows this mesh's engine mesh in `mesh_filter` as the filter's own mesh. The
    /// mesh the filter owned before is destroyed first; then the engine mesh is built
    /// unless `get_from_cache` is set and the cached one is live. Fails as
    /// GetEngineMesh does.
    void ApplyEngineMesh(platform::MeshFilter& mesh_filter, bool get_from_cache,
                         bool clear_generation_data);

    /// Destroys the cached engine mesh when it is live and keeps the arrays.
    void ReleaseEngineMesh();

private:
    void BuildEngineMesh(bool clear_generation_data);
};

}  // namespace Pavix
