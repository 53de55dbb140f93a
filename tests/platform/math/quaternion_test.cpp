/*
 * Pins down the vector, quaternion and matrix maths with small hand-worked cases, in a frame where
 * x is right, y is up and z is forward. Most rotations are judged by where they send a known axis,
 * not by their four components, because q and -q describe the same turn. Exact comparison is kept
 * for cases where the very float result matters, such as the degree factor and the fallback to
 * identity. The tests share no state, so they may run in any order.
 */
#include "platform/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"

namespace {

using platform::Matrix4x4;
using platform::Quaternion;
using platform::Vector3;

constexpr float kTolerance = 1e-5f;

// Compares component by component, so a failure shows which axis is off. The reported position
// lies inside this helper, which is why the table-driven tests add a SCOPED_TRACE naming the case.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Vector3, NormalisingAndEqualityUseTheEngineThresholds) {
    // A vector of length 2e-5 must still become a true unit vector, while one of length 9e-6
    // collapses to exact zero. The cut-off therefore lies between these two lengths.
    EXPECT_EQ(Vector3(0.0f, 0.0f, 0.00002f).Normalized().z, 1.0f);
    EXPECT_TRUE(Vector3(0.0f, 0.000009f, 0.0f).Normalized().ExactlyEquals(Vector3::Zero()));

    // Squared distance 9e-11 is equal, 1.1e-10 is not.
    EXPECT_TRUE(Vector3(1.0f, 2.0f, 3.0f) == Vector3(1.0f + 9.4868e-6f, 2.0f, 3.0f));
    // 1.05e-5 squared is 1.1025e-10, and 9.4e-6 squared is about 8.8e-11, so these two lines
    // bracket the limit from both sides around zero.
    EXPECT_FALSE(Vector3(0.0f, 0.0f, 0.0f) == Vector3(1.05e-5f, 0.0f, 0.0f));
    EXPECT_TRUE(Vector3(0.0f, 0.0f, 0.0f) == Vector3(9.4e-6f, 0.0f, 0.0f));
}

TEST(Vector3, AxesAreLeftHanded) {
    EXPECT_TRUE(Vector3::Cross(Vector3::Up(), Vector3::Forward()) == Vector3::Right());
    EXPECT_TRUE(Vector3::Cross(Vector3::Forward(), Vector3::Right()) == Vector3::Up());
    EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, 5, 6}), 32.0f);
    // A factor of 2 would give x = 20 if it were extrapolated; the expected 10 shows that Lerp
    // clamps at the end point.
    EXPECT_TRUE(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2.0f) == Vector3(10, 0, 0));
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90.0f, 1e-4f);
}

TEST(Quaternion, DegreesUseTheExactFloatFactor) {
    EXPECT_EQ(platform::kDegToRad, 0.0174532924f);
    const Quaternion q = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    // The expected value repeats the half-angle formula in float with the same factor;
    // EXPECT_FLOAT_EQ leaves room for only 4 units in the last place.
    EXPECT_FLOAT_EQ(q.y, std::sin(90.0f * 0.0174532924f * 0.5f));
    EXPECT_FLOAT_EQ(q.w, std::cos(90.0f * 0.0174532924f * 0.5f));
}

// In the rows with two turns, the input is chosen so that the opposite order gives another axis.
// For {90, 90, 0}, x leaves Right alone and y takes it to Back; with y first, Right would go to
// Back and x would then lift it to Up.
TEST(Quaternion, EulerTurnsAboutFixedAxesZThenXThenY) {
    const struct {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    } kCases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},   // the worked value
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},    // inclination tips forward down
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},        // tilt raises the right side
        {{90, 90, 0}, Vector3::Right(), Vector3::Back()},     // x before y
        {{0, 90, 90}, Vector3::Right(), Vector3::Up()},       // z before y
        {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},  // z before x
        {{0, 10, 0},
         Vector3::Forward(),
         {std::sin(10 * platform::kDegToRad), 0, std::cos(10 * platform::kDegToRad)}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
    }
    // q = qy · qx · qz as a product of the three axis rotations.
    const Quaternion composed =
        Quaternion::Euler(0, 30, 0) * Quaternion::Euler(20, 0, 0) * Quaternion::Euler(0, 0, 40);
    // The match is bit for bit, so Euler must round exactly as this left-to-right product does.
    // Regrouping its arithmetic can break this even where the maths stays equal.
    EXPECT_TRUE(Quaternion::Euler(20, 30, 40).ExactlyEquals(composed));
}

TEST(Quaternion, HamiltonProductTurnsByTheRightFactorFirst) {
    const Quaternion a = Quaternion::Euler(0, 90, 0);
    const Quaternion b = Quaternion::Euler(90, 0, 0);
    ExpectNear((a * b) * Vector3::Forward(), a * (b * Vector3::Forward()));
    // b tips Forward to Down, which a leaves alone since it lies on the y axis. With the factors
    // swapped, a takes Forward to Right, which b leaves alone.
    ExpectNear((a * b) * Vector3::Forward(), Vector3::Down());
    ExpectNear((b * a) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Inverse(a) * (a * Vector3(1, 2, 3)), {1, 2, 3});
}

// Several angle triples describe one rotation, above all at x = 90 or -90 where the y and z turns
// merge. The loop therefore checks the range [0, 360) and rebuilds the rotation, instead of
// comparing the angles themselves.
TEST(Quaternion, EulerAnglesRoundTrip) {
    const Vector3 kAngles[] = {{0, 0, 0},    {10, 20, 30},   {-10, -20, -30}, {80, 170, -100},
                               {45, 300, 5}, {-89, 10, 359}, {90, 30, 0},     {-90, 45, 0}};
    for (const Vector3& angles : kAngles) {
        SCOPED_TRACE(testing::Message() << angles.x << ", " << angles.y << ", " << angles.z);
        const Quaternion q = Quaternion::Euler(angles);
        const Vector3 e = q.EulerAngles();
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        // The dot product is the cosine of half the angle between the rotations, so this bound
        // allows about half a degree. The absolute value accepts -q as equal to q.
        EXPECT_GT(std::fabs(Quaternion::Dot(Quaternion::Euler(e), q)), 0.99999f);
    }
    ExpectNear(Quaternion::Euler(10, 20, 30).EulerAngles(), {10, 20, 30}, 1e-3f);
    ExpectNear(Quaternion::Euler(-10, 0, 0).EulerAngles(), {350, 0, 0}, 1e-3f);
}

TEST(Quaternion, AngleAxisLookRotationAndFromTo) {
    ExpectNear(Quaternion::AngleAxis(90, {0, 2, 0}) * Vector3::Forward(), Vector3::Right());
    // A zero axis has no direction to turn about, so the result falls back to the exact identity.
    EXPECT_TRUE(Quaternion::AngleAxis(90, Vector3::Zero()).ExactlyEquals(Quaternion::Identity()));

    const Vector3 direction = Vector3(1, -2, 3).Normalized();
    const Quaternion look = Quaternion::LookRotation(direction);
    ExpectNear(look * Vector3::Forward(), direction);
    EXPECT_NEAR((look * Vector3::Right()).y, 0.0f, kTolerance);  // stays level
    EXPECT_GT((look * Vector3::Up()).y, 0.0f);
    // Looking straight up leaves no horizontal direction to derive the right side from, so only
    // the forward axis is checked here, not the roll.
    ExpectNear(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up());
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::Zero()).ExactlyEquals(Quaternion::Identity()));

    ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {0, 0, 5}) * Vector3::Right(),
               Vector3::Forward());
    // Opposite vectors have a zero cross product and thus no unique turning axis. Any
    // perpendicular axis will do, so only the end result is tested.
    ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3::Right(),
               Vector3::Left());
}

TEST(Matrix4x4, TrsMatchesTheRotationAndItsInverse) {
    const Quaternion r = Quaternion::Euler(10, 20, 30);
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, r, {2, 3, 4});
    const Vector3 p(0.5f, -1.0f, 2.0f);
    // Scale comes first, then rotation, then translation: p scales to (1, -3, 8) before it is
    // turned. The uneven scale makes a swapped order show up.
    ExpectNear(m.MultiplyPoint3x4(p), r * Vector3::Scale({2, 3, 4}, p) + Vector3(1, 2, 3));
    ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
    // A vector is a direction, so the translation (1, 2, 3) must not be added.
    ExpectNear(m.MultiplyVector(p), r * Vector3::Scale({2, 3, 4}, p));
}

}  // namespace
