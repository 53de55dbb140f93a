// Quaternion: a rotation as x, y, z, w (32-bit floats); rotations are unit
// quaternions.
//
// Conventions (the engine's, relied on by the track geometry):
//   - a * b is the Hamilton product: it turns by b first, then by a;
//   - the quaternion for angle θ about unit axis a is (a·sin(θ/2), cos(θ/2));
//   - Euler angles (x, y, z) in degrees turn first about z by z, then about x
//     by x, then about y by y, all about fixed axes: q = qy · qx · qz;
//   - degrees become radians by multiplying with kDegToRad = 0.0174532924;
//   - a quaternion turns a vector by its standard rotation matrix, so +90°
//     about y turns (0, 0, 1) into (1, 0, 0).
#pragma once

#include "platform/math/vector3.h"

namespace platform {

/// Degrees to radians, the exact single-precision factor the geometry uses.
inline constexpr float kDegToRad = 0.0174532924f;
/// Radians to degrees.
inline constexpr float kRadToDeg = 57.2957802f;

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_value, float y_value, float z_value, float w_value)
        : x(x_value), y(y_value), z(z_value), w(w_value) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    /// Rotation from Euler angles in degrees: q = qy · qx · qz.
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x_degrees, float y_degrees, float z_degrees) {
        return Euler(Vector3(x_degrees, y_degrees, z_degrees));
    }
    /// Rotation by `degrees` about `axis` (normalised here; a zero axis gives the identity).
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// Rotation whose forward (0, 0, 1) points along `forward` and whose up lies in the
    /// plane of `forward` and `up`. A zero `forward` gives the identity; an `up` parallel
    /// to `forward` gives the shortest turn from (0, 0, 1) onto `forward`.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    /// Shortest rotation that turns direction `from` onto direction `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    /// The inverse rotation (the conjugate; `q` is expected to be unit).
    static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);
    /// Spherical interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);

    /// q / |q|; the identity when |q| is below 1e-5.
    Quaternion Normalized() const;
    /// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is
    /// this rotation. At x = ±90° (gimbal lock) z is reported as 0.
    Vector3 EulerAngles() const;
    bool IsFinite() const;

    /// Hamilton product: turns by `o` first, then by this.
    constexpr Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    /// Turns `v` by this rotation (its rotation matrix).
    constexpr Vector3 operator*(Vector3 v) const {
        const float x2 = x * 2.0f, y2 = y * 2.0f, z2 = z * 2.0f;
        const float xx = x * x2, yy = y * y2, zz = z * z2;
        const float xy = x * y2, xz = x * z2, yz = y * z2;
        const float wx = w * x2, wy = w * y2, wz = w * z2;
        return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
                (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
    }
    /// Same rotation test: Dot(a, b) > 0.999999.
    constexpr bool operator==(Quaternion o) const { return Dot(*this, o) > 0.999999f; }
    constexpr bool ExactlyEquals(Quaternion o) const {
        return x == o.x && y == o.y && z == o.z && w == o.w;
    }
};

}  // namespace platform
