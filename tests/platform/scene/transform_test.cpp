/*
 * Checks the scene transforms through their public calls: parenting, point mapping, world
 * placement, moves in own axes, refused input and aiming. The fixture owns an engine and builds
 * transforms from a local position, Euler angles and scale, which the tests then link with
 * SetParent. Expected values are mostly worked out independently with quaternion and vector
 * arithmetic, so an error in the transform chain is not hidden by comparing it with itself.
 * Vectors are compared within a tolerance because rotations leave rounding errors.
 */
#include "platform/scene/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/base/errors.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace {

using platform::Engine;
using platform::GameObject;
using platform::Handle;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;

// Compares component by component, so a failure names the axis. The default of 1e-4 suits a few
// operations; callers pass 1e-3 where rounding builds up over a three-level chain.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public testing::Test {
protected:
    // Sets the local values while the new object has no parent, so they are its world placement
    // too until a test calls SetParent.
    Transform& Make(const char* name, Vector3 position, Vector3 euler, Vector3 scale) {
        Transform& t = GameObject::Create(name)->GetTransform();
        t.SetLocalPosition(position);
        t.SetLocalEulerAngles(euler);
        t.SetLocalScale(scale);
        return t;
    }
    Engine engine;
};

TEST_F(TransformTest, ReparentingKeepsLocalOrWorldPlacement) {
    Transform& parent = Make("parent", {10, 0, 5}, {0, 90, 0}, {2, 2, 2});
    Transform& kept_local = Make("local", {1, 2, 3}, {0, 0, 30}, {1, 1, 1});
    Transform& kept_world = Make("world", {1, 2, 3}, {0, 0, 30}, {1, 1, 1});

    // With false the local numbers stay and the world placement changes: (1, 2, 3) is first
    // doubled to (2, 4, 6), then rotated and shifted by the parent.
    kept_local.SetParent(Handle<Transform>::Of(parent), false);
    ExpectNear(kept_local.GetLocalPosition(), {1, 2, 3});
    // World = parent position + parent rotation · (parent scale · local).
    ExpectNear(kept_local.GetPosition(),
               Vector3(10, 0, 5) + Quaternion::Euler(0, 90, 0) * Vector3(2, 4, 6));

    // With true the world placement stays and the local values are recomputed. Under a parent of
    // scale 2 the local scale has to become 0.5 for the lossy scale to read 1.
    kept_world.SetParent(Handle<Transform>::Of(parent), true);
    ExpectNear(kept_world.GetPosition(), {1, 2, 3});
    EXPECT_TRUE(kept_world.GetRotation() == Quaternion::Euler(0, 0, 30));
    ExpectNear(kept_world.GetLossyScale(), {1, 1, 1});

    // Clearing the parent keeps the world placement.
    const Vector3 world = kept_local.GetPosition();
    kept_local.DetachFromParent();
    EXPECT_EQ(kept_local.GetParentPointer(), nullptr);
    ExpectNear(kept_local.GetLocalPosition(), world);
    // The count is asserted first because GetChild(0) needs a child to be there. It also shows
    // that detaching removed kept_local from the parent's list and left its sibling.
    ASSERT_EQ(parent.GetChildCount(), 1u);
    EXPECT_EQ(&parent.GetChild(0), &kept_world);
}

TEST_F(TransformTest, PointMappingRoundTripsThroughAChain) {
    // Rotations combined with unequal scales can shear, which one position, rotation and scale
    // cannot express. The mapping therefore has to hold level by level through the chain.
    Transform& root = Make("root", {3, -1, 7}, {15, 40, -20}, {2, 0.5f, 3});
    Transform& middle = Make("middle", {0.5f, 4, -2}, {-30, 10, 80}, {1, 3, 0.25f});
    Transform& leaf = Make("leaf", {1, 1, 1}, {5, 5, 5}, {1.5f, 1.5f, 1.5f});
    middle.SetParent(Handle<Transform>::Of(root), false);
    leaf.SetParent(Handle<Transform>::Of(middle), false);

    for (const Vector3 p : {Vector3(0, 0, 0), Vector3(1, 2, 3), Vector3(-40, 12.5f, 0.01f)}) {
        // Both directions are tried, and the matrix must agree with the step-by-step mapping for
        // the same point.
        ExpectNear(leaf.InverseTransformPoint(leaf.TransformPoint(p)), p, 1e-3f);
        ExpectNear(leaf.TransformPoint(leaf.InverseTransformPoint(p)), p, 1e-3f);
        ExpectNear(leaf.GetLocalToWorldMatrix().MultiplyPoint3x4(p), leaf.TransformPoint(p), 1e-3f);
    }
    // The leaf's origin lies at its local position (1, 1, 1), so mapping that point through the
    // middle must give the leaf's world position.
    ExpectNear(leaf.GetPosition(), middle.TransformPoint({1, 1, 1}));
    // World placement written through a parent chain reads back.
    leaf.SetPosition({9, 8, 7});
    leaf.SetRotation(Quaternion::Euler(0, 45, 0));
    ExpectNear(leaf.GetPosition(), {9, 8, 7}, 1e-3f);
    EXPECT_TRUE(leaf.GetRotation() == Quaternion::Euler(0, 45, 0));
}

TEST_F(TransformTest, PlacingAtACouplingPointAndAdvancingInOwnAxes) {
    // A parent piece of length 5 rotated by R at p; the next piece of length 5 goes to the
    // parent's front centre, takes its rotation and moves half its length forward.
    Transform& parent = Make("parent", {2, 1, 3}, {0, 30, 10}, {1, 1, 1});
    Transform& piece = Make("piece", {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    // The coupling point is 2.5 ahead of the parent's centre. After taking the rotation, the piece
    // moves another 2.5 along its own forward axis, so the centres end up 5 apart. Translating
    // before setting the rotation would move it along the wrong axis.
    piece.SetPosition(parent.TransformPoint({0, 0, 2.5f}));
    piece.SetRotation(parent.GetRotation());
    piece.Translate({0, 0, 2.5f});
    ExpectNear(piece.GetPosition(),
               Vector3(2, 1, 3) + Quaternion::Euler(0, 30, 10) * Vector3(0, 0, 5));
    ExpectNear(piece.GetForward(), Quaternion::Euler(0, 30, 10) * Vector3::Forward());
    // Scale does not apply to a move in own axes.
    piece.SetLocalScale({4, 4, 4});
    const Vector3 before = piece.GetPosition();
    // The step must have length 1, not 4, although the scale is now 4.
    piece.Translate({0, 0, 1});
    ExpectNear(piece.GetPosition() - before, piece.GetForward());
}

TEST_F(TransformTest, RejectsCyclesAndDeadParents) {
    Transform& a = Make("a", {}, {}, {1, 1, 1});
    Transform& b = Make("b", {}, {}, {1, 1, 1});
    b.SetParent(Handle<Transform>::Of(a));
    // b already hangs under a, so this link would close a loop; the next line tries the shortest
    // loop, an object under itself.
    EXPECT_THROW(a.SetParent(Handle<Transform>::Of(b)), platform::Error);
    EXPECT_THROW(a.SetParent(Handle<Transform>::Of(a)), platform::Error);
    Handle<GameObject> gone = GameObject::Create("gone");
    // The handle is taken while the object lives, so that after the destruction it refers to
    // something that is gone.
    const Handle<Transform> gone_transform = gone->GetTransformHandle();
    platform::Destroy(gone);
    engine.DestroyPending();
    EXPECT_THROW(a.SetParent(gone_transform), platform::MissingObjectError);
    EXPECT_THROW(a.SetLocalPosition({NAN, 0, 0}), platform::Error);
}

TEST_F(TransformTest, LookAtTurnsTheForwardAxisToTheTarget) {
    Transform& camera = Make("camera", {0, 5, -10}, {}, {1, 1, 1});
    camera.LookAt({0, 0, 0});
    // From (0, 5, -10) to the origin the direction is (0, -5, 10), about (0, -0.447, 0.894) at
    // unit length.
    ExpectNear(camera.GetForward(), Vector3(0, -5, 10).Normalized());
    // A right axis without a vertical part means the camera turned without rolling.
    EXPECT_NEAR(camera.GetRight().y, 0.0f, 1e-5f);
}

}  // namespace
