// PXBlock: a box as eight named corner points and six separate four-vertex face
// meshes, with a cached engine mesh that combines the faces as six sub-meshes.
//
// Front is the +z side, back -z, left -x, right +x, upper +y, bottom -y. The
// block owns its faces; each face is a complete PXMesh with its own copies of its
// corner vertices, normals and texture coordinates.
//
// Engine meshes: building the combined mesh also builds (and caches) one engine
// mesh per face, so a built block keeps seven engine meshes alive until
// Clear(true) or ReleaseEngineMeshes.
//
// Thread: data may be filled on any thread; engine meshes on the frame thread only.
#pragma once

#include <array>
#include <memory>

#include "mesh/px_asset.h"
#include "mesh/px_mesh.h"
#include "platform/base/handle.h"
#include "platform/math/vector3.h"
#include "platform/scene/mesh.h"

namespace Pavix {

class PXBlock : public PXAsset {
public:
    platform::Vector3 front_upper_left;
    platform::Vector3 front_upper_right;
    platform::Vector3 front_bottom_left;
    platform::Vector3 front_bottom_right;
    platform::Vector3 back_upper_left;
    platform::Vector3 back_upper_right;
    platform::Vector3 back_bottom_left;
    platform::Vector3 back_bottom_right;

    std::shared_ptr<PXMesh> front_face;
    std::shared_ptr<PXMesh> back_face;
    std::shared_ptr<PXMesh> left_face;
    std::shared_ptr<PXMesh> right_face;
    std::shared_ptr<PXMesh> upper_face;
    std::shared_ptr<PXMesh> bottom_face;

    /// The cached combined engine mesh; none until first built.
    platform::Handle<platform::Mesh> engine_mesh;

    /// The six faces in sub-mesh order: front, back, left, right, upper, bottom.
    /// Fails with vexaPLY::MissingObjectError naming the first absent face.
    std::array<PXMesh*, 6> GetFaces() const;

    /// Runs Clear(clear_engine_data) on every face (front, back, left, right, upper,
    /// bottom); with `clear_engine_data` then sets the corners to (0, 0, 0) and
    /// destroys the combined engine mesh when it is live. Clear(false) keeps the
    /// corners and every engine mesh. Fails with vexaPLY::MissingObjectError before
    /// changing anything when a face is absent.
    void Clear(bool clear_engine_data) override;

    /// The cached combined mesh when `get_from_cache` is set and it is live;
    /// otherwise a new mesh with six sub-meshes (front, back, left, right, upper,
    /// bottom), each the geometry of that face's own GetEngineMesh(get_from_cache,
    /// clear_generation_data), positions, normals and uv as they are; bounds are
    /// recalculated and the mesh optimised. With `clear_generation_data` a new build
    /// is followed by Clear(false). The previous combined mesh stays alive. Fails
    /// with vexaPLY::MissingObjectError when a face is absent and as
    /// PXMesh::GetEngineMesh does for a face; a failed build leaves no combined mesh.
    platform::Handle<platform::Mesh> GetEngineMesh(bool get_from_cache, bool clear_generation_data);

    /// Destroys the combined engine mesh and each face's cached engine mesh that is
    /// live; corners, faces and their arrays are kept. Absent faces are skipped.
    void ReleaseEngineMeshes();
};

}  // namespace Pavix
