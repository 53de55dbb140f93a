// Matrix4x4: a 4×4 matrix of 32-bit floats, column-major as OpenGL and GLM
// store it (element (row r, column c) is m[c * 4 + r]). Points are columns:
// M * p. Used for local-to-world placement (TRS) and by the renderer.
#pragma once

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace platform {

struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 Identity() { return {}; }
    /// Translation · Rotation · Scale: scales, then turns, then moves a point.
    static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);

    float Get(int row, int column) const { return m[column * 4 + row]; }
    void Set(int row, int column, float value) { m[column * 4 + row] = value; }
    /// The 16 floats in column-major order (for glUniformMatrix4fv, glm::make_mat4).
    const float* Data() const { return m; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    /// Full transform of a point, with the projective divide.
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Affine transform of a point (upper 3×4 part).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    /// Transform of a direction (upper 3×3 part, no translation).
    Vector3 MultiplyVector(Vector3 v) const;
    /// The inverse; a singular matrix gives a matrix of zeros.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
};

}  // namespace platform
