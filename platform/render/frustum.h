// Frustum culling shared by the renderer's draw paths: the six planes of a
// view-projection matrix and a test of a mesh's placed bounding box against them.
#pragma once

#include <array>

#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"
#include "platform/render/gpu_mesh_cache.h"

namespace platform::gfx {

/// a·x + b·y + c·z + d >= 0 inside (not normalised).
struct Plane {
    float a, b, c, d;
};

/// The six planes of the frustum of the view-projection matrix `m`.
std::array<Plane, 6> FrustumPlanes(const Matrix4x4& m);

/// Whether `mesh`'s local box, placed by `model` around `center` (the placed
/// centre of the local box), lies wholly outside one of `planes`.
bool OutsideFrustum(const std::array<Plane, 6>& planes, const Matrix4x4& model, Vector3 center,
                    const GpuMesh& mesh);

}  // namespace platform::gfx
