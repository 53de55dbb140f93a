// The shared set-up of the physics tests: an engine with physics whose hooks
// rethrow, bodies and logging triggers made on request, meshes destroyed at the end.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/mesh.h"
#include "platform/scene/mesh_collider.h"
#include "platform/scene/transform.h"
#include "tests/platform/physics/road_scene.h"

namespace physics_test {

using namespace platform;
using physics_scene::MakeBoxMesh;
using physics_scene::MakeRoadPiece;

inline constexpr float kStep = 0.02f;

// Writes "<own object> enter|exit <other object>" for every trigger call it gets.
class TriggerLog final : public CloneableComponent<TriggerLog> {
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }

private:
    void Write(const char* what, Collider& other) {
        log->push_back(GetGameObject().GetName() + " " + what + " " +
                       other.GetGameObject().GetName());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { engine.SetHookErrorPolicy(HookErrorPolicy::RETHROW); }
    ~PhysicsTest() override {
        for (const Handle<Mesh>& mesh : meshes)
            Destroy(mesh);
    }

    void Frames(int count) { engine.RunFrames(count, kStep); }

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
        object->AddComponent<BoxCollider>()->is_trigger = true;
        object->AddComponent<TriggerLog>()->log = &log;
        return object;
    }

    Engine engine;
    Physics physics{engine};
    std::vector<Handle<Mesh>> meshes;
    std::vector<std::string> log;
};

}  // namespace physics_test
