/*
 * Builds the two matrices that take world points to clip space: the view matrix from the object's
 * transform, and the projection from the camera's own fields, which are checked before
 * PerspectiveLeftHanded does the arithmetic. That free function checks nothing itself, so direct
 * callers must pass values in range.
 */
#include "platform/render/camera.h"

#include <cmath>
#include <string>

#include "platform/base/errors.h"
#include "platform/math/quaternion.h"
#include "platform/scene/transform.h"

namespace platform::gfx {

Matrix4x4 Camera::GetViewMatrix() const {
    const Transform& transform = GetTransform();
    // Unit scale keeps a scaled object from stretching the view.
    return Matrix4x4::TRS(transform.GetPosition(), transform.GetRotation(), Vector3::One())
        .Inverse();
}

Matrix4x4 Camera::GetProjectionMatrix(float aspect) const {
    // NaN makes both range comparisons false, so they alone would let it through; isfinite catches
    // it.
    if (!std::isfinite(field_of_view) || field_of_view <= 0.0f || field_of_view >= 180.0f) {
        throw Error("camera field_of_view must lie inside (0, 180) degrees, got " +
                    std::to_string(field_of_view));
    }
    if (!std::isfinite(near_clip_plane) || !std::isfinite(far_clip_plane) ||
        near_clip_plane <= 0.0f || far_clip_plane <= near_clip_plane) {
        throw Error("camera clip planes need 0 < near_clip_plane < far_clip_plane, got " +
                    std::to_string(near_clip_plane) + " and " + std::to_string(far_clip_plane));
    }
    if (!std::isfinite(aspect) || aspect <= 0.0f) {
        throw Error("camera aspect must be positive, got " + std::to_string(aspect));
    }
    return PerspectiveLeftHanded(field_of_view, aspect, near_clip_plane, far_clip_plane);
}

Matrix4x4 PerspectiveLeftHanded(float vertical_fov_degrees, float aspect, float near_plane,
                                float far_plane) {
    // Half the angle gives the scale: 60 degrees yields 1 / tan(30 degrees), about 1.73, and a
    // wider view yields less.
    const float focal = 1.0f / std::tan(vertical_fov_degrees * kDegToRad * 0.5f);
    Matrix4x4 m;
    for (float& value : m.m)
        value = 0.0f;
    m.Set(0, 0, focal / aspect);
    m.Set(1, 1, focal);
    // Camera z = near maps to -1 and z = far to +1; w carries +z.
    m.Set(2, 2, (far_plane + near_plane) / (far_plane - near_plane));
    m.Set(2, 3, -2.0f * far_plane * near_plane / (far_plane - near_plane));
    m.Set(3, 2, 1.0f);
    return m;
}

}  // namespace platform::gfx
