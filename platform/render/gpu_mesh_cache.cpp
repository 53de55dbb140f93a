/*
 * Keeps one GPU copy per mesh, keyed by handle. Acquire compares versions and calls Upload when
 * the copy is new or stale. Upload packs the vertices into staging vectors, kept between calls to
 * reuse their memory, then fills both buffers and records the bounds and submesh ranges. Collect
 * and Clear release the GL objects through Free.
 */
#include "platform/render/gpu_mesh_cache.h"

#include <cstdint>

namespace platform::gfx {
namespace {

// Interleaved position (3), normal (3), uv (2).
constexpr GLsizei kFloatsPerVertex = 8;
constexpr GLsizei kStride = kFloatsPerVertex * sizeof(float);

}  // namespace

GpuMeshCache::~GpuMeshCache() {
    Clear();
}

const GpuMesh& GpuMeshCache::Acquire(const Mesh& mesh) {
    // The map's elements stay put on a rehash, so the returned reference holds until Collect or
    // Clear erases the entry.
    auto [it, inserted] = meshes_.try_emplace(mesh.GetHandle());
    GpuMesh& gpu = it->second;
    // A new entry has version 0, which could equal the mesh's own, so inserted is tested too.
    if (inserted || gpu.version != mesh.GetVersion())
        Upload(mesh, gpu);
    return gpu;
}

void GpuMeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    if (gpu.vertex_array == 0) {
        glGenVertexArrays(1, &gpu.vertex_array);
        glGenBuffers(1, &gpu.vertex_buffer);
        glGenBuffers(1, &gpu.index_buffer);
        glBindVertexArray(gpu.vertex_array);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index_buffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, GlBufferOffset(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, GlBufferOffset(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, GlBufferOffset(6 * sizeof(float)));
    } else {
        // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so only
        // the latter is bound again.
        glBindVertexArray(gpu.vertex_array);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
    }

    const auto& positions = mesh.GetVertices();
    const auto& normals = mesh.GetNormals();
    const auto& uv = mesh.GetUv();
    // Any count that differs from the positions' count, not just an empty list, makes the default
    // apply to the whole mesh.
    const bool has_normals = normals.size() == positions.size();
    const bool has_uv = uv.size() == positions.size();
    staging_vertices_.clear();
    staging_vertices_.reserve(positions.size() * kFloatsPerVertex);
    // Starting from the first vertex rather than from zero keeps the origin from widening the box;
    // an empty mesh gets a zero box.
    Vector3 low = positions.empty() ? Vector3::Zero() : positions[0];
    Vector3 high = low;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        low = Vector3::Min(low, positions[i]);
        high = Vector3::Max(high, positions[i]);
        const Vector3 n = has_normals ? normals[i] : Vector3::Up();
        const Vector2 t = has_uv ? uv[i] : Vector2::Zero();
        staging_vertices_.insert(
            staging_vertices_.end(),
            {positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z, t.x, t.y});
    }
    staging_indices_.clear();
    gpu.sub_meshes.clear();
    for (std::size_t s = 0; s < mesh.GetSubMeshCount(); ++s) {
        const auto& triangles = mesh.GetTriangles(s);
        // Submeshes of 6 and 3 indices start at 0 and 6, counted in indices, not bytes.
        gpu.sub_meshes.push_back({staging_indices_.size(), static_cast<GLsizei>(triangles.size())});
        for (std::int32_t index : triangles)
            staging_indices_.push_back(static_cast<std::uint32_t>(index));
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_vertices_.size() * sizeof(float)),
                 staging_vertices_.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(staging_indices_.size() * sizeof(std::uint32_t)),
                 staging_indices_.data(), GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding does not alter this vertex array.
    glBindVertexArray(0);
    gpu.local_center = (low + high) * 0.5f;
    gpu.local_extents = (high - low) * 0.5f;
    gpu.version = mesh.GetVersion();
    ++uploads_;
}

std::size_t GpuMeshCache::Collect() {
    std::size_t freed = 0;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->first.IsLive()) {
            ++it;
            continue;
        }
        // The GL objects go before the entry, which holds their names.
        Free(it->second);
        it = meshes_.erase(it);
        ++freed;
    }
    return freed;
}

void GpuMeshCache::Clear() {
    for (auto& [handle, gpu] : meshes_)
        Free(gpu);
    meshes_.clear();
}

void GpuMeshCache::Free(GpuMesh& gpu) {
    if (gpu.vertex_array == 0)
        return;
    glDeleteVertexArrays(1, &gpu.vertex_array);
    glDeleteBuffers(1, &gpu.vertex_buffer);
    glDeleteBuffers(1, &gpu.index_buffer);
    // The zeroed names make a second Free return early and a later Upload create new objects.
    gpu = GpuMesh{};
}

}  // namespace platform::gfx
