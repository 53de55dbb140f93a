// Rigid bodies and shapes: forces, gravity, resting on meshes and boxes, the
// sizes and axes of shapes, kinematic bodies.
#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "tests/platform/physics/physics_fixture.h"

namespace {

using namespace physics_test;

// A force is spread over the step and divided by the mass: 10 on 1 kg gives 10 * 0.02 = 0.2. An
// impulse is divided by the mass alone, so 3 on 2 kg gives 1.5, and a set velocity ignores the
// mass.
TEST_F(PhysicsTest, ForcesImpulsesAndVelocitiesChangeTheVelocityAsTheirModeSays) {
    const struct {
        const char* name;
        float mass;
        Vector3 given;
        int how;  // 0 force, 1 impulse, 2 set velocity
        Vector3 expected;
    } kCases[] = {
        {"force on 1 kg", 1.0f, {10, 0, 0}, 0, {10 * kStep, 0, 0}},
        {"force on 4 kg", 4.0f, {0, 200, -8}, 0, {0, 200 * kStep / 4, -8 * kStep / 4}},
        {"impulse on 2 kg", 2.0f, {3, 0, 1}, 1, {1.5f, 0, 0.5f}},
        {"set velocity", 5.0f, {1, 2, 3}, 2, {1, 2, 3}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto body = MakeBody(c.name, {0, 0, 0}, c.mass);
        // Gravity would add about -0.196 to y in each step and spoil the expected values.
        body->use_gravity = false;
        body->GetGameObject().AddComponent<SphereCollider>();
        Frames(1);  // the body joins the world
        ASSERT_TRUE(body->GetVelocity().ExactlyEquals(Vector3::Zero()));
        if (c.how == 0)
            body->AddForce(c.given);
        if (c.how == 1)
            body->AddForce(c.given, ForceMode::IMPULSE);
        if (c.how == 2)
            body->SetVelocity(c.given);
        Frames(1);
        const Vector3 v = body->GetVelocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-6f);
        // The force acted for one step only.
        Frames(1);
        EXPECT_TRUE(body->GetVelocity() == v);
        // Each case puts its body at the origin, so the old one has to go before the next is made
        // or the two spheres would overlap.
        Destroy(body->GetGameObjectHandle());
    }
    // A NaN is refused at the call itself, before any frame runs.
    EXPECT_THROW(MakeBody("bad", {})->AddForce({NAN, 0, 0}), platform::Error);
}

TEST_F(PhysicsTest, GravityPullsAndWritingTheVelocityReplacesTheWholeVector) {
    auto body = MakeBody("ball", {0, 10, 0});
    body->GetGameObject().AddComponent<SphereCollider>();
    Frames(1);
    // The first frame already applies one full step of gravity: -9.81 * 0.02 = -0.1962.
    EXPECT_NEAR(body->GetVelocity().y, -9.81f * kStep, 1e-6f);
    EXPECT_LT(body->GetTransform().GetPosition().y, 10.0f);
    // Like the car: the vertical part is replaced too, gravity then acts for one step.
    body->SetVelocity({0, 0, 30});
    Frames(1);
    // Had the old vertical speed survived the write, two steps would have added up to -0.3924.
    EXPECT_NEAR(body->GetVelocity().y, -9.81f * kStep, 1e-6f);
    EXPECT_NEAR(body->GetVelocity().z, 30.0f, 1e-6f);
}

// Follows one box through three road heights. Each expected height is the road's top plus 0.5,
// half the box, and the frames in between give it time to fall and settle.
TEST_F(PhysicsTest, BoxDroppedOntoMeshColliderComesToRestAndFollowsANewMesh) {
    auto road = MakeRoadPiece("road", 0.0f, meshes);
    auto box = MakeBody("box", {0.3f, 3.0f, 0.2f});
    box->GetGameObject().AddComponent<BoxCollider>();
    Frames(150);
    const Vector3 rest = box->GetTransform().GetPosition();
    EXPECT_NEAR(rest.y, 1.0f, 0.03f);  // road top 0.5 plus half the box
    EXPECT_NEAR(rest.x, 0.3f, 0.01f);
    EXPECT_LT(box->GetVelocity().Magnitude(), 0.05f);
    EXPECT_LT(Quaternion::Angle(box->GetTransform().GetRotation(), Quaternion::Identity()), 1.0f);

    // Setting another mesh rebuilds the shape: a thinner road lets the box drop.
    meshes.push_back(MakeBoxMesh({8, 0.2f, 10}));
    // The old mesh stays in the fixture's list and is destroyed only at the end, so the collider
    // changes its mesh while both are alive.
    road->GetComponent<MeshCollider>()->shared_mesh = meshes.back();
    Frames(100);
    // The new road is 0.2 thick, so its top is at 0.1 and the box rests at 0.1 + 0.5.
    EXPECT_NEAR(box->GetTransform().GetPosition().y, 0.6f, 0.03f);
    // Changing the mesh in place is picked up as well: the road sinks by 1.
    std::vector<Vector3> lowered = meshes.back()->GetVertices();
    for (Vector3& v : lowered)
        v.y -= 1.0f;
    // The loop moved a copy of the vertices; the collider can notice the change only once they are
    // written back to the mesh. The top is then at -0.9, which puts the box at -0.4.
    meshes.back()->SetVertices(std::move(lowered));
    Frames(100);
    EXPECT_NEAR(box->GetTransform().GetPosition().y, -0.4f, 0.03f);
}

TEST_F(PhysicsTest, BodyWhoseOriginIsAtItsFeetStandsOnTheRoad) {
    MakeRoadPiece("road", 0.0f, meshes);
    auto walker = MakeBody("walker", {0, 0.6f, 0});
    auto box = walker->GetGameObject().AddComponent<BoxCollider>();
    // Lifting the unit box by half its height puts its underside at the object's origin, so the
    // walker rests with its origin on the road top at 0.5. If the centre were ignored, it would
    // settle at 1.0.
    box->center = {0, 0.5f, 0};
    Frames(100);
    EXPECT_NEAR(walker->GetTransform().GetPosition().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, RotatedStaticBoxTiltsTheWayTheEngineRotationSays) {
    // A plank turned 30 degrees about z rises towards +x in the engine's convention.
    auto plank = GameObject::Create("plank");
    // The plank has no rigid body, so it acts as a fixed slope and does not fall.
    plank->GetTransform().SetRotation(Quaternion::Euler(0, 0, 30));
    plank->AddComponent<BoxCollider>()->size = {20, 0.2f, 4};
    const float tan30 = std::tan(30 * kDegToRad), cos30 = std::cos(30 * kDegToRad);
    for (float x : {3.0f, -3.0f}) {
        SCOPED_TRACE(x);
        auto ball = MakeBody("ball", {x, 5, 0});
        ball->GetGameObject().AddComponent<SphereCollider>();
        // With x and z locked the ball can only drop, so it ends at a known spot on the slope
        // instead of rolling off.
        ball->freeze_position.x = ball->freeze_position.z = true;
        Frames(150);
        const Vector3 p = ball->GetTransform().GetPosition();
        // The radius 0.5 and half thickness 0.1 are measured across the slope; dividing by cos30
        // turns them into a vertical distance. At x = 3 this gives 1.732 + 0.693 = 2.425, at x =
        // -3 it gives -1.039. A mirrored rotation would swap the two.
        EXPECT_NEAR(p.y, x * tan30 + (0.5f + 0.1f) / cos30, 0.03f);
        EXPECT_EQ(p.x, x);  // locked axes do not move
        EXPECT_EQ(p.z, 0.0f);
        Destroy(ball->GetGameObjectHandle());
    }
}

// Probes each shape with two tiny triggers, one just within its surface and one just beyond it. A
// new case needs points that clear the surface by more than 0.05, half a probe's side.
TEST_F(PhysicsTest, ShapesTakeTheirSizeCentreAxisAndScale) {
    struct Case {
        const char* name;
        void (*make)(GameObject& object, std::vector<Handle<Mesh>>& meshes);
        Vector3 inside;
        Vector3 outside;
    };
    const Case kCases[] = {
        {"box with a centre",
         [](GameObject& o, auto&) {
             auto box = o.AddComponent<BoxCollider>();
             box->size = {2, 4, 6};
             // The box now spans x from 0 to 2, so the inside probe at x = 1.8 would miss it if
             // the centre were ignored.
             box->center = {1, 0, 0};
         },
         {1.8f, 1.8f, 2.8f},
         {0, 2.2f, 0}},
        {"box turned 90 about y",
         [](GameObject& o, auto&) {
             // The quarter turn lays the 6-long side along x, so the box reaches 3 in x but only 1
             // in z.
             o.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
             o.AddComponent<BoxCollider>()->size = {2, 1, 6};
         },
         {2.8f, 0, 0},
         {0, 0, 2.8f}},
        {"sphere on a scaled object",
         [](GameObject& o, auto&) {
             // A sphere stays round under uneven scale and takes the largest factor: 0.5 * 2 gives
             // radius 1 in y too, although the y scale is 1.
             o.GetTransform().SetLocalScale({2, 1, 1});
             o.AddComponent<SphereCollider>();
         },
         {0, 0.9f, 0},
         {0, 1.1f, 0}},
        {"capsule along x",
         [](GameObject& o, auto&) {
             auto capsule = o.AddComponent<CapsuleCollider>();
             capsule->direction = CapsuleDirection::X_AXIS;
             capsule->height = 4;
         },
         {1.8f, 0, 0},
         {0, 0, 0.7f}},
        {"capsule along z with a centre",
         [](GameObject& o, auto&) {
             auto capsule = o.AddComponent<CapsuleCollider>();
             capsule->direction = CapsuleDirection::Z_AXIS;
             // The height includes the round caps, so with the centre at z = 1 the capsule runs
             // from -1 to 3. Were the caps added on top, it would reach the outside probe at -1.2.
             capsule->height = 4;
             capsule->center = {0, 0, 1};
         },
         {0, 0, 2.8f},
         {0, 0, -1.2f}},
        {"convex mesh on a scaled object",
         [](GameObject& o, auto& made) {
             o.GetTransform().SetLocalScale({3, 3, 3});
             // The mesh goes into the fixture's list, which destroys it after the test. Its half
             // size 1 times the scale 3 puts the hull's face at x = 3.
             made.push_back(MakeBoxMesh({2, 2, 2}));
             auto hull = o.AddComponent<MeshCollider>();
             hull->shared_mesh = made.back();
             hull->convex = true;
         },
         {2.8f, 0, 0},
         {3.3f, 0, 0}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto shape = GameObject::Create("shape");
        c.make(*shape, meshes);
        auto inside = MakeTrigger("inside", c.inside);
        auto outside = MakeTrigger("outside", c.outside);
        // The probes must shrink before the first frame. At their initial 1 unit, the one at y =
        // 1.1 would reach down to 0.6 and touch the sphere.
        for (auto& probe : {inside, outside})
            probe->GetComponent<BoxCollider>()->size = {0.1f, 0.1f, 0.1f};
        Frames(1);
        PhysicsWorld& world = physics.GetActiveWorld();
        EXPECT_EQ(world.GetTriggerContacts(*inside->GetComponent<Collider>()).size(), 1u);
        EXPECT_EQ(world.GetTriggerContacts(*outside->GetComponent<Collider>()).size(), 0u);
        for (auto& object : {shape, inside, outside})
            Destroy(object);
        // Lets the destroyed objects leave the world before the next shape is made at the same
        // place.
        Frames(1);
    }
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndBadMassIsRefused) {
    auto kinematic = MakeBody("platform", {0, 0, 0});
    kinematic->is_kinematic = true;
    kinematic->GetGameObject().AddComponent<BoxCollider>()->size = {4, 1, 4};
    auto rider = MakeBody("rider", {0, 1.0f, 0});
    rider->GetGameObject().AddComponent<BoxCollider>();
    Frames(20);
    for (int i = 0; i < 50; ++i) {
        // The transform is written before the frame, and the step derives the body's velocity from
        // the distance covered: 0.02 in 0.02 s is 1 unit per second. The last write is 0.02 * 49 =
        // 0.98.
        kinematic->GetTransform().SetPosition({0, 0.02f * static_cast<float>(i), 0});
        Frames(1);
    }
    EXPECT_NEAR(kinematic->GetTransform().GetPosition().y, 0.98f, 1e-6f);
    EXPECT_NEAR(kinematic->GetVelocity().y, 1.0f, 1e-3f);  // 0.02 per step
    // The rider's centre sits half the platform plus half its own box above the platform's centre,
    // which is 1.0.
    EXPECT_NEAR(rider->GetTransform().GetPosition().y, 0.98f + 1.0f, 0.05f);

    // Capturing has to start before the bad body meets its first frame, or its message would be
    // missed.
    CapturedLog captured;
    auto bad = MakeBody("heavy nothing", {5, 5, 5}, -1.0f);
    Frames(5);
    // A body with negative mass is left out of the simulation, so not even gravity moves it. It is
    // reported once, not again in each of the five frames.
    EXPECT_EQ(bad->GetTransform().GetPosition().y, 5.0f);
    // ASSERT stops the test here when the log is empty, since the next line reads entry 0.
    ASSERT_EQ(captured.Entries().size(), 1u);
    EXPECT_NE(captured.Entries()[0].line.find("'heavy nothing'"), std::string::npos);
}

}  // namespace
