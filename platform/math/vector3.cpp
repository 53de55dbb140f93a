/*
 * Angle between two vectors and projection of one onto another, both giving zero when the divisor
 * is too small.
 */
#include "platform/math/vector3.h"

#include <algorithm>

namespace platform {

float Vector3::Angle(Vector3 a, Vector3 b) {
    const float denominator = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denominator < 1e-15f)
        return 0.0f;
    // Rounding can push the quotient just past ±1, where acos returns NaN.
    const float cosine = std::clamp(Dot(a, b) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * 57.2957802f;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onto) {
    const float length_squared = onto.SqrMagnitude();
    if (length_squared < 1.17549435e-38f)
        return Zero();
    return onto * (Dot(v, onto) / length_squared);
}

}  // namespace platform
