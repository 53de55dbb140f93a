/*
 * Builds rotations from angles, axes and directions, blends and compares them, and reads Euler
 * angles back. Euler and AngleAxis rest on AboutAxis; LookRotation makes an orthonormal basis for
 * FromBasis, or falls back to FromToRotation when `up` yields no sideways axis. Directions too
 * short to normalise become zero vectors, which AngleAxis, FromToRotation and LookRotation answer
 * with the identity.
 */
#include "platform/math/quaternion.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The axis must already have unit length, or the result is not a unit quaternion.
Quaternion AboutAxis(float radians, float ax, float ay, float az) {
    const float s = std::sin(radians * 0.5f);
    return {ax * s, ay * s, az * s, std::cos(radians * 0.5f)};
}

// Unit quaternion of an orthonormal rotation matrix given by its columns (the
// images of x, y and z), choosing the largest diagonal term for stability.
Quaternion FromBasis(Vector3 cx, Vector3 cy, Vector3 cz) {
    const float m00 = cx.x, m10 = cx.y, m20 = cx.z;
    const float m01 = cy.x, m11 = cy.y, m21 = cy.z;
    const float m02 = cz.x, m12 = cz.y, m22 = cz.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // In each branch s is four times the component set to 0.25 · s, so the divisor stays well away
    // from 0. For +90° about y, m02 = 1, m20 = −1 and the trace is 1: s = 2.828, giving y = 2 / s
    // = 0.707 and w = 0.707.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

// fmod keeps the sign, so −90 becomes 270. The second test is needed because a tiny negative such
// as −1e-6 rounds to exactly 360 when 360 is added, and must end as 0.
float WrapDegrees(double degrees) {
    float wrapped = static_cast<float>(std::fmod(degrees, 360.0));
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    if (wrapped >= 360.0f)
        wrapped -= 360.0f;
    return wrapped;
}

}  // namespace

Quaternion Quaternion::Euler(Vector3 degrees) {
    const Quaternion qx = AboutAxis(degrees.x * kDegToRad, 1.0f, 0.0f, 0.0f);
    const Quaternion qy = AboutAxis(degrees.y * kDegToRad, 0.0f, 1.0f, 0.0f);
    const Quaternion qz = AboutAxis(degrees.z * kDegToRad, 0.0f, 0.0f, 1.0f);
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = axis.Normalized();
    if (unit.SqrMagnitude() == 0.0f)
        return Identity();
    return AboutAxis(degrees * kDegToRad, unit.x, unit.y, unit.z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f)
        return Identity();
    const float cosine = std::clamp(Vector3::Dot(a, b), -1.0f, 1.0f);
    // For exactly opposite directions the half-angle form below is all zeros, which Normalized
    // would turn into the identity, so no turn at all.
    if (cosine < -0.999999f) {
        // Opposite directions: any axis perpendicular to `a` turns it by 180°.
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        // Right × a vanishes when `a` lies along x; Up is then perpendicular to it.
        if (axis.SqrMagnitude() < 1e-6f)
            axis = Vector3::Cross(Vector3::Up(), a);
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 axis = Vector3::Cross(a, b);
    // Half-angle form: (a × b, 1 + a·b) normalised is the rotation by the angle between them.
    return Quaternion(axis.x, axis.y, axis.z, 1.0f + cosine).Normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 z = forward.Normalized();
    if (z.SqrMagnitude() == 0.0f)
        return Identity();
    Vector3 x = Vector3::Cross(up, z);
    // `up` is not normalised, so a very short one takes this path as well as a parallel one.
    if (x.Magnitude() <= 1e-5f)
        return FromToRotation(Vector3::Forward(), z);
    x.Normalize();
    const Vector3 y = Vector3::Cross(z, x);
    return FromBasis(x, y, z);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and −q are the same rotation, hence the absolute value; the cap at 1 keeps rounding from
    // making acos return NaN.
    const float dot = std::min(std::fabs(Dot(a, b)), 1.0f);
    // The cutoff reports angles below about 0.16° as 0.
    return dot > 0.999999f ? 0.0f : std::acos(dot) * 2.0f * kRadToDeg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float cosine = Dot(a, b);
    // Negating `b` keeps its rotation but puts it on the near side of `a`, which gives the shorter
    // arc.
    if (cosine < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float wa, wb;
    // Close rotations make sin θ nearly 0, so the weights become linear; the final normalisation
    // restores unit length.
    if (cosine > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = std::acos(cosine);
        const float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb)
        .Normalized();
}

Quaternion Quaternion::Normalized() const {
    const float magnitude = std::sqrt(Dot(*this, *this));
    if (magnitude < 1e-5f)
        return Identity();
    return {x / magnitude, y / magnitude, z / magnitude, w / magnitude};
}

bool Quaternion::IsFinite() const {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

Vector3 Quaternion::EulerAngles() const {
    // The rotation matrix is Ry(y)·Rx(x)·Rz(z); its entries give the angles:
    // m12 = −sin x, m02 / m22 = tan y, m10 / m11 = tan z.
    const double qx = x, qy = y, qz = z, qw = w;
    const double sin_x = std::clamp(2.0 * (qw * qx - qy * qz), -1.0, 1.0);
    double ex, ey, ez;
    // Near x = ±90° both arguments of the usual y and z formulas approach 0, so the angles cannot
    // be told apart. With z fixed at 0, y takes the whole remaining turn, read from the matrix's
    // first column.
    if (std::fabs(sin_x) > 0.999999) {
        ex = std::copysign(90.0, sin_x);
        ey = std::atan2(-2.0 * (qx * qz - qw * qy), 1.0 - 2.0 * (qy * qy + qz * qz)) *
             57.29577951308232;
        ez = 0.0;
    } else {
        ex = std::asin(sin_x) * 57.29577951308232;
        ey = std::atan2(2.0 * (qx * qz + qw * qy), 1.0 - 2.0 * (qx * qx + qy * qy)) *
             57.29577951308232;
        ez = std::atan2(2.0 * (qx * qy + qw * qz), 1.0 - 2.0 * (qx * qx + qz * qz)) *
             57.29577951308232;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

}  // namespace platform
