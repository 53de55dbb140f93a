// The world through the frame loop: time scale zero, moving static colliders,
// one world per scene, and bit-identical runs.
#include <gtest/gtest.h>

#include "tests/platform/physics/physics_fixture.h"

namespace {

using namespace physics_test;

TEST_F(PhysicsTest, AtTimeScaleZeroNothingMovesAndNoEventComes) {
    MakeRoadPiece("A", 0.0f, meshes);
    auto ball = MakeBody("ball", {0, 5, 20});
    ball->GetGameObject().AddComponent<SphereCollider>();
    ball->SetVelocity({1, 2, 3});
    // The road covers z from -5 to 5, so at -20 the trigger touches nothing and the first frame
    // logs nothing.
    auto trigger = MakeTrigger("trigger", {0, 0.5f, -20});
    Frames(1);
    const Vector3 ball_at = ball->GetTransform().GetPosition();
    const Vector3 velocity = ball->GetVelocity();
    engine.GetTime().SetTimeScale(0.0f);
    // The trigger is put onto the road while time stands still. Transforms can still be written
    // then, but the contact is found only when a step runs, so the enter event waits until the
    // scale is 1 again.
    trigger->GetTransform().SetPosition({0, 0.5f, 0});
    Frames(20);
    // The comparison is exact: with a scale of zero, even a tiny drift over the 20 frames would
    // fail.
    EXPECT_TRUE(ball->GetTransform().GetPosition().ExactlyEquals(ball_at));
    EXPECT_TRUE(ball->GetVelocity().ExactlyEquals(velocity));
    EXPECT_TRUE(log.empty());
    engine.GetTime().SetTimeScale(1.0f);
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"trigger enter A"});
}

TEST_F(PhysicsTest, MovingAStaticColliderMovesItAndWakesWhatRestsOnIt) {
    auto road = MakeRoadPiece("road", 0.0f, meshes);
    auto box = MakeBody("box", {0, 1.0f, 0});
    box->GetGameObject().AddComponent<BoxCollider>();
    Frames(200);  // long enough for the box to fall asleep
    road->GetTransform().SetPosition({0, -2.0f, 0});
    Frames(1);  // the step already sees the road gone from under the box
    // One step of gravity, -0.1962, shows that the box woke in the very step that saw the road
    // move. A box still asleep would show 0.
    EXPECT_NEAR(box->GetVelocity().y, -9.81f * kStep, 1e-5f);
    Frames(100);
    // The road's top is now at -2 + 0.5 = -1.5, and half the box brings its centre to -1.0.
    EXPECT_NEAR(box->GetTransform().GetPosition().y, -1.0f, 0.03f);
}

TEST_F(PhysicsTest, EachSceneHasItsOwnWorldAndAnEndedSceneLeavesNothing) {
    SceneManager& scenes = engine.GetSceneManager();
    // The meshes go into the fixture's list, so they outlive the scene and are destroyed with the
    // test.
    scenes.RegisterScene("road", [this](Scene&) {
        MakeRoadPiece("A", 0.0f, meshes);
        MakeTrigger("trigger", {0, 0.5f, 0});
    });
    auto ball = MakeBody("ball", {0, 5, 0});
    ball->GetGameObject().AddComponent<SphereCollider>();
    Frames(1);
    auto load = scenes.LoadSceneAsync("road");
    // Has to be cleared before the next frame, so that the loaded scene is held back and both
    // worlds can be seen side by side.
    load->allow_scene_activation = false;
    Frames(3);  // staged: its trigger touches the road, but nothing runs yet
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(physics.GetWorldCount(), 2u);
    load->allow_scene_activation = true;
    Frames(2);
    // The ball belonged to the scene that ended, so its handle is dead although the test never
    // destroyed it.
    EXPECT_FALSE(ball.IsLive());
    EXPECT_EQ(log, std::vector<std::string>{"trigger enter A"});
    EXPECT_EQ(physics.GetWorldCount(), 1u);
    // The road piece and the trigger; the ball's sphere went with the old scene.
    EXPECT_EQ(physics.GetActiveWorld().GetColliderCount(), 2u);
}

// [determinism]

struct Pose {
    // Poses are compared as raw bytes, so this struct must stay free of padding. A member such as
    // a bool would bring in bytes with no defined value.
    Vector3 position;
    Quaternion rotation;
};

// Builds, runs and tears down a whole engine of its own, so that no state is carried from one run
// to the next. Anything random or dependent on time or addresses in here would break the
// comparison.
std::vector<Pose> RunTumblingScene() {
    Engine engine;
    Physics physics(engine);
    std::vector<Handle<Mesh>> meshes;
    for (int i = 0; i < 4; ++i) {
        auto piece = MakeRoadPiece("piece", 10.0f * static_cast<float>(i), meshes);
        piece->GetTransform().SetRotation(Quaternion::Euler(2.0f * static_cast<float>(i), 0, 3));
    }
    std::vector<Handle<Rigidbody>> bodies;
    for (int i = 0; i < 12; ++i) {
        const float f = static_cast<float>(i);
        auto object = GameObject::Create("body");
        // The bodies start in a rising line from z = 0 to 27.5, above the four pieces, which reach
        // from about -5 to 35.
        object->GetTransform().SetPosition({std::sin(f) * 2, 2 + f * 0.7f, f * 2.5f});
        object->GetTransform().SetRotation(Quaternion::Euler(f * 17, f * 31, f * 7));
        // The index picks the shape in turn, so the twelve bodies hold three each of box, sphere,
        // capsule and convex hull.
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
        body->mass = 1 + f;
        body->SetAngularVelocity({f, -f, 0.5f});
        bodies.push_back(body);
    }
    // 250 steps of 0.02 make 5 seconds, enough for the bodies to fall, collide and tumble.
    engine.RunFrames(250, kStep);
    std::vector<Pose> poses;
    for (const auto& body : bodies) {
        poses.push_back({body->GetTransform().GetPosition(), body->GetTransform().GetRotation()});
    }
    // No fixture cleans up here, so the meshes are destroyed by hand, after the poses have been
    // read.
    for (const auto& mesh : meshes)
        Destroy(mesh);
    return poses;
}

TEST(PhysicsDeterminism, TwoIdenticalRunsGiveBitIdenticalPoses) {
    const std::vector<Pose> first = RunTumblingScene();
    const std::vector<Pose> second = RunTumblingScene();
    // The byte comparison takes its length from the first run and would read past the end of a
    // shorter second one, so a mismatch must stop the test here.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Pose)), 0);
    // The scene really moved: bodies fell onto the road.
    EXPECT_LT(first[0].position.y, 2.0f);
}

}  // namespace
