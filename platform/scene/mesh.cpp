// Mesh data, combining and optimisation.
//
// Sections:
//   [life]      creation, copies, destruction, the live count
//   [channels]  checked setters
//   [combine]   CombineMeshes
//   [derived]   normals and bounds
//   [optimise]  vertex cache and fetch order through meshoptimizer
#include "platform/scene/mesh.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/base/assert.h"
#include "platform/base/errors.h"
#include "platform/scene/engine.h"

namespace platform {

// [life]

Mesh::Mesh(std::string name) : name_(std::move(name)) {}

Mesh::~Mesh() = default;

Handle<Mesh> Mesh::Create(std::string name) {
    SEAMROAD_ASSERT(Engine::IsFrameThread(), "meshes are made on the frame thread only");
    Mesh& mesh =
        ObjectPool<Mesh>::Instance().Insert(std::unique_ptr<Mesh>(new Mesh(std::move(name))));
    return mesh.GetHandle();
}

Handle<Mesh> Mesh::Instantiate(const Handle<Mesh>& original) {
    const Mesh& source = original.Require();
    Handle<Mesh> copy = Create(source.name_ + " Instance");
    Mesh& target = *copy;
    target.vertices_ = source.vertices_;
    target.normals_ = source.normals_;
    target.uv_ = source.uv_;
    target.sub_meshes_ = source.sub_meshes_;
    target.bounds_ = source.bounds_;
    return copy;
}

std::size_t Mesh::LiveCount() {
    return ObjectPool<Mesh>::Instance().LiveCount();
}

void Destroy(const Handle<Mesh>& mesh) {
    SEAMROAD_ASSERT(Engine::IsFrameThread(), "meshes are destroyed on the frame thread only");
    if (Mesh* target = mesh.Get()) {
        std::unique_ptr<Mesh> taken = ObjectPool<Mesh>::Instance().Remove(*target);
    }
}

// [channels]

namespace {

template <class Vector>
void RequireFiniteValues(const std::vector<Vector>& values, const char* operation,
                         const std::string& mesh) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i].IsFinite()) {
            throw Error(std::string("Mesh.") + operation + ": value " + std::to_string(i) +
                        " of mesh '" + mesh + "' is not finite");
        }
    }
}

void RequireVertexCount(std::size_t count, std::size_t vertices, const char* operation,
                        const std::string& mesh) {
    if (count != 0 && count != vertices) {
        throw Error(std::string("Mesh.") + operation + ": " + std::to_string(count) +
                    " values for " + std::to_string(vertices) + " vertices of mesh '" + mesh + "'");
    }
}

}  // namespace

void Mesh::CheckVertices(const std::vector<Vector3>& vertices) const {
    RequireFiniteValues(vertices, "SetVertices", name_);
    for (const std::vector<std::int32_t>& sub_mesh : sub_meshes_) {
        for (std::int32_t index : sub_mesh) {
            if (static_cast<std::size_t>(index) >= vertices.size()) {
                throw Error("Mesh.SetVertices: mesh '" + name_ + "' has a triangle using vertex " +
                            std::to_string(index) + " but only " + std::to_string(vertices.size()) +
                            " vertices were given; set the triangles first or Clear the mesh");
            }
        }
    }
}

void Mesh::DropChannelsUnlessCount(std::size_t vertex_count) {
    if (vertex_count != vertices_.size()) {
        normals_.clear();
        uv_.clear();
    }
}

void Mesh::SetVertices(const std::vector<Vector3>& vertices) {
    CheckVertices(vertices);
    DropChannelsUnlessCount(vertices.size());
    vertices_ = vertices;
    Touch();
}

void Mesh::SetVertices(std::vector<Vector3>&& vertices) {
    CheckVertices(vertices);
    DropChannelsUnlessCount(vertices.size());
    vertices_ = std::move(vertices);
    Touch();
}

void Mesh::CheckNormals(const std::vector<Vector3>& normals) const {
    RequireVertexCount(normals.size(), vertices_.size(), "SetNormals", name_);
    RequireFiniteValues(normals, "SetNormals", name_);
}

void Mesh::SetNormals(const std::vector<Vector3>& normals) {
    CheckNormals(normals);
    normals_ = normals;
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3>&& normals) {
    CheckNormals(normals);
    normals_ = std::move(normals);
    Touch();
}

void Mesh::CheckUv(const std::vector<Vector2>& uv) const {
    RequireVertexCount(uv.size(), vertices_.size(), "SetUv", name_);
    RequireFiniteValues(uv, "SetUv", name_);
}

void Mesh::SetUv(const std::vector<Vector2>& uv) {
    CheckUv(uv);
    uv_ = uv;
    Touch();
}

void Mesh::SetUv(std::vector<Vector2>&& uv) {
    CheckUv(uv);
    uv_ = std::move(uv);
    Touch();
}

void Mesh::SetSubMeshCount(std::size_t count) {
    if (count == 0) {
        throw Error("Mesh.SetSubMeshCount: mesh '" + name_ + "' needs at least one sub-mesh");
    }
    sub_meshes_.resize(count);
    Touch();
}

void Mesh::CheckTriangles(const std::vector<std::int32_t>& triangles, std::size_t sub_mesh,
                          std::size_t vertex_count) const {
    if (sub_mesh >= GetSubMeshCount()) {
        throw std::out_of_range("Mesh.SetTriangles: mesh '" + name_ + "' has no sub-mesh " +
                                std::to_string(sub_mesh) + " (it has " +
                                std::to_string(GetSubMeshCount()) + ")");
    }
    if (triangles.size() % 3 != 0) {
        throw Error("Mesh.SetTriangles: " + std::to_string(triangles.size()) +
                    " indices for mesh '" + name_ + "' are not whole triangles");
    }
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= vertex_count) {
            throw Error("Mesh.SetTriangles: index " + std::to_string(i) + " (" +
                        std::to_string(triangles[i]) + ") of mesh '" + name_ + "' is outside its " +
                        std::to_string(vertex_count) + " vertices");
        }
    }
}

void Mesh::SetTriangles(const std::vector<std::int32_t>& triangles, std::size_t sub_mesh) {
    CheckTriangles(triangles, sub_mesh, vertices_.size());
    sub_meshes_[sub_mesh] = triangles;
    Touch();
}

void Mesh::SetTriangles(std::vector<std::int32_t>&& triangles, std::size_t sub_mesh) {
    CheckTriangles(triangles, sub_mesh, vertices_.size());
    sub_meshes_[sub_mesh] = std::move(triangles);
    Touch();
}

void Mesh::SetGeometry(std::vector<Vector3>&& vertices, std::vector<Vector2>&& uv,
                       std::vector<std::int32_t>&& triangles, std::vector<Vector3>&& normals) {
    // The checks of the four setters in their order, each against the new vertex count.
    CheckVertices(vertices);
    RequireVertexCount(uv.size(), vertices.size(), "SetUv", name_);
    RequireFiniteValues(uv, "SetUv", name_);
    CheckTriangles(triangles, 0, vertices.size());
    RequireVertexCount(normals.size(), vertices.size(), "SetNormals", name_);
    RequireFiniteValues(normals, "SetNormals", name_);
    vertices_ = std::move(vertices);
    uv_ = std::move(uv);
    sub_meshes_[0] = std::move(triangles);
    normals_ = std::move(normals);
    Touch();
}

const std::vector<std::int32_t>& Mesh::GetTriangles(std::size_t sub_mesh) const {
    if (sub_mesh >= GetSubMeshCount()) {
        throw std::out_of_range("Mesh.GetTriangles: mesh '" + name_ + "' has no sub-mesh " +
                                std::to_string(sub_mesh) + " (it has " +
                                std::to_string(GetSubMeshCount()) + ")");
    }
    return sub_meshes_[sub_mesh];
}

std::vector<std::int32_t> Mesh::GetAllTriangles() const {
    std::vector<std::int32_t> all;
    for (const std::vector<std::int32_t>& sub_mesh : sub_meshes_) {
        all.insert(all.end(), sub_mesh.begin(), sub_mesh.end());
    }
    return all;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    sub_meshes_ = SubMeshList();
    bounds_ = {};
    Touch();
}

// [combine]

void Mesh::CombineMeshes(std::span<const CombineInstance> entries, bool merge_sub_meshes,
                         bool use_transforms) {
    bool any_normals = false;
    bool any_uv = false;
    std::size_t total_vertices = 0;
    std::size_t total_indices = 0;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const Mesh* source = entries[k].mesh.Get();
        if (source == nullptr) {
            throw MissingObjectError("Mesh.CombineMeshes: the mesh of entry " + std::to_string(k) +
                                     " is none or destroyed");
        }
        if (entries[k].sub_mesh_index < 0 ||
            static_cast<std::size_t>(entries[k].sub_mesh_index) >= source->GetSubMeshCount()) {
            throw std::out_of_range(
                "Mesh.CombineMeshes: entry " + std::to_string(k) + " asks for sub-mesh " +
                std::to_string(entries[k].sub_mesh_index) + " of mesh '" + source->name_ +
                "', which has " + std::to_string(source->GetSubMeshCount()));
        }
        any_normals = any_normals || !source->normals_.empty();
        any_uv = any_uv || !source->uv_.empty();
        total_vertices += source->vertices_.size();
        total_indices +=
            source->GetTriangles(static_cast<std::size_t>(entries[k].sub_mesh_index)).size();
    }

    if (total_vertices > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("Mesh.CombineMeshes: the combined mesh has too many vertices");
    }

    // Built aside, so that an entry may be this mesh itself; every channel is sized
    // once for the whole result and filled in place.
    std::vector<Vector3> vertices(total_vertices);
    std::vector<Vector3> normals(any_normals ? total_vertices : 0);
    std::vector<Vector2> uv(any_uv ? total_vertices : 0);
    SubMeshList sub_meshes;
    sub_meshes.resize(merge_sub_meshes ? 1 : entries.size());
    if (merge_sub_meshes) {
        sub_meshes[0].reserve(total_indices);
    }
    std::size_t base = 0;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        // Live, as checked above: nothing in between destroys meshes.
        const Mesh& source = *entries[k].mesh.Get();
        const std::size_t count = source.vertices_.size();
        const auto at = static_cast<std::ptrdiff_t>(base);
        if (use_transforms) {
            const Matrix4x4& transform = entries[k].transform;
            for (std::size_t i = 0; i < count; ++i)
                vertices[base + i] = transform.MultiplyPoint3x4(source.vertices_[i]);
            if (!source.normals_.empty()) {
                // Normals follow the inverse transpose.
                const Matrix4x4 normal_matrix = transform.Inverse().Transpose();
                for (std::size_t i = 0; i < count; ++i)
                    normals[base + i] =
                        normal_matrix.MultiplyVector(source.normals_[i]).Normalized();
            }
        } else {
            std::copy(source.vertices_.begin(), source.vertices_.end(), vertices.begin() + at);
            if (!source.normals_.empty())
                std::copy(source.normals_.begin(), source.normals_.end(), normals.begin() + at);
        }
        // A channel an entry lacks stays zero in its range.
        if (!source.uv_.empty())
            std::copy(source.uv_.begin(), source.uv_.end(), uv.begin() + at);
        std::vector<std::int32_t>& target = sub_meshes[merge_sub_meshes ? 0 : k];
        const std::vector<std::int32_t>& indices =
            source.GetTriangles(static_cast<std::size_t>(entries[k].sub_mesh_index));
        if (!merge_sub_meshes) {
            target.reserve(indices.size());
        }
        const auto offset = static_cast<std::int32_t>(base);
        for (std::int32_t index : indices)
            target.push_back(index + offset);
        base += count;
    }
    vertices_ = std::move(vertices);
    normals_ = std::move(normals);
    uv_ = std::move(uv);
    sub_meshes_ = std::move(sub_meshes);
    RecalculateBounds();
    Touch();
}

// [derived]

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(vertices_.size());
    for (const std::vector<std::int32_t>& sub_mesh : sub_meshes_) {
        for (std::size_t i = 0; i + 2 < sub_mesh.size(); i += 3) {
            const auto a = static_cast<std::size_t>(sub_mesh[i]);
            const auto b = static_cast<std::size_t>(sub_mesh[i + 1]);
            const auto c = static_cast<std::size_t>(sub_mesh[i + 2]);
            const Vector3 face =
                Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a])
                    .Normalized();
            sums[a] += face;
            sums[b] += face;
            sums[c] += face;
        }
    }
    for (Vector3& n : sums)
        n.Normalize();
    normals_ = std::move(sums);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
    } else {
        Vector3 lo = vertices_.front(), hi = vertices_.front();
        for (const Vector3& v : vertices_) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        bounds_ = Bounds::FromMinMax(lo, hi);
    }
    Touch();
}

// [optimise]

namespace {

// Scratch space for Optimize: inline for meshes as small as a road block (24
// vertices, 36 indices), so those need no heap at all; from the heap beyond.
template <class T, std::size_t kInline>
class Scratch {
public:
    explicit Scratch(std::size_t count) {
        if (count > kInline)
            heap_.reset(
                new T[count]);  // uninitialised, as make_unique_for_overwrite (not in every libc++)
    }
    T* Data() { return heap_ ? heap_.get() : inline_; }

private:
    T inline_[kInline];
    std::unique_ptr<T[]> heap_;
};

constexpr std::size_t kInlineVertices = 64;
constexpr std::size_t kInlineIndices = 96;

// channel[remap[i]] = the channel's old element i, for a remap that is a
// permutation; `scratch` holds at least the channel's bytes.
template <class Element>
void PermuteChannel(std::vector<Element>& channel, const unsigned int* remap, std::byte* scratch) {
    static_assert(std::is_trivially_copyable_v<Element>);
    const std::size_t count = channel.size();
    if (count == 0)
        return;  // an absent channel
    Element* const data = channel.data();
    std::memcpy(scratch, data, count * sizeof(Element));
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(data + remap[i], scratch + i * sizeof(Element), sizeof(Element));
}

// Whether the indices, read in order, meet the vertices in the order 0, 1, 2, ...:
// then numbering the vertices by first use, with the unused ones after, keeps
// every vertex where it is. While that holds, the vertices met so far are exactly
// 0 .. next-1, so an index is either one of them or the first use of `next`.
template <class SubMeshes>
bool UsesVerticesInFirstUseOrder(const SubMeshes& sub_meshes) {
    std::int32_t next = 0;
    for (const auto& sub_mesh : sub_meshes) {
        for (std::int32_t index : sub_mesh) {
            if (index > next)
                return false;
            if (index == next)
                ++next;
        }
    }
    return true;
}

}  // namespace

void Mesh::Optimize() {
    const std::size_t vertex_count = vertices_.size();
    if (vertex_count == 0)
        return;
    // Every sub-mesh's indices one after another, each reordered for the vertex
    // cache when that can gain anything: meshoptimizer models a cache of 16
    // vertices, and a sub-mesh of no more indices than that uses no more distinct
    // vertices, so it loads each of them once in any triangle order.
    constexpr std::size_t kModelledCacheVertices = 16;
    std::size_t index_count = 0;
    bool reorders_triangles = false;
    for (const auto& sub_mesh : sub_meshes_) {
        index_count += sub_mesh.size();
        reorders_triangles = reorders_triangles || sub_mesh.size() > kModelledCacheVertices;
    }
    if (!reorders_triangles && UsesVerticesInFirstUseOrder(sub_meshes_))
        return;  // nothing would change
    // All scratch space is had before anything changes, so a failure leaves the mesh as it was.
    Scratch<unsigned int, kInlineIndices> all(reorders_triangles ? index_count : 0);
    Scratch<unsigned int, kInlineVertices> remap(vertex_count);
    static_assert(sizeof(Vector3) >= sizeof(Vector2));
    Scratch<std::byte, kInlineVertices * sizeof(Vector3)> channel(vertex_count * sizeof(Vector3));
    // The buffers' addresses, taken once: the loops below would otherwise ask for
    // them again on every step.
    unsigned int* const order = all.Data();
    unsigned int* const numbers = remap.Data();
    std::size_t next = 0;
    if (reorders_triangles) {
        std::size_t start = 0;
        for (const auto& sub_mesh : sub_meshes_) {
            unsigned int* range = order + start;
            std::copy(sub_mesh.begin(), sub_mesh.end(), range);
            if (sub_mesh.size() > kModelledCacheVertices) {
                // Reorders triangles only; each triangle keeps its corners in order, so
                // winding stays. The optimiser reads its input while it writes, so it gets
                // a copy.
                const std::vector<unsigned int> original(range, range + sub_mesh.size());
                meshopt_optimizeVertexCache(range, original.data(), original.size(), vertex_count);
            }
            start += sub_mesh.size();
        }
        next = meshopt_optimizeVertexFetchRemap(numbers, order, index_count, vertex_count);
    } else {
        // The triangles keep their order, so the fetch order is simply the order in which
        // the indices first use each vertex (what meshopt_optimizeVertexFetchRemap
        // computes); numbering them here spares small meshes the copy of their indices.
        std::fill_n(numbers, vertex_count, ~0u);
        for (const auto& sub_mesh : sub_meshes_) {
            for (std::int32_t index : sub_mesh) {
                unsigned int& slot = numbers[index];
                if (slot == ~0u)
                    slot = static_cast<unsigned int>(next++);
            }
        }
    }
    // Vertices no triangle uses keep their place after the used ones, so nothing is lost.
    bool moves_vertices = false;
    for (std::size_t i = 0; i < vertex_count; ++i) {
        if (numbers[i] == ~0u)
            numbers[i] = static_cast<unsigned int>(next++);
        moves_vertices = moves_vertices || numbers[i] != i;
    }
    // Without a cache reorder the vertices move: the first-use check above said so.
    if (moves_vertices) {
        std::byte* const scratch = channel.Data();
        PermuteChannel(vertices_, numbers, scratch);
        PermuteChannel(normals_, numbers, scratch);
        PermuteChannel(uv_, numbers, scratch);
    }
    std::size_t at = 0;
    for (auto& sub_mesh : sub_meshes_) {
        for (std::int32_t& index : sub_mesh) {
            const unsigned int old_index =
                reorders_triangles ? order[at++] : static_cast<unsigned int>(index);
            index = static_cast<std::int32_t>(numbers[old_index]);
        }
    }
    Touch();
}

}  // namespace platform
