// Camera: the scene component that the renderer looks through.
//
// A perspective camera at its object's world position and rotation, looking
// along the object's forward axis (+z), y up, in the engine's left-handed
// axes. The renderer draws with the main camera: the first enabled camera,
// active in the hierarchy, whose object is tagged "MainCamera", else the first
// enabled one (depth-first in scene order).
#pragma once

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace platform::gfx {

class Camera final : public CloneableComponent<Camera> {
public:
    enum class ClearFlags {
        SKY,          // the sky gradient of the render settings behind everything
        SOLID_COLOR,  // background_color
    };

    /// Vertical field of view in degrees, inside (0, 180).
    float field_of_view = 60.0f;
    /// Distances of the near and far clipping planes; 0 < near < far.
    float near_clip_plane = 0.3f;
    float far_clip_plane = 1000.0f;
    ClearFlags clear_flags = ClearFlags::SKY;
    Color background_color{0.19f, 0.30f, 0.47f, 1.0f};

    /// World to camera space: the inverse of the object's position and rotation
    /// (its scale does not apply).
    Matrix4x4 GetViewMatrix() const;
    /// Camera space to clip space for a viewport of `aspect` = width / height,
    /// OpenGL depth range (-1 at the near plane, 1 at the far plane), left-handed
    /// (points in front have positive camera z). Throws platform::Error
    /// naming the field when the field of view or the clip planes are out of
    /// range or not finite, or the aspect is not positive.
    Matrix4x4 GetProjectionMatrix(float aspect) const;

    /// The tag that marks the main camera.
    static constexpr const char* kMainCameraTag = "MainCamera";
};

/// Perspective projection matrix shared by the camera and tests.
Matrix4x4 PerspectiveLeftHanded(float vertical_fov_degrees, float aspect, float near_plane,
                                float far_plane);

}  // namespace platform::gfx
