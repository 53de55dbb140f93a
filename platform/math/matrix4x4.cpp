/*
 * Builds, multiplies, inverts and applies 4×4 matrices. Products, inverses and transposes go
 * through GLM by copying the 16 floats across and back, with no reordering because both sides are
 * column-major. Points and directions are multiplied out here, straight from the elements.
 */
#include "platform/math/matrix4x4.h"

#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace platform {

namespace {

glm::mat4 ToGlm(const Matrix4x4& matrix) {
    return glm::make_mat4(matrix.m);
}

Matrix4x4 FromGlm(const glm::mat4& matrix) {
    Matrix4x4 result;
    std::memcpy(result.m, glm::value_ptr(matrix), sizeof(result.m));
    return result;
}

}  // namespace

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    // Columns are the rotated, scaled axes; the last column is the translation.
    const Vector3 x = r * Vector3(s.x, 0.0f, 0.0f);
    const Vector3 y = r * Vector3(0.0f, s.y, 0.0f);
    const Vector3 z = r * Vector3(0.0f, 0.0f, s.z);
    Matrix4x4 result;
    const float values[16] = {x.x, x.y, x.z, 0.0f, y.x, y.y, y.z, 0.0f,
                              z.x, z.y, z.z, 0.0f, t.x, t.y, t.z, 1.0f};
    std::memcpy(result.m, values, sizeof(values));
    return result;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    return FromGlm(ToGlm(*this) * ToGlm(o));
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector3 affine = MultiplyPoint3x4(p);
    // The bottom row gives w. For a TRS matrix that row is (0, 0, 0, 1), so w is 1 and the divide
    // changes nothing; at w = 0 the affine result is returned undivided.
    const float w = Get(3, 0) * p.x + Get(3, 1) * p.y + Get(3, 2) * p.z + Get(3, 3);
    return w != 0.0f ? affine / w : affine;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return MultiplyVector(p) + Vector3(Get(0, 3), Get(1, 3), Get(2, 3));
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {Get(0, 0) * v.x + Get(0, 1) * v.y + Get(0, 2) * v.z,
            Get(1, 0) * v.x + Get(1, 1) * v.y + Get(1, 2) * v.z,
            Get(2, 0) * v.x + Get(2, 1) * v.y + Get(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
    const glm::mat4 matrix = ToGlm(*this);
    // Only a determinant of exactly 0 counts as singular; a nearly singular matrix is still
    // inverted and may give huge entries.
    if (glm::determinant(matrix) == 0.0f) {
        Matrix4x4 zero;
        // A default Matrix4x4 is the identity, so the zeros have to be written.
        std::memset(zero.m, 0, sizeof(zero.m));
        return zero;
    }
    return FromGlm(glm::inverse(matrix));
}

Matrix4x4 Matrix4x4::Transpose() const {
    return FromGlm(glm::transpose(ToGlm(*this)));
}

}  // namespace platform
