// Physics on Bullet through the frame loop: bodies, colliders, triggers,
// destruction and determinism.
#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/mesh.h"
#include "platform/mesh_collider.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/transform.h"
#include "tests/physics/road_scene.h"

namespace {

using namespace platform;
using physics_scene::MakeBoxMesh;
using physics_scene::MakeRoadPiece;

// Seconds per frame. The expected numbers below rely on one frame making one physics step of this
// length: a force of 10 on a mass of 1 gives a velocity of 10 * 0.02 = 0.2.
constexpr float kStep = 0.02f;

// Writes "<own object> enter|exit <other object>" for every trigger call it gets.
class TriggerLog final : public CloneableComponent<TriggerLog> {
public:
    // Not owned, and used without a null check, so it must be set before the first physics step
    // that can report a contact.
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }

private:
    void Write(const char* what, Collider& other) {
        log->push_back(GetGameObject().GetName() + " " + what + " " +
                       other.GetGameObject().GetName());
    }
};

// Gives each test its own engine and physics, together with the list of meshes to destroy and the
// log its triggers write to.
class PhysicsTest : public ::testing::Test {
protected:
    // Lets an exception thrown inside a component's hook reach the test, where it counts as a
    // failure.
    PhysicsTest() { engine.SetHookErrorPolicy(HookErrorPolicy::RETHROW); }
    ~PhysicsTest() override {
        // The destructor body runs before the members are destroyed, so the engine is still alive
        // while the meshes go. Meshes are assets apart from the objects using them, which is why
        // tests add each one they make to this list.
        for (const Handle<Mesh>& mesh : meshes)
            Destroy(mesh);
    }

    void Frames(int count) { engine.RunFrames(count, kStep); }

    // The body comes without a collider, which callers add in the shape they need. The mass is
    // assigned as given: a bad value is refused later, by the simulation.
    Handle<Rigidbody> MakeBody(const std::string& name, Vector3 position, float mass = 1.0f) {
        auto object = GameObject::Create(name);
        object->GetTransform().SetPosition(position);
        auto body = object->AddComponent<Rigidbody>();
        body->mass = mass;
        return body;
    }

    // A trigger box named `name`, 1 unit on each side, that logs into `log`.
    Handle<GameObject> MakeTrigger(const std::string& name, Vector3 position) {
        auto object = GameObject::Create(name);
        object->GetTransform().SetPosition(position);
        // No Rigidbody is added, so a trigger moves only when its own transform or a parent's is
        // moved.
        object->AddComponent<BoxCollider>()->is_trigger = true;
        object->AddComponent<TriggerLog>()->log = &log;
        return object;
    }

    // Declared before physics, which is built on it. Members are destroyed in reverse order, so
    // physics goes first.
    Engine engine;
    Physics physics{engine};
    std::vector<Handle<Mesh>> meshes;
    std::vector<std::string> log;
};

// [bodies]

TEST_F(PhysicsTest, ForcesImpulsesAndVelocitiesChangeTheVelocityAsTheirModeSays) {
    // A force changes the velocity by force * step / mass, an impulse by impulse / mass, and a set
    // velocity ignores the mass. For example, 200 on 4 kg gives 200 * 0.02 / 4 = 1, and an impulse
    // of 3 on 2 kg gives 1.5.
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
        // With gravity on, every y value would be off by about 0.196 per step.
        body->use_gravity = false;
        body->GetGameObject().AddComponent<SphereCollider>();
        Frames(1);  // the body joins the world
        // Exactly zero, so all velocity measured later comes from the one call below.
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
        // Each case puts its body at the origin, so the old one must go before the next is made.
        Destroy(body->GetGameObjectHandle());
    }
    // A value that is not a number is refused at the call, before it can spread through the
    // simulation.
    EXPECT_THROW(MakeBody("bad", {})->AddForce({NAN, 0, 0}), std::invalid_argument);
}

TEST_F(PhysicsTest, GravityPullsAndWritingTheVelocityReplacesTheWholeVector) {
    auto body = MakeBody("ball", {0, 10, 0});
    body->GetGameObject().AddComponent<SphereCollider>();
    Frames(1);
    // One step gives -9.81 * 0.02 = -0.1962. The frame in which a body joins the world already
    // moves it.
    EXPECT_NEAR(body->GetVelocity().y, -9.81f * kStep, 1e-6f);
    EXPECT_LT(body->GetTransform().GetPosition().y, 10.0f);
    // Like the car: the vertical part is replaced too, gravity then acts for one step.
    body->SetVelocity({0, 0, 30});
    Frames(1);
    // If the write had kept the old vertical speed, a second step of gravity would have made this
    // -0.3924.
    EXPECT_NEAR(body->GetVelocity().y, -9.81f * kStep, 1e-6f);
    EXPECT_NEAR(body->GetVelocity().z, 30.0f, 1e-6f);
}

TEST_F(PhysicsTest, BoxDroppedOntoMeshColliderComesToRestAndFollowsANewMesh) {
    auto road = MakeRoadPiece("road", 0.0f, meshes);
    auto box = MakeBody("box", {0.3f, 3.0f, 0.2f});
    box->GetGameObject().AddComponent<BoxCollider>();
    // Three seconds. The fall of 2 units takes about 0.64 of them, and the rest is for settling.
    Frames(150);
    const Vector3 rest = box->GetTransform().GetPosition();
    EXPECT_NEAR(rest.y, 1.0f, 0.03f);  // road top 0.5 plus half the box
    EXPECT_NEAR(rest.x, 0.3f, 0.01f);
    EXPECT_LT(box->GetVelocity().Magnitude(), 0.05f);
    EXPECT_LT(Quaternion::Angle(box->GetTransform().GetRotation(), Quaternion::Identity()), 1.0f);

    // Setting another mesh rebuilds the shape: a thinner road lets the box drop.
    meshes.push_back(MakeBoxMesh({8, 0.2f, 10}));
    road->GetComponent<MeshCollider>()->shared_mesh = meshes.back();
    Frames(100);
    // The new road is 0.2 thick, so its top is at 0.1, and half the box adds 0.5.
    EXPECT_NEAR(box->GetTransform().GetPosition().y, 0.6f, 0.03f);
    // Changing the mesh in place is picked up as well: the road sinks by 1.
    std::vector<Vector3> lowered = meshes.back()->GetVertices();
    for (Vector3& v : lowered)
        v.y -= 1.0f;
    // The collider still holds the same mesh handle, so it has to notice the new contents rather
    // than a new handle.
    meshes.back()->SetVertices(std::move(lowered));
    Frames(100);
    // The top moved from 0.1 to -0.9, and half the box brings its centre to -0.4.
    EXPECT_NEAR(box->GetTransform().GetPosition().y, -0.4f, 0.03f);
}

TEST_F(PhysicsTest, BodyWhoseOriginIsAtItsFeetStandsOnTheRoad) {
    MakeRoadPiece("road", 0.0f, meshes);
    auto walker = MakeBody("walker", {0, 0.6f, 0});
    auto box = walker->GetGameObject().AddComponent<BoxCollider>();
    // Half the box's height upwards, which puts the bottom face at the object's origin. The object
    // therefore rests at the road top, 0.5, and not at 1.0 as a centred box does.
    box->center = {0, 0.5f, 0};
    Frames(100);
    EXPECT_NEAR(walker->GetTransform().GetPosition().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, RotatedStaticBoxTiltsTheWayTheEngineRotationSays) {
    // A plank turned 30 degrees about z rises towards +x in the engine's convention.
    auto plank = GameObject::Create("plank");
    // The engine and the physics library must agree on the sense of a rotation. A level or
    // symmetric shape would hide a mirrored one, so a tilted plank is used.
    plank->GetTransform().SetRotation(Quaternion::Euler(0, 0, 30));
    plank->AddComponent<BoxCollider>()->size = {20, 0.2f, 4};
    const float tan30 = std::tan(30 * kDegToRad), cos30 = std::cos(30 * kDegToRad);
    // Both sides are tried because a plank tilted the wrong way would swap the two heights: about
    // 2.42 at x = 3 and -1.04 at x = -3.
    for (float x : {3.0f, -3.0f}) {
        SCOPED_TRACE(x);
        auto ball = MakeBody("ball", {x, 5, 0});
        ball->GetGameObject().AddComponent<SphereCollider>();
        // Without the locks the ball would roll down the slope and its height would not belong to
        // the chosen x.
        ball->freeze_position.x = ball->freeze_position.z = true;
        Frames(150);
        const Vector3 p = ball->GetTransform().GetPosition();
        // The ball's centre lies 0.5 + 0.1 from the plank's middle plane, measured at right angles
        // to it. Dividing by the cosine turns that into a vertical distance, about 0.69, which is
        // added to the plane's height at x.
        EXPECT_NEAR(p.y, x * tan30 + (0.5f + 0.1f) / cos30, 0.03f);
        EXPECT_EQ(p.x, x);  // locked axes do not move
        EXPECT_EQ(p.z, 0.0f);
        // The next ball drops onto the same plank, so this one is cleared away first.
        Destroy(ball->GetGameObjectHandle());
    }
}

// A box sliding over separate meshes can catch on the edges where they meet. The car's height
// shows such a catch, and the wall shows that smoothing the seams does not remove real obstacles.
TEST_F(PhysicsTest, CarSlidesOverWeldedSeamsAndStopsAtAWall) {
    // Near the origin, and far down the road where world coordinates round coarser.
    for (Vector3 origin : {Vector3(0, 0, 0), Vector3(3000, 40, 12000)}) {
        SCOPED_TRACE(origin.z);
        std::vector<Handle<GameObject>> made;
        for (int i = 0; i < 10; ++i) {
            // Pieces are 10 long and centred at 0, 10 and so on to 90, so the road runs without
            // gaps from -5 to 95.
            made.push_back(MakeRoadPiece("piece", 10.0f * static_cast<float>(i), meshes));
            made.back()->GetTransform().Translate(origin, Space::WORLD);
        }
        // Taller than the road: its back face covers the last piece's front face, not
        // the other way round, so it stays a wall.
        made.push_back(GameObject::Create("wall"));
        made.back()->GetTransform().SetPosition(origin + Vector3(0, 0, 100));
        // The wall spans 95 to 105 and starts where the road ends. The car is 4 long, so its
        // centre should stop at 95 - 2 = 93.
        meshes.push_back(MakeBoxMesh({8, 3, 10}));
        made.back()->AddComponent<MeshCollider>()->shared_mesh = meshes.back();
        // The car's bottom is at 0.5, level with the road top, so it starts without a drop. Its
        // rear is at -5, the very start of the road.
        auto car = MakeBody("car", origin + Vector3(0, 1.0f, -3.0f));
        car->GetGameObject().AddComponent<BoxCollider>()->size = {2, 1, 4};
        // Keeps the car from tilting, so that a bump shows up as height, and keeps its forward
        // direction along the road.
        car->freeze_rotation = {true, true, true};
        made.push_back(car->GetGameObjectHandle());
        // Start values beyond any real height, so the first measured frame replaces both.
        float low = 1e9f, high = -1e9f;
        // At 30 * 0.02 = 0.6 per frame, 200 frames could cover 120 units. The wall is reached
        // after 96, and the remaining frames keep pushing against it.
        for (int frame = 0; frame < 200; ++frame) {
            // Written each frame as a whole vector, which also wipes out vertical speed and any
            // slowing. A bump or a block can therefore be seen in the position only.
            car->SetVelocity(car->GetTransform().GetForward() * 30.0f);
            Frames(1);
            // Taken relative to the origin, so the same limits serve both places.
            const float y = car->GetTransform().GetPosition().y - origin.y;
            // The first six frames are left out to let the contact settle.
            if (frame > 5)
                low = std::min(low, y), high = std::max(high, y);
        }
        EXPECT_NEAR(low, 1.0f, 0.01f);
        EXPECT_NEAR(high, 1.0f, 0.01f);
        // Its front stops at the wall.
        EXPECT_NEAR(car->GetTransform().GetPosition().z - origin.z, 93.0f, 0.7f);
        for (const auto& object : made)
            Destroy(object);
        // One frame runs with everything destroyed before the next road is laid.
        Frames(1);
    }
}

// Contacts at seams depend on the neighbouring pieces, so what was worked out for a piece must be
// renewed when another one appears beside it or moves there.
TEST_F(PhysicsTest, SeamsStaySmoothForPiecesAddedAndMovedInWhileTheCarDrives) {
    // As the game lays its road: a piece at a time beside a road already checked.
    for (int i = 0; i < 3; ++i)
        MakeRoadPiece("piece", 10.0f * static_cast<float>(i), meshes);
    auto car = MakeBody("car", {0, 1.0f, -3.0f});
    car->GetGameObject().AddComponent<BoxCollider>()->size = {2, 1, 4};
    car->freeze_rotation = {true, true, true};
    // Made aside, moved into its place later.
    Handle<GameObject> moved = MakeRoadPiece("moved", 10.0f * 4, meshes);
    // It is put 50 to the side, leaving a hole in the road at 40 until it is moved back.
    moved->GetTransform().Translate({50, 0, 0}, Space::WORLD);
    float low = 1e9f, high = -1e9f;
    for (int frame = 0; frame < 90; ++frame) {
        // All three changes happen well ahead of the car. At frame 15 its centre is at about 6,
        // while the earliest gap starts at 25.
        if (frame == 5)
            MakeRoadPiece("added", 10.0f * 3, meshes);
        if (frame == 10)
            moved->GetTransform().Translate({-50, 0, 0}, Space::WORLD);
        if (frame == 15)
            MakeRoadPiece("added", 10.0f * 5, meshes);
        car->SetVelocity(car->GetTransform().GetForward() * 30.0f);
        Frames(1);
        const float y = car->GetTransform().GetPosition().y;
        if (frame > 5)
            low = std::min(low, y), high = std::max(high, y);
    }
    // Ninety frames of 0.6 bring the car from -3 to 51. The last seam is at 45.
    EXPECT_GT(car->GetTransform().GetPosition().z, 50.0f);  // over every seam
    EXPECT_NEAR(low, 1.0f, 0.01f);
    EXPECT_NEAR(high, 1.0f, 0.01f);
}

// Covers the seam between two collider types, a box and a mesh, instead of two meshes.
TEST_F(PhysicsTest, CarDrivesFromABoxPadOntoTheRoad) {
    for (int i = 0; i < 5; ++i)
        MakeRoadPiece("piece", 10.0f * static_cast<float>(i), meshes);
    auto pad = GameObject::Create("pad");
    pad->GetTransform().SetPosition({0, 0, -25});
    // The pad reaches from -45 to -5 with its top at 0.5, so it meets the first road piece edge to
    // edge at the same height.
    pad->AddComponent<BoxCollider>()->size = {8, 1, 40};
    // Starts 0.02 above contact and has the frames before measuring begins to settle.
    auto car = MakeBody("car", {0, 1.02f, -10.0f});
    car->mass = 800;
    car->GetGameObject().AddComponent<BoxCollider>()->size = {2, 1, 4};
    car->freeze_rotation = {true, true, true};
    float low = 1e9f, high = -1e9f;
    for (int frame = 0; frame < 60; ++frame) {
        car->SetVelocity(car->GetTransform().GetForward() * 30.0f);
        Frames(1);
        const float y = car->GetTransform().GetPosition().y;
        if (frame > 5)
            low = std::min(low, y), high = std::max(high, y);
    }
    EXPECT_NEAR(low, 1.0f, 0.01f);
    EXPECT_NEAR(high, 1.0f, 0.01f);
    // Sixty frames of 0.6 carry the car from -10 to about 26, well past the joint at -5. Without
    // this check a car stuck on the pad would also pass the height limits.
    EXPECT_GT(car->GetTransform().GetPosition().z, 20.0f);
}

// Each shape is tested by two small trigger boxes near its expected surface: one must touch it and
// the other must not. Together they bound the size, centre, axis and scale from both sides.
TEST_F(PhysicsTest, ShapesTakeTheirSizeCentreAxisAndScale) {
    struct Case {
        const char* name;
        // Adds the collider to an object at the origin. A mesh it makes goes into the given list,
        // so that the fixture can destroy it.
        void (*make)(GameObject& object, std::vector<Handle<Mesh>>& meshes);
        Vector3 inside;
        Vector3 outside;
    };
    const Case kCases[] = {
        {"box with a centre",
         [](GameObject& o, auto&) {
             // The box covers 0 to 2 in x, -2 to 2 in y and -3 to 3 in z. The inner probe sits
             // near a far corner, and the outer one is just above the top.
             auto box = o.AddComponent<BoxCollider>();
             box->size = {2, 4, 6};
             box->center = {1, 0, 0};
         },
         {1.8f, 1.8f, 2.8f},
         {0, 2.2f, 0}},
        {"box turned 90 about y",
         [](GameObject& o, auto&) {
             // The turn brings the long side of 6 onto the x axis, so the box reaches 3 in x but
             // only 1 in z.
             o.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
             o.AddComponent<BoxCollider>()->size = {2, 1, 6};
         },
         {2.8f, 0, 0},
         {0, 0, 2.8f}},
        {"sphere on a scaled object",
         [](GameObject& o, auto&) {
             // A sphere stays a sphere and takes the largest scale of the three axes. The radius
             // of 0.5 becomes 1 in y as well, although the y scale is 1.
             o.GetTransform().SetLocalScale({2, 1, 1});
             o.AddComponent<SphereCollider>();
         },
         {0, 0.9f, 0},
         {0, 1.1f, 0}},
        {"capsule along x",
         [](GameObject& o, auto&) {
             // The height includes the round ends, so this capsule ends at 2 in x. To the side,
             // the outer probe begins at 0.65, beyond the radius.
             auto capsule = o.AddComponent<CapsuleCollider>();
             capsule->direction = CapsuleDirection::X_AXIS;
             capsule->height = 4;
         },
         {1.8f, 0, 0},
         {0, 0, 0.7f}},
        {"capsule along z with a centre",
         [](GameObject& o, auto&) {
             // With its centre moved by 1, the capsule runs from -1 to 3 in z. Ignoring the centre
             // would make both probes give the opposite answer.
             auto capsule = o.AddComponent<CapsuleCollider>();
             capsule->direction = CapsuleDirection::Z_AXIS;
             capsule->height = 4;
             capsule->center = {0, 0, 1};
         },
         {0, 0, 2.8f},
         {0, 0, -1.2f}},
        {"convex mesh on a scaled object",
         [](GameObject& o, auto& made) {
             // A cube of side 2 scaled by 3 reaches 3 on each axis. The outer probe begins at
             // 3.25, which leaves little room for a margin around the hull.
             o.GetTransform().SetLocalScale({3, 3, 3});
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
        // The probes extend only 0.05 from their centres, so their positions say almost exactly
        // where the surface lies.
        for (auto& probe : {inside, outside})
            probe->GetComponent<BoxCollider>()->size = {0.1f, 0.1f, 0.1f};
        Frames(1);
        PhysicsWorld& world = physics.GetActiveWorld();
        // Reads the contacts from the world directly, which tests the shape without depending on
        // the order of events.
        EXPECT_EQ(world.GetTriggerContacts(*inside->GetComponent<Collider>()).size(), 1u);
        EXPECT_EQ(world.GetTriggerContacts(*outside->GetComponent<Collider>()).size(), 0u);
        for (auto& object : {shape, inside, outside})
            Destroy(object);
        // Shapes of all cases share the origin, so the old one has to leave the world before the
        // next probes look.
        Frames(1);
    }
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndBadMassIsRefused) {
    auto kinematic = MakeBody("platform", {0, 0, 0});
    // The simulation does not push this body. It goes where its transform is put, and others feel
    // it moving.
    kinematic->is_kinematic = true;
    kinematic->GetGameObject().AddComponent<BoxCollider>()->size = {4, 1, 4};
    auto rider = MakeBody("rider", {0, 1.0f, 0});
    rider->GetGameObject().AddComponent<BoxCollider>();
    // Lets the rider settle on the platform before it starts to rise.
    Frames(20);
    for (int i = 0; i < 50; ++i) {
        // The first pass leaves the platform at 0 and the last puts it at 0.02 * 49 = 0.98.
        kinematic->GetTransform().SetPosition({0, 0.02f * static_cast<float>(i), 0});
        Frames(1);
    }
    EXPECT_NEAR(kinematic->GetTransform().GetPosition().y, 0.98f, 1e-6f);
    // No velocity was set, so this one is derived from how far the transform moved in the step.
    EXPECT_NEAR(kinematic->GetVelocity().y, 1.0f, 1e-3f);  // 0.02 per step
    // The rider's centre stays half a platform and half a box, 1.0 in all, above the platform's
    // centre.
    EXPECT_NEAR(rider->GetTransform().GetPosition().y, 0.98f + 1.0f, 0.05f);

    // Begins capturing only now, so the count below covers the refused body alone.
    CapturedLog captured;
    auto bad = MakeBody("heavy nothing", {5, 5, 5}, -1.0f);
    Frames(5);
    // Gravity is on for this body, so an unchanged height shows that it was kept out of the
    // simulation.
    EXPECT_EQ(bad->GetTransform().GetPosition().y, 5.0f);
    // One entry after five frames: the refusal is reported once, not on each step, and names the
    // object so it can be found.
    ASSERT_EQ(captured.Entries().size(), 1u);
    EXPECT_NE(captured.Entries()[0].line.find("'heavy nothing'"), std::string::npos);
}

// [triggers]

TEST_F(PhysicsTest, TriggerOverTwoAdjacentPiecesReportsEnterAEnterBExitAExitB) {
    // Moved by its transform, and riding on a body driven by its velocity like the car.
    for (bool riding : {false, true}) {
        SCOPED_TRACE(riding ? "riding on a body" : "moved by its transform");
        // The second pass must start empty, since the whole log is compared.
        log.clear();
        auto a = MakeRoadPiece("A", 0.0f, meshes);
        auto b = MakeRoadPiece("B", 10.0f, meshes);
        // A logs its side as well, B does not. The expected list therefore has both sides for A
        // and just the trigger's side for B.
        a->AddComponent<TriggerLog>()->log = &log;
        Handle<GameObject> trigger;
        Handle<Rigidbody> car;
        if (riding) {
            // The car's box ends at 1.25 and the road at 0.5, and gravity is off, so it glides
            // along without touching the road. Only the trigger below it reaches the pieces.
            car = MakeBody("car", {0, 1.5f, -7.2f});
            car->use_gravity = false;
            car->GetGameObject().AddComponent<BoxCollider>()->size = {1, 0.5f, 2};
            trigger = MakeTrigger("trigger", {0, 0.5f, -7.2f});
            // From here on the trigger has no motion of its own. Its movement comes from the
            // body's result written to the parent transform, and the events must be the same as
            // for a direct move.
            trigger->GetTransform().SetParent(car->GetGameObject().GetTransformHandle());
        } else {
            trigger = MakeTrigger("trigger", {0, 0.5f, -7.2f});
        }
        for (int i = 0; i < 60; ++i) {
            if (riding) {
                car->SetVelocity({0, 0, 25});  // 0.5 per step
            } else {
                trigger->GetTransform().Translate({0, 0, 0.5f}, Space::WORLD);
            }
            // After 60 moves of 0.5 the trigger is at about 22.8, past the end of B at 15.
            Frames(1);
        }
        EXPECT_GT(trigger->GetTransform().GetPosition().z, 16.0f);
        // The trigger is 1 long and the seam is at 5, so it touches B from 4.5 on and leaves A at
        // 5.5. That is why B is entered before A is exited.
        const std::vector<std::string> expected = {"trigger enter A", "A enter trigger",
                                                   "trigger enter B", "trigger exit A",
                                                   "A exit trigger",  "trigger exit B"};
        EXPECT_EQ(log, expected);
        Destroy(a);
        Destroy(b);
        Destroy(trigger);
        if (riding)
            Destroy(car->GetGameObjectHandle());
        Frames(1);
    }
}

// Event order must not depend on the order in which the physics library finds contacts, or equal
// runs could call game code differently.
TEST_F(PhysicsTest, WithinOneStepExitsComeFirstAndTiesGoByCreationOrder) {
    MakeRoadPiece("B", 10.0f, meshes);  // made first
    MakeRoadPiece("A", 0.0f, meshes);
    // Centred on A, well clear of B, which starts at 5.
    auto trigger = MakeTrigger("trigger", {0, 0.5f, 0});
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"trigger enter A"});
    log.clear();
    // The exit from A and the entry to B fall in the same step here, so their order comes from the
    // rule and not from time.
    trigger->GetTransform().SetPosition({0, 0.5f, 10});  // from A onto B in one step
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"trigger exit A", "trigger enter B"}));
    log.clear();
    // Far from both pieces, so that the next move enters both in one step. This move adds the exit
    // from B to the log.
    trigger->GetTransform().SetPosition({0, 0.5f, 40});
    Frames(1);
    trigger->GetTransform().SetPosition({0, 0.5f, 5});  // onto the seam: both at once
    Frames(1);
    // B comes before A because it was created first, although A lies first along the road.
    EXPECT_EQ(log,
              (std::vector<std::string>{"trigger exit B", "trigger enter B", "trigger enter A"}));
    // A trigger just above the road does not touch it; just inside it does.
    log.clear();
    // The trigger's bottom is at 0.51, a gap of 0.01 to the road top. At 0.99 it is at 0.49 and
    // overlaps by the same amount, so a contact margin must not count as touching.
    trigger->GetTransform().SetPosition({0, 1.01f, 0});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"trigger exit B", "trigger exit A"}));
    trigger->GetTransform().SetPosition({0, 0.99f, 0});
    Frames(1);
    EXPECT_EQ(log.back(), "trigger enter A");
}

TEST_F(PhysicsTest, AtTimeScaleZeroNothingMovesAndNoEventComes) {
    MakeRoadPiece("A", 0.0f, meshes);
    // At z = 20 the ball is beyond the end of the road and falls freely, so it would clearly move
    // if a step were taken.
    auto ball = MakeBody("ball", {0, 5, 20});
    ball->GetGameObject().AddComponent<SphereCollider>();
    ball->SetVelocity({1, 2, 3});
    auto trigger = MakeTrigger("trigger", {0, 0.5f, -20});
    Frames(1);
    // Taken after a normal frame, when the ball is moving, so the comparison shows a pause and not
    // a body at rest.
    const Vector3 ball_at = ball->GetTransform().GetPosition();
    const Vector3 velocity = ball->GetVelocity();
    engine.GetTime().SetTimeScale(0.0f);
    // Moved onto the road while time stands still. The overlap exists but must not be reported
    // until a step runs.
    trigger->GetTransform().SetPosition({0, 0.5f, 0});
    Frames(20);
    // Exact equality: not even rounding from writing the pose back and forth is allowed during the
    // pause.
    EXPECT_TRUE(ball->GetTransform().GetPosition().ExactlyEquals(ball_at));
    EXPECT_TRUE(ball->GetVelocity().ExactlyEquals(velocity));
    EXPECT_TRUE(log.empty());
    engine.GetTime().SetTimeScale(1.0f);
    Frames(1);
    // The move made during the pause is picked up by the first step after it, and reported once.
    EXPECT_EQ(log, std::vector<std::string>{"trigger enter A"});
}

TEST_F(PhysicsTest, DestroyingWhatATriggerTouchesNeverCrashes) {
    auto a = MakeRoadPiece("A", 0.0f, meshes);
    auto b = MakeRoadPiece("B", 10.0f, meshes);
    // Placed on the seam, so it touches both pieces and logs two entries.
    auto trigger = MakeTrigger("trigger", {0, 0.5f, 5});
    Frames(1);
    ASSERT_EQ(log.size(), 2u);
    log.clear();

    // A destroyed collider leaves without an exit event.
    Destroy(a);
    // More than one frame, so that an event arriving late would also be noticed.
    Frames(3);
    EXPECT_TRUE(log.empty());
    // The contact with A has been dropped although no exit was reported. B remains.
    EXPECT_EQ(
        physics.GetActiveWorld().GetTriggerContacts(*trigger->GetComponent<Collider>()).size(), 1u);

    // A destroyed mesh takes the live collider's shape away: that is an exit.
    Destroy(b->GetComponent<MeshCollider>()->shared_mesh);
    // The collider component is still alive here, which is the difference from the case above: it
    // can take part in an event, so the exit is reported.
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"trigger exit B"});

    // A destroyed body leaves its collider behind as a static one.
    auto body = MakeBody("body", {0, 0.5f, 20});
    // Without gravity the body hovers at z = 20, away from the road, and stays inside the trigger.
    body->use_gravity = false;
    body->GetGameObject().AddComponent<BoxCollider>();
    trigger->GetTransform().SetPosition({0, 0.5f, 20});
    Frames(1);
    EXPECT_EQ(log.back(), "trigger enter body");
    // Destroys the Rigidbody component, not its object, so the box collider has to be taken over
    // as a static one.
    Destroy(body);
    Frames(2);
    // The change from moving to static must not look like leaving and entering again, so the log
    // still ends with the first entry.
    EXPECT_EQ(log.back(), "trigger enter body");

    // Destroying the trigger itself while it touches something.
    Destroy(trigger);
    Frames(2);
    EXPECT_EQ(log.back(), "trigger enter body");
    // The collider on B still counts although its mesh is gone. Only destroyed colliders leave the
    // count.
    EXPECT_EQ(physics.GetActiveWorld().GetColliderCount(), 2u);  // B and the body's box
}

TEST_F(PhysicsTest, TemplatesTakeNoPartTheirClonesDoAndDisablingIsAnExit) {
    auto piece = GameObject::CreateTemplate("pfb_piece");
    // Set on the template, and carried over by the clone, which needs the size to reach the
    // trigger.
    piece->AddComponent<BoxCollider>()->size = physics_scene::kPieceSize;
    // Overlaps the place where the template's box would be, so the empty log shows that templates
    // stay out of the world.
    MakeTrigger("trigger", {0, 0.5f, 0});
    Frames(2);
    EXPECT_TRUE(log.empty());
    auto clone = GameObject::Instantiate(piece);
    // The log records object names, so the clone gets one that differs from the template's.
    clone->SetName("clone");
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"trigger enter clone"});
    // Unlike destruction, disabling leaves the collider alive, so the trigger gets an exit.
    // Enabling it again counts as a new entry.
    clone->GetComponent<BoxCollider>()->SetEnabled(false);
    Frames(1);
    clone->GetComponent<BoxCollider>()->SetEnabled(true);
    Frames(1);
    // Deactivating the whole object has the same effect as disabling its collider.
    clone->SetActive(false);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"trigger enter clone", "trigger exit clone",
                                             "trigger enter clone", "trigger exit clone"}));
}

// A sleeping body is skipped by the simulation until something wakes it. Without a wake-up the box
// would hang in the air when its support is moved.
TEST_F(PhysicsTest, MovingAStaticColliderMovesItAndWakesWhatRestsOnIt) {
    auto road = MakeRoadPiece("road", 0.0f, meshes);
    auto box = MakeBody("box", {0, 1.0f, 0});
    box->GetGameObject().AddComponent<BoxCollider>();
    Frames(200);  // long enough for the box to fall asleep
    road->GetTransform().SetPosition({0, -2.0f, 0});
    Frames(1);  // the step already sees the road gone from under the box
    // Exactly one step of gravity. A box still asleep would show 0, and one woken after the step
    // would be a frame late.
    EXPECT_NEAR(box->GetVelocity().y, -9.81f * kStep, 1e-5f);
    Frames(100);
    // The road top is now at -2 + 0.5 = -1.5, and half the box adds 0.5.
    EXPECT_NEAR(box->GetTransform().GetPosition().y, -1.0f, 0.03f);
}

TEST_F(PhysicsTest, EachSceneHasItsOwnWorldAndAnEndedSceneLeavesNothing) {
    SceneManager& scenes = engine.GetSceneManager();
    // Runs when the scene is loaded, not here. It uses the fixture's mesh list, so the meshes are
    // destroyed with the others.
    scenes.RegisterScene("road", [this](Scene&) {
        MakeRoadPiece("A", 0.0f, meshes);
        MakeTrigger("trigger", {0, 0.5f, 0});
    });
    // Belongs to the scene that is active now and should disappear with it.
    auto ball = MakeBody("ball", {0, 5, 0});
    ball->GetGameObject().AddComponent<SphereCollider>();
    Frames(1);
    auto load = scenes.LoadSceneAsync("road");
    // Keeps the load staged: the new scene's objects exist beside the old scene, but the switch is
    // held back.
    load->allow_scene_activation = false;
    Frames(3);  // staged: its trigger touches the road, but nothing runs yet
    EXPECT_TRUE(log.empty());
    // The active scene and the staged one each have a world, so their colliders cannot meet.
    EXPECT_EQ(physics.GetWorldCount(), 2u);
    load->allow_scene_activation = true;
    Frames(2);
    // The handle outlives the object and reports that it is gone.
    EXPECT_FALSE(ball.IsLive());
    // The overlap existed during staging and is reported once, after activation.
    EXPECT_EQ(log, std::vector<std::string>{"trigger enter A"});
    EXPECT_EQ(physics.GetWorldCount(), 1u);
    // The road and the trigger. The ball's collider went away with the old world.
    EXPECT_EQ(physics.GetActiveWorld().GetColliderCount(), 2u);
}

// [determinism]

struct Pose {
    // Poses are compared byte by byte below, so this struct must stay free of padding, whose
    // contents would be undefined.
    Vector3 position;
    Quaternion rotation;
};

// Builds a scene with its own engine and physics, so two runs share no objects. All start values
// follow from the loop index, with no random numbers or clock.
std::vector<Pose> RunTumblingScene() {
    Engine engine;
    Physics physics(engine);
    std::vector<Handle<Mesh>> meshes;
    for (int i = 0; i < 4; ++i) {
        auto piece = MakeRoadPiece("piece", 10.0f * static_cast<float>(i), meshes);
        // Each piece is tilted more than the last, by 2 degrees times its index about x and 3
        // about z, so bodies slide and roll instead of coming straight to rest.
        piece->GetTransform().SetRotation(Quaternion::Euler(2.0f * static_cast<float>(i), 0, 3));
    }
    std::vector<Handle<Rigidbody>> bodies;
    for (int i = 0; i < 12; ++i) {
        const float f = static_cast<float>(i);
        auto object = GameObject::Create("body");
        // The bodies are spread along the road at rising heights, so they land at different times.
        // Body 0 starts at a height of exactly 2.
        object->GetTransform().SetPosition({std::sin(f) * 2, 2 + f * 0.7f, f * 2.5f});
        object->GetTransform().SetRotation(Quaternion::Euler(f * 17, f * 31, f * 7));
        // The remainder picks one of four shapes, box, sphere, capsule or convex mesh, so each
        // appears three times among the twelve bodies.
        if (i % 4 == 0)
            object->AddComponent<BoxCollider>()->size = {1, 0.5f, 2};
        if (i % 4 == 1)
            object->AddComponent<SphereCollider>();
        if (i % 4 == 2)
            object->AddComponent<CapsuleCollider>()->direction = CapsuleDirection::Z_AXIS;
        if (i % 4 == 3) {
            meshes.push_back(MakeBoxMesh({1, 1, 1}));
            auto hull = object->AddComponent<MeshCollider>();
            hull->shared_mesh = meshes.back();
            hull->convex = true;
        }
        auto body = object->AddComponent<Rigidbody>();
        // Masses run from 1 to 12, so that collisions between bodies are uneven.
        body->mass = 1 + f;
        body->SetAngularVelocity({f, -f, 0.5f});
        bodies.push_back(body);
    }
    // Five seconds, long enough for small differences from contact order to grow until they can be
    // seen.
    engine.RunFrames(250, kStep);
    std::vector<Pose> poses;
    // The poses are copied out as plain values because the bodies end with the engine when this
    // function returns.
    for (const auto& body : bodies) {
        poses.push_back({body->GetTransform().GetPosition(), body->GetTransform().GetRotation()});
    }
    // There is no fixture here to clean up the meshes, so it is done while the engine is still
    // alive.
    for (const auto& mesh : meshes)
        Destroy(mesh);
    return poses;
}

TEST(PhysicsDeterminism, TwoIdenticalRunsGiveBitIdenticalPoses) {
    const std::vector<Pose> first = RunTumblingScene();
    const std::vector<Pose> second = RunTumblingScene();
    // Must hold before the comparison below, which reads as many bytes from the second run as the
    // first one has.
    ASSERT_EQ(first.size(), second.size());
    // Stricter than comparing the numbers: a difference in the last bit, or between zero and
    // negative zero, is a failure.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Pose)), 0);
    // The scene really moved: bodies fell onto the road.
    EXPECT_LT(first[0].position.y, 2.0f);
}

}  // namespace
