// One fixed physics step of a game-like scene: a road of box-shaped mesh pieces
// (24 vertices, 12 triangles each) laid end to end, a car body driven along the
// road with a trigger box that touches it, and a rising ball.
//
//   physics_60_vs_1_pieces  the step with 60 road pieces against the same step
//                           with one piece (the car is on the first piece)
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ratio_report.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/mesh.h"
#include "platform/scene/transform.h"
#include "tests/platform/physics/road_scene.h"

namespace {

using namespace platform;

void BM_FixedStep(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    Engine engine;
    Physics physics(engine);
    std::vector<Handle<Mesh>> meshes;
    for (int i = 0; i < pieces; ++i) {
        physics_scene::MakeRoadPiece("piece", 10.0f * static_cast<float>(i), meshes);
    }
    auto car_object = GameObject::Create("car");
    car_object->GetTransform().SetPosition({0, 1.0f, -3.0f});
    car_object->AddComponent<BoxCollider>()->size = {2, 1, 4};
    auto car = car_object->AddComponent<Rigidbody>();
    car->freeze_rotation = {true, true, true};
    auto trigger = GameObject::Create("car trigger");
    trigger->AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 3.8f};
    trigger->GetComponent<BoxCollider>()->is_trigger = true;
    trigger->GetTransform().SetParent(car_object->GetTransformHandle(), false);
    trigger->GetTransform().SetLocalPosition({0, -0.5f, 0});
    auto ball_object = GameObject::Create("score ball");
    ball_object->GetTransform().SetPosition({20, 1, 0});
    ball_object->AddComponent<SphereCollider>();
    auto ball = ball_object->AddComponent<Rigidbody>();
    ball->use_gravity = false;
    ball->SetVelocity({0, 1, 0});

    auto drive = [&] {
        // Like the car component: the whole velocity is replaced every step. The
        // car is kept on the first piece so that both scenes do the same work.
        if (car_object->GetTransform().GetPosition().z > 3.0f) {
            car_object->GetTransform().SetPosition({0, 1.0f, -3.0f});
        }
        car->SetVelocity({0, 0, 2});
        physics.PhysicsStep(engine, 0.02f);
    };
    for (int i = 0; i < 100; ++i)
        drive();
    if (physics.GetActiveWorld().GetTriggerContacts(*trigger->GetComponent<BoxCollider>()).size() !=
        1) {
        state.SkipWithError("the car's trigger does not touch the road");
    }
    for (auto _ : state)
        drive();
    for (const Handle<Mesh>& mesh : meshes)
        Destroy(mesh);
}
BENCHMARK(BM_FixedStep)->Arg(1)->Arg(60)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{.name = "physics_60_vs_1_pieces",
                                  .numerator = {"BM_FixedStep/60"},
                                  .denominator = {"BM_FixedStep/1"},
                                  .limit = 2.0}});
}
