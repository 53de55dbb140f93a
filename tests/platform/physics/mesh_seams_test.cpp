// Welded seams between static mesh colliders: a body slides over them, also
// while pieces are added and moved, and from a box pad onto the road.
#include <gtest/gtest.h>

#include "tests/platform/physics/physics_fixture.h"

namespace {

using namespace physics_test;

TEST_F(PhysicsTest, CarSlidesOverWeldedSeamsAndStopsAtAWall) {
    // Near the origin, and far down the road where world coordinates round coarser.
    for (Vector3 origin : {Vector3(0, 0, 0), Vector3(3000, 40, 12000)}) {
        SCOPED_TRACE(origin.z);
        std::vector<Handle<GameObject>> made;
        for (int i = 0; i < 10; ++i) {
            made.push_back(MakeRoadPiece("piece", 10.0f * static_cast<float>(i), meshes));
            made.back()->GetTransform().Translate(origin, Space::WORLD);
        }
        // Taller than the road: its back face covers the last piece's front face, not
        // the other way round, so it stays a wall.
        made.push_back(GameObject::Create("wall"));
        made.back()->GetTransform().SetPosition(origin + Vector3(0, 0, 100));
        meshes.push_back(MakeBoxMesh({8, 3, 10}));
        made.back()->AddComponent<MeshCollider>()->shared_mesh = meshes.back();
        auto car = MakeBody("car", origin + Vector3(0, 1.0f, -3.0f));
        car->GetGameObject().AddComponent<BoxCollider>()->size = {2, 1, 4};
        car->freeze_rotation = {true, true, true};
        made.push_back(car->GetGameObjectHandle());
        float low = 1e9f, high = -1e9f;
        for (int frame = 0; frame < 200; ++frame) {
            car->SetVelocity(car->GetTransform().GetForward() * 30.0f);
            Frames(1);
            const float y = car->GetTransform().GetPosition().y - origin.y;
            if (frame > 5)
                low = std::min(low, y), high = std::max(high, y);
        }
        EXPECT_NEAR(low, 1.0f, 0.01f);
        EXPECT_NEAR(high, 1.0f, 0.01f);
        // Its front stops at the wall.
        EXPECT_NEAR(car->GetTransform().GetPosition().z - origin.z, 93.0f, 0.7f);
        for (const auto& object : made)
            Destroy(object);
        Frames(1);
    }
}

TEST_F(PhysicsTest, SeamsStaySmoothForPiecesAddedAndMovedInWhileTheCarDrives) {
    // As the game lays its road: a piece at a time beside a road already checked.
    for (int i = 0; i < 3; ++i)
        MakeRoadPiece("piece", 10.0f * static_cast<float>(i), meshes);
    auto car = MakeBody("car", {0, 1.0f, -3.0f});
    car->GetGameObject().AddComponent<BoxCollider>()->size = {2, 1, 4};
    car->freeze_rotation = {true, true, true};
    // Made aside, moved into its place later.
    Handle<GameObject> moved = MakeRoadPiece("moved", 10.0f * 4, meshes);
    moved->GetTransform().Translate({50, 0, 0}, Space::WORLD);
    float low = 1e9f, high = -1e9f;
    for (int frame = 0; frame < 90; ++frame) {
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
    EXPECT_GT(car->GetTransform().GetPosition().z, 50.0f);  // over every seam
    EXPECT_NEAR(low, 1.0f, 0.01f);
    EXPECT_NEAR(high, 1.0f, 0.01f);
}

TEST_F(PhysicsTest, CarDrivesFromABoxPadOntoTheRoad) {
    for (int i = 0; i < 5; ++i)
        MakeRoadPiece("piece", 10.0f * static_cast<float>(i), meshes);
    auto pad = GameObject::Create("pad");
    pad->GetTransform().SetPosition({0, 0, -25});
    pad->AddComponent<BoxCollider>()->size = {8, 1, 40};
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
    EXPECT_GT(car->GetTransform().GetPosition().z, 20.0f);
}

}  // namespace
