/*
 * Builds one engine mesh from six face meshes and manages the lifetime of all seven. GetFaces is
 * the gate for building and clearing: it throws on an absent face before either changes anything.
 * A build asks each face for its own engine mesh, combines the results and caches the handle.
 */
#include "mesh/px_block.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "framework/errors.h"

namespace Pavix {

std::array<PXMesh*, 6> PXBlock::GetFaces() const {
    // This order becomes the sub-mesh order, so changing it would move materials assigned by index
    // to other faces.
    const std::array<std::pair<const char*, const std::shared_ptr<PXMesh>*>, 6> named{{
        {"front_face", &front_face},
        {"back_face", &back_face},
        {"left_face", &left_face},
        {"right_face", &right_face},
        {"upper_face", &upper_face},
        {"bottom_face", &bottom_face},
    }};
    std::array<PXMesh*, 6> faces{};
    for (std::size_t k = 0; k < named.size(); ++k) {
        faces[k] = named[k].second->get();
        if (faces[k] == nullptr) {
            throw vexaPLY::MissingObjectError(std::string("PXBlock: the ") + named[k].first +
                                              " is absent (the block was not generated)");
        }
    }
    return faces;
}

void PXBlock::Clear(bool clear_engine_data) {
    const std::array<PXMesh*, 6> faces = GetFaces();
    for (PXMesh* face : faces) {
        face->Clear(clear_engine_data);
    }
    if (clear_engine_data) {
        for (platform::Vector3* corner :
             {&front_upper_left, &front_upper_right, &front_bottom_left, &front_bottom_right,
              &back_upper_left, &back_upper_right, &back_bottom_left, &back_bottom_right}) {
            *corner = platform::Vector3::Zero();
        }
        if (engine_mesh.IsLive()) {
            platform::Destroy(engine_mesh);
        }
    }
}

platform::Handle<platform::Mesh> PXBlock::GetEngineMesh(bool get_from_cache,
                                                        bool clear_generation_data) {
    // A cache hit returns before the faces are looked at, so `clear_generation_data` has no effect
    // on it.
    if (get_from_cache && engine_mesh.IsLive()) {
        return engine_mesh;
    }
    const std::array<PXMesh*, 6> faces = GetFaces();
    // The faces' meshes come first so that a face that cannot be built leaves no
    // combined mesh behind.
    std::array<platform::CombineInstance, 6> entries;
    for (std::size_t k = 0; k < faces.size(); ++k) {
        // Without `get_from_cache` each face is rebuilt too, not just the combined mesh.
        entries[k].mesh = faces[k]->GetEngineMesh(get_from_cache, clear_generation_data);
        entries[k].sub_mesh_index = 0;
    }
    platform::Handle<platform::Mesh> combined = platform::Mesh::Create();
    try {
        platform::Mesh& mesh = combined.Require();
        mesh.SetSubMeshCount(faces.size());
        // Unmerged, each face stays a separate sub-mesh; transforms are off because the faces
        // already share the block's local space.
        mesh.CombineMeshes(entries, /*merge_sub_meshes=*/false, /*use_transforms=*/false);
        mesh.RecalculateBounds();
        mesh.Optimize();
    } catch (...) {
        platform::Destroy(combined);
        throw;
    }
    // Cached only after every step has succeeded, so a failed build keeps the previous handle.
    engine_mesh = combined;
    if (clear_generation_data) {
        Clear(false);
    }
    return engine_mesh;
}

void PXBlock::ReleaseEngineMeshes() {
    // Lists the faces directly because GetFaces would throw on a partly filled block.
    for (const std::shared_ptr<PXMesh>* face :
         {&front_face, &back_face, &left_face, &right_face, &upper_face, &bottom_face}) {
        if (*face) {
            (*face)->ReleaseEngineMesh();
        }
    }
    if (engine_mesh.IsLive()) {
        platform::Destroy(engine_mesh);
    }
}

}  // namespace Pavix
