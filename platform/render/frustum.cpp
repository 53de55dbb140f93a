#include "platform/render/frustum.h"

#include <cmath>

namespace platform::gfx {

// Gribb and Hartmann, "Fast Extraction of Viewing Frustum Planes from the
// World-View-Projection Matrix" (2001): each plane is row 4 ± row k of the matrix.
std::array<Plane, 6> FrustumPlanes(const Matrix4x4& m) {
    auto row = [&](int r) {
        return std::array<float, 4>{m.Get(r, 0), m.Get(r, 1), m.Get(r, 2), m.Get(r, 3)};
    };
    const auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    std::array<Plane, 6> planes{};
    const std::array<std::array<float, 4>, 3> axes = {r0, r1, r2};
    for (int k = 0; k < 3; ++k) {
        planes[2 * k] = {r3[0] + axes[k][0], r3[1] + axes[k][1], r3[2] + axes[k][2],
                         r3[3] + axes[k][3]};
        planes[2 * k + 1] = {r3[0] - axes[k][0], r3[1] - axes[k][1], r3[2] - axes[k][2],
                             r3[3] - axes[k][3]};
    }
    return planes;
}

// The mesh's local box placed by `model` as a world box around `center`, the
// placed centre of the local box (Arvo's transformed box: each world extent is
// the sum of |m_rk| times the local extents).
bool OutsideFrustum(const std::array<Plane, 6>& planes, const Matrix4x4& model, Vector3 center,
                    const GpuMesh& mesh) {
    const Vector3 local_extents = mesh.local_extents;
    Vector3 extents;
    for (int r = 0; r < 3; ++r) {
        const float e = std::abs(model.Get(r, 0)) * local_extents.x +
                        std::abs(model.Get(r, 1)) * local_extents.y +
                        std::abs(model.Get(r, 2)) * local_extents.z;
        (r == 0 ? extents.x : r == 1 ? extents.y : extents.z) = e;
    }
    for (const Plane& p : planes) {
        const float distance = p.a * center.x + p.b * center.y + p.c * center.z + p.d;
        const float radius =
            std::abs(p.a) * extents.x + std::abs(p.b) * extents.y + std::abs(p.c) * extents.z;
        if (distance + radius < 0.0f)
            return true;
    }
    return false;
}

}  // namespace platform::gfx
