// Mesh: engine-owned triangle geometry, referred to by Handle<Mesh>.
//
// Per-vertex channels: positions, normals and one texture-coordinate channel
// (uv); normals and uv are either empty (absent) or one per vertex. Triangles
// live in sub-meshes, each an index list of three indices per triangle; a
// renderer draws sub-mesh k with its material k. A triangle faces the side
// from which its vertices run clockwise; its normal is (b − a) × (c − a).
//
// Meshes are process-wide assets: they need no Engine, outlive scenes, and
// end only by Destroy (at once: every handle stops being live). LiveCount()
// counts live meshes for leak checks. Every change bumps GetVersion(), so a
// renderer or a physics collider can tell when to rebuild its own copy.
//
// Thread: the frame thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/base/handle.h"
#include "platform/math/bounds.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

class Mesh;

/// One entry of Mesh::CombineMeshes: sub-mesh `sub_mesh_index` of `mesh`, placed by
/// `transform` when the combine uses transforms.
struct CombineInstance {
    Handle<Mesh> mesh;
    int sub_mesh_index = 0;
    Matrix4x4 transform;
};

class Mesh final : public PoolEntry {
public:
    using HandleBase = Mesh;

    /// A new empty mesh (no vertices, one empty sub-mesh).
    static Handle<Mesh> Create(std::string name = "");
    /// A new mesh with a copy of `original`'s data (named "<name> Instance").
    /// MissingObjectError when `original` is none or destroyed.
    static Handle<Mesh> Instantiate(const Handle<Mesh>& original);
    /// Meshes created and not yet destroyed, process-wide.
    static std::size_t LiveCount();

    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    Handle<Mesh> GetHandle() const { return Handle<Mesh>::Of(*this); }
    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Channels. Setters fail with platform::Error (the message names the channel, the
    // index or the counts) on a non-finite value, a count that does not match or a
    // triangle index past the vertices.
    // Each setter copies an lvalue and takes an rvalue's storage; a setter that fails
    // changes nothing, neither the mesh nor an rvalue it was given.
    /// Sets the positions. A new vertex count drops normals and uv (they no longer
    /// match); it fails while a triangle refers to an index past the new count.
    void SetVertices(const std::vector<Vector3>& vertices);
    void SetVertices(std::vector<Vector3>&& vertices);
    const std::vector<Vector3>& GetVertices() const { return vertices_; }
    std::size_t GetVertexCount() const { return vertices_.size(); }
    /// Empty, or one normal per vertex.
    void SetNormals(const std::vector<Vector3>& normals);
    void SetNormals(std::vector<Vector3>&& normals);
    const std::vector<Vector3>& GetNormals() const { return normals_; }
    /// Empty, or one coordinate per vertex.
    void SetUv(const std::vector<Vector2>& uv);
    void SetUv(std::vector<Vector2>&& uv);
    const std::vector<Vector2>& GetUv() const { return uv_; }

    // Sub-meshes.
    /// Resizes the sub-mesh list (new ones are empty). At least 1 (else platform::Error).
    void SetSubMeshCount(std::size_t count);
    std::size_t GetSubMeshCount() const { return sub_meshes_.size(); }
    /// Sets the index list of one sub-mesh: a multiple of 3 indices, each in
    /// [0, vertex count) (else platform::Error). std::out_of_range for a missing sub-mesh.
    void SetTriangles(const std::vector<std::int32_t>& triangles, std::size_t sub_mesh = 0);
    void SetTriangles(std::vector<std::int32_t>&& triangles, std::size_t sub_mesh = 0);
    const std::vector<std::int32_t>& GetTriangles(std::size_t sub_mesh = 0) const;
    /// Sets positions, the texture coordinates (empty: none), the triangles of sub-mesh 0
    /// and the normals (empty: none) in one step, taking the arrays' storage: the same as
    /// SetVertices, SetUv, SetTriangles(…, 0) and SetNormals one after another, with the
    /// same checks and failures, except that a failure changes nothing and takes nothing.
    void SetGeometry(std::vector<Vector3>&& vertices, std::vector<Vector2>&& uv,
                     std::vector<std::int32_t>&& triangles, std::vector<Vector3>&& normals);
    /// All sub-meshes' indices, in sub-mesh order.
    std::vector<std::int32_t> GetAllTriangles() const;

    /// Replaces this mesh's data by the combination of `entries`: each entry copies all
    /// vertices (and normals and uv) of its mesh and the triangles of its sub-mesh. With
    /// `merge_sub_meshes` every triangle lands in one sub-mesh; without it entry k
    /// becomes sub-mesh k, in entry order. With `use_transforms` positions are placed by
    /// each entry's transform (normals turned and renormalised); without it they are
    /// copied as they are. A channel present in some entries only is filled with zeros
    /// elsewhere. Normals are not recalculated; bounds are. Fails with
    /// MissingObjectError for a dead entry mesh and std::out_of_range for a missing
    /// sub-mesh, before anything changes. An entry may be this mesh itself.
    void CombineMeshes(std::span<const CombineInstance> entries, bool merge_sub_meshes = true,
                       bool use_transforms = true);

    /// Sets per-vertex normals from the triangles: each vertex gets the normalised sum
    /// of the (b − a) × (c − a) of the triangles that use it (area-weighted).
    void RecalculateNormals();
    /// Sets the bounds to the box around all vertices ((0,0,0) extents when empty).
    void RecalculateBounds();
    Bounds GetBounds() const { return bounds_; }
    /// Reorders triangles for the vertex cache and vertices for fetch locality
    /// (meshoptimizer), per sub-mesh, keeping the sub-mesh order, every triangle's
    /// winding and the vertex count; the geometry drawn is unchanged. A sub-mesh of
    /// no more indices than the modelled cache holds vertices (16) loads each of
    /// its vertices once in any triangle order, so its triangles keep their order;
    /// the vertices are still put in first-use order.
    void Optimize();
    /// Removes all vertices and triangles (one empty sub-mesh remains).
    void Clear();

    std::uint64_t GetVersion() const { return version_; }

private:
    friend class MeshFilter;
    explicit Mesh(std::string name);
    void Touch() { ++version_; }
    // The checks of the setters, which throw before anything changes.
    void CheckVertices(const std::vector<Vector3>& vertices) const;
    void CheckNormals(const std::vector<Vector3>& normals) const;
    void CheckUv(const std::vector<Vector2>& uv) const;
    void CheckTriangles(const std::vector<std::int32_t>& triangles, std::size_t sub_mesh,
                        std::size_t vertex_count) const;
    // Normals and uv no longer match a new vertex count.
    void DropChannelsUnlessCount(std::size_t vertex_count);

    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    // The sub-meshes' index lists, at least one. Most meshes have exactly one, so the
    // first lives inline and only further ones take storage of their own.
    class SubMeshList {
    public:
        using Indices = std::vector<std::int32_t>;
        std::size_t size() const { return 1 + rest_.size(); }
        /// Keeps the first `count` lists (at least 1), adding empty ones.
        void resize(std::size_t count) { rest_.resize(count > 1 ? count - 1 : 0); }
        Indices& operator[](std::size_t k) { return k == 0 ? first_ : rest_[k - 1]; }
        const Indices& operator[](std::size_t k) const { return k == 0 ? first_ : rest_[k - 1]; }

        template <class List, class Value>
        class Iterator {
        public:
            Iterator(List& list, std::size_t at) : list_(&list), at_(at) {}
            Value& operator*() const { return (*list_)[at_]; }
            Iterator& operator++() {
                ++at_;
                return *this;
            }
            bool operator!=(const Iterator& other) const { return at_ != other.at_; }

        private:
            List* list_;
            std::size_t at_;
        };
        Iterator<SubMeshList, Indices> begin() { return {*this, 0}; }
        Iterator<SubMeshList, Indices> end() { return {*this, size()}; }
        Iterator<const SubMeshList, const Indices> begin() const { return {*this, 0}; }
        Iterator<const SubMeshList, const Indices> end() const { return {*this, size()}; }

    private:
        Indices first_;
        std::vector<Indices> rest_;
    };
    SubMeshList sub_meshes_;
    Bounds bounds_;
    std::uint64_t version_ = 0;
    std::uint64_t owner_scene_ = 0;  // set for private copies that end with their scene
};

/// Destroys the mesh at once; none or destroyed meshes are ignored.
void Destroy(const Handle<Mesh>& mesh);

}  // namespace platform
