// GPU copies of engine meshes: one vertex array, vertex buffer and index buffer
// per mesh, uploaded the first time the mesh is drawn and again only when the
// mesh's version changed. Copies of destroyed meshes are freed by Collect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/base/handle.h"
#include "platform/render/gl.h"
#include "platform/scene/mesh.h"

namespace platform::gfx {

struct GpuMesh {
    struct SubMesh {
        std::size_t first_index = 0;  // into the shared index buffer
        GLsizei index_count = 0;
    };
    GLuint vertex_array = 0;
    GLuint vertex_buffer = 0;
    GLuint index_buffer = 0;
    std::uint64_t version = 0;
    std::vector<SubMesh> sub_meshes;
    /// The box around the vertices in the mesh's own space, as uploaded.
    Vector3 local_center;
    Vector3 local_extents;
};

/// Needs the GL context current whenever it is used and when it ends.
class GpuMeshCache {
public:
    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    /// The GPU copy of `mesh`, uploaded now when it is new or has changed.
    /// Missing normals are drawn as (0, 1, 0), missing uv as (0, 0).
    const GpuMesh& Acquire(const Mesh& mesh);
    /// Frees the copies of meshes that are no longer live; answers how many.
    std::size_t Collect();
    /// Frees every copy.
    void Clear();

    std::size_t Size() const { return meshes_.size(); }
    /// Uploads done since the cache was made (first uploads and re-uploads).
    std::uint64_t UploadCount() const { return uploads_; }

private:
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    static void Free(GpuMesh& gpu);

    std::unordered_map<Handle<Mesh>, GpuMesh> meshes_;
    std::vector<float> staging_vertices_;
    std::vector<std::uint32_t> staging_indices_;
    std::uint64_t uploads_ = 0;
};

}  // namespace platform::gfx
