// Trigger contacts: enter and exit events, their order, destruction of what a
// trigger touches, templates and disabled colliders.
#include <gtest/gtest.h>

#include "tests/platform/physics/physics_fixture.h"

namespace {

using namespace physics_test;

TEST_F(PhysicsTest, TriggerOverTwoAdjacentPiecesReportsEnterAEnterBExitAExitB) {
    // Moved by its transform, and riding on a body driven by its velocity like the car.
    for (bool riding : {false, true}) {
        SCOPED_TRACE(riding ? "riding on a body" : "moved by its transform");
        log.clear();
        auto a = MakeRoadPiece("A", 0.0f, meshes);
        auto b = MakeRoadPiece("B", 10.0f, meshes);
        a->AddComponent<TriggerLog>()->log = &log;
        Handle<GameObject> trigger;
        Handle<Rigidbody> car;
        if (riding) {
            car = MakeBody("car", {0, 1.5f, -7.2f});
            car->use_gravity = false;
            car->GetGameObject().AddComponent<BoxCollider>()->size = {1, 0.5f, 2};
            trigger = MakeTrigger("trigger", {0, 0.5f, -7.2f});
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
            Frames(1);
        }
        EXPECT_GT(trigger->GetTransform().GetPosition().z, 16.0f);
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

TEST_F(PhysicsTest, WithinOneStepExitsComeFirstAndTiesGoByCreationOrder) {
    MakeRoadPiece("B", 10.0f, meshes);  // made first
    MakeRoadPiece("A", 0.0f, meshes);
    auto trigger = MakeTrigger("trigger", {0, 0.5f, 0});
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"trigger enter A"});
    log.clear();
    trigger->GetTransform().SetPosition({0, 0.5f, 10});  // from A onto B in one step
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"trigger exit A", "trigger enter B"}));
    log.clear();
    trigger->GetTransform().SetPosition({0, 0.5f, 40});
    Frames(1);
    trigger->GetTransform().SetPosition({0, 0.5f, 5});  // onto the seam: both at once
    Frames(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"trigger exit B", "trigger enter B", "trigger enter A"}));
    // A trigger just above the road does not touch it; just inside it does.
    log.clear();
    trigger->GetTransform().SetPosition({0, 1.01f, 0});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"trigger exit B", "trigger exit A"}));
    trigger->GetTransform().SetPosition({0, 0.99f, 0});
    Frames(1);
    EXPECT_EQ(log.back(), "trigger enter A");
}

TEST_F(PhysicsTest, DestroyingWhatATriggerTouchesNeverCrashes) {
    auto a = MakeRoadPiece("A", 0.0f, meshes);
    auto b = MakeRoadPiece("B", 10.0f, meshes);
    auto trigger = MakeTrigger("trigger", {0, 0.5f, 5});
    Frames(1);
    ASSERT_EQ(log.size(), 2u);
    log.clear();

    // A destroyed collider leaves without an exit event.
    Destroy(a);
    Frames(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(
        physics.GetActiveWorld().GetTriggerContacts(*trigger->GetComponent<Collider>()).size(), 1u);

    // A destroyed mesh takes the live collider's shape away: that is an exit.
    Destroy(b->GetComponent<MeshCollider>()->shared_mesh);
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"trigger exit B"});

    // A destroyed body leaves its collider behind as a static one.
    auto body = MakeBody("body", {0, 0.5f, 20});
    body->use_gravity = false;
    body->GetGameObject().AddComponent<BoxCollider>();
    trigger->GetTransform().SetPosition({0, 0.5f, 20});
    Frames(1);
    EXPECT_EQ(log.back(), "trigger enter body");
    Destroy(body);
    Frames(2);
    EXPECT_EQ(log.back(), "trigger enter body");

    // Destroying the trigger itself while it touches something.
    Destroy(trigger);
    Frames(2);
    EXPECT_EQ(log.back(), "trigger enter body");
    EXPECT_EQ(physics.GetActiveWorld().GetColliderCount(), 2u);  // B and the body's box
}

TEST_F(PhysicsTest, TemplatesTakeNoPartTheirClonesDoAndDisablingIsAnExit) {
    auto piece = GameObject::CreateTemplate("pfb_piece");
    piece->AddComponent<BoxCollider>()->size = physics_scene::kPieceSize;
    MakeTrigger("trigger", {0, 0.5f, 0});
    Frames(2);
    EXPECT_TRUE(log.empty());
    auto clone = GameObject::Instantiate(piece);
    clone->SetName("clone");
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"trigger enter clone"});
    clone->GetComponent<BoxCollider>()->SetEnabled(false);
    Frames(1);
    clone->GetComponent<BoxCollider>()->SetEnabled(true);
    Frames(1);
    clone->SetActive(false);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"trigger enter clone", "trigger exit clone",
                                             "trigger enter clone", "trigger exit clone"}));
}

}  // namespace
