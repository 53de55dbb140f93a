// How the car looks and how the drive feels: the chase camera's spring, a tap of
// a key, the keys' ramp, the view and the visible body held level enough on a
// long road, the lamps at night, the score ball in view, and the meshes built in
// code facing outward.
#include "game/car_look.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "game/camera_control.h"
#include "game/car_lights.h"
#include "game/car_model.h"
#include "game/car_steering.h"
#include "game/day_cycle.h"
#include "game/low_poly_meshes.h"
#include "game/score_ball_view.h"
#include "platform/input/scripted_input.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/scene/engine.h"
#include "platform/scene/mesh.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/time.h"
#include "tests/game/game_run.h"
#include "tests/game/game_test_support.h"

namespace {

using platform::GameObject;
using platform::Handle;
using platform::Vector3;

constexpr float kDegrees = 57.2957795f;

float YawDegrees(Vector3 forward) {
    return std::atan2(forward.x, forward.z) * kDegrees;
}
/// Degrees above (positive) or below the horizon that `transform` looks.
float PitchDegrees(const platform::Transform& transform) {
    return std::asin(std::clamp(transform.GetForward().y, -1.0f, 1.0f)) * kDegrees;
}
/// Degrees the horizon leans in `transform`'s view: how far its right runs out of
/// the horizontal.
float RollDegrees(const platform::Transform& transform) {
    return std::asin(std::clamp(Vector3::Dot(transform.GetRight(), Vector3::Up()), -1.0f, 1.0f)) *
           kDegrees;
}

const struct {
    const char* name;
    float step;
} kFrameRates[] = {{"30 Hz", 1.0f / 30.0f}, {"60 Hz", 1.0f / 60.0f}, {"144 Hz", 1.0f / 144.0f}};

// A step of the target, from rest: the value comes to within 1 % of the step
// in 6.64 / frequency seconds (1.11 s at 6) and never passes it.
TEST(CriticalSpringTest, AStepSettlesWithoutOvershootAtAnyFrameRate) {
    constexpr float kFrequency = 6.0f;
    constexpr float kSettle = 1.15f;
    for (const auto& rate : kFrameRates) {
        SCOPED_TRACE(rate.name);
        game::CriticalSpring<float> spring;
        float highest = 0.0f;
        float settled_at = -1.0f;
        for (float t = rate.step; t < 3.0f; t += rate.step) {
            spring.Step(1.0f, kFrequency, rate.step);
            highest = std::max(highest, spring.value);
            if (settled_at < 0.0f && std::fabs(spring.value - 1.0f) < 0.01f)
                settled_at = t;
        }
        EXPECT_LE(highest, 1.0f);
        EXPECT_GT(settled_at, 0.0f);
        EXPECT_LE(settled_at, kSettle);
        EXPECT_NEAR(spring.value, 1.0f, 1e-4f);
    }
    // The same motion at every rate: a second in, the three agree closely.
    float at_one_second[3];
    for (int i = 0; i < 3; ++i) {
        game::CriticalSpring<Vector3> spring;
        const int frames = static_cast<int>(std::lround(1.0f / kFrameRates[i].step));
        for (int frame = 0; frame < frames; ++frame)
            spring.Step({0.0f, 0.0f, 10.0f}, kFrequency, kFrameRates[i].step);
        at_one_second[i] = spring.value.z;
    }
    EXPECT_NEAR(at_one_second[0], at_one_second[2], 1e-3f);
    EXPECT_NEAR(at_one_second[1], at_one_second[2], 1e-3f);
}

// A car standing still with its steering and a chase camera behind it.
class SteeredCar : public ::testing::Test {
protected:
    SteeredCar() {
        world.engine.AddFrameHooks(&input);
        steering = car->AddComponent<game::CarSteering>();
        camera->AddComponent<platform::gfx::Camera>();
        chase = camera->AddComponent<game::ChaseCamera>();
        chase->target = car->GetTransformHandle();
    }
    ~SteeredCar() override { world.engine.RemoveFrameHooks(&input); }

    game_test::EngineWithPhysics world;
    platform::ScriptedInput input;
    Handle<GameObject> car = GameObject::Create("Car");
    Handle<GameObject> camera = GameObject::Create("Camera");
    Handle<game::CarSteering> steering;
    Handle<game::ChaseCamera> chase;
};

// A tenth of a second on D turns the car by under 5 degrees (the keys' ramp), and
// the camera follows it there smoothly: barely at all during the tap, never
// past the car, and never by more than half a degree in one frame.
TEST_F(SteeredCar, ATapOfAKeyDoesNotSwingTheCamera) {
    for (const auto& rate : kFrameRates) {
        SCOPED_TRACE(rate.name);
        world.engine.RunFrames(3, rate.step);
        const float car_before = YawDegrees(car->GetTransform().GetForward());
        const float camera_before = YawDegrees(camera->GetTransform().GetForward());
        const std::uint64_t now = world.engine.GetTime().GetFrameCount();
        const auto tap_frames = static_cast<std::uint64_t>(std::lround(0.1f / rate.step));
        input.HoldDuring(now + 1, now + tap_frames, platform::Key::D);
        float widest = 0.0f;
        float largest_step = 0.0f;
        float last = camera_before;
        float during_tap = 0.0f;
        const int frames = static_cast<int>(2.0f / rate.step);
        for (int frame = 0; frame < frames; ++frame) {
            world.engine.RunFrame(rate.step);
            const float turned = YawDegrees(camera->GetTransform().GetForward());
            widest = std::max(widest, std::fabs(turned - camera_before));
            largest_step = std::max(largest_step, std::fabs(turned - last));
            last = turned;
            if (static_cast<std::uint64_t>(frame) < tap_frames)
                during_tap = std::fabs(turned - camera_before);
        }
        const float car_turn = std::fabs(YawDegrees(car->GetTransform().GetForward()) - car_before);
        EXPECT_GT(car_turn, 1.0f);
        EXPECT_LT(car_turn, 5.0f);
        EXPECT_LT(during_tap, 1.0f);
        EXPECT_LE(widest, car_turn + 0.01f);
        EXPECT_LT(largest_step, 0.5f);
        EXPECT_NEAR(last - camera_before, car_turn, 0.1f);  // and it comes to rest behind it
    }
}

// Keys take 0.15 s to steer fully and as long to let go; touches steer at once.
TEST_F(SteeredCar, KeysRampInAndOutAndTouchesSteerAtOnce) {
    constexpr float kStep = 1.0f / 60.0f;
    world.engine.RunFrame(kStep);
    const std::uint64_t now = world.engine.GetTime().GetFrameCount();
    input.HoldDuring(now + 1, now + 30, platform::Key::D);
    const struct {
        int frames;  // after the key went down
        float steering;
    } kRamp[] = {{3, 0.333f}, {6, 0.667f}, {9, 1.0f}, {30, 1.0f}, {33, 0.667f}, {39, 0.0f}};
    int run = 0;
    for (const auto& point : kRamp) {
        world.engine.RunFrames(point.frames - run, kStep);
        run = point.frames;
        EXPECT_NEAR(steering->GetSteering(), point.steering, 0.01f) << point.frames << " frames";
    }
    world.engine.GetInput().PushTouch(1, {1200.0f, 300.0f}, platform::TouchPhase::BEGAN);
    world.engine.RunFrame(kStep);
    EXPECT_FLOAT_EQ(steering->GetSteering(), 1.0f);
    world.engine.GetInput().PushTouch(1, {1200.0f, 300.0f}, platform::TouchPhase::ENDED);
    world.engine.RunFrames(2, kStep);
    EXPECT_FLOAT_EQ(steering->GetSteering(), 0.0f);
}

// The field of view widens with speed and returns when the car slows.
TEST_F(SteeredCar, TheViewWidensWithSpeed) {
    constexpr float kStep = 1.0f / 60.0f;
    const auto drive = [&](float speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            car->GetTransform().Translate({0.0f, 0.0f, speed * kStep});
            world.engine.RunFrame(kStep);
        }
        return camera->GetComponent<platform::gfx::Camera>()->field_of_view;
    };
    const float slow = drive(30.0f, 180);
    const float fast = drive(110.0f, 180);
    EXPECT_NEAR(slow, chase->field_of_view, 0.2f);
    EXPECT_GT(fast, slow + 10.0f);
    EXPECT_LE(fast, chase->field_of_view + chase->max_widening + 1e-3f);
    EXPECT_NEAR(drive(30.0f, 240), slow, 0.3f);
}

// A long run on a road whose slopes and banks add up: the camera keeps the
// horizon in view and level enough, and the visible car keeps within its
// limits, whatever angle the road has reached. Nothing is drawn.
TEST(LongRunTest, TheViewAndTheCarStayWithinTheirLimitsFor200Seconds) {
    game_test::GameRun run(20240601);
    platform::Engine& engine = run.Engine();
    const Handle<game::ChaseCamera> chase = engine.FindComponents<game::ChaseCamera>().front();
    const Handle<game::CarLook> look = engine.FindComponents<game::CarLook>().front();
    const GameObject* camera = &chase->GetGameObject();
    float view_pitch[2] = {0.0f, 0.0f};  // lowest, highest
    float view_roll = 0.0f;
    float body_pitch = 0.0f;
    float body_roll = 0.0f;
    float road_roll = 0.0f;
    run.PlayUntil(200.0, 1.0f / 30.0f, [&] {
        const float pitch = PitchDegrees(camera->GetTransform());
        view_pitch[0] = std::min(view_pitch[0], pitch);
        view_pitch[1] = std::max(view_pitch[1], pitch);
        view_roll = std::max(view_roll, std::fabs(RollDegrees(camera->GetTransform())));
        const platform::Transform& body = look->GetTransform();
        body_pitch = std::max(body_pitch, std::fabs(PitchDegrees(body)));
        body_roll = std::max(body_roll, std::fabs(RollDegrees(body)));
        road_roll =
            std::max(road_roll, std::fabs(RollDegrees(*look->GetTransform().GetParentPointer())));
    });
    EXPECT_FALSE(run.Crashed());
    EXPECT_GE(run.GameSeconds(), 199.9);
    EXPECT_GE(view_pitch[0], -26.0f);
    EXPECT_LE(view_pitch[1], 8.0f);
    EXPECT_LE(view_roll, chase->max_roll + 0.01f);
    EXPECT_LE(body_pitch, look->max_pitch + 0.01f);
    EXPECT_LE(body_roll, look->max_roll + 0.01f);
    EXPECT_GT(road_roll, chase->max_roll * 3.0f);  // the road leaned far more than the view
}

// Every triangle of the meshes built in code faces away from the shape's middle
// (culled back faces would leave holes), and bad sizes are refused by name.
TEST(LowPolyMeshTest, TrianglesFaceOutwardAndBadSizesAreRefused) {
    const platform::Vector2 wedge[] = {{-2.0f, 0.0f}, {2.0f, 0.0f}, {1.5f, 1.0f}, {-1.0f, 1.2f}};
    const struct {
        const char* name;
        Handle<platform::Mesh> mesh;
        Vector3 middle;
    } kMeshes[] = {
        {"prism", game::CreatePrismMesh(wedge, 0.9f, "prism"), {0.0f, 0.55f, -0.1f}},
        {"cylinder", game::CreateCylinderMesh(0.4f, 0.15f, 10, "wheel"), {}},
        {"sphere", game::CreateSphereMesh(1.4f, 8, 14, "ball"), {}},
        {"disc", game::CreateDiscMesh(1.0f, 2.0f, 12, "shadow"), {0.0f, -1.0f, 0.0f}},
        {"car body", game::CreateCarBodyMesh(), {0.0f, -0.15f, 0.0f}},
        {"sport body", game::CreateCarBodyMesh(game::CarBodyShape::SPORT), {0.0f, -0.2f, 0.0f}},
    };
    for (const auto& c : kMeshes) {
        const auto& vertices = c.mesh->GetVertices();
        const auto& triangles = c.mesh->GetTriangles();
        ASSERT_FALSE(triangles.empty()) << c.name;
        EXPECT_EQ(c.mesh->GetNormals().size(), vertices.size()) << c.name;
        for (std::size_t i = 0; i < triangles.size(); i += 3) {
            const Vector3 a = vertices[static_cast<std::size_t>(triangles[i])];
            const Vector3 b = vertices[static_cast<std::size_t>(triangles[i + 1])];
            const Vector3 c3 = vertices[static_cast<std::size_t>(triangles[i + 2])];
            const Vector3 face = Vector3::Cross(b - a, c3 - a);
            const Vector3 centre = (a + b + c3) * (1.0f / 3.0f);
            EXPECT_GT(Vector3::Dot(face, centre - c.middle), 0.0f)
                << c.name << " triangle " << i / 3;
        }
        platform::Destroy(c.mesh);
    }
    const platform::Vector2 line[] = {{0.0f, 0.0f}, {1.0f, 0.0f}};
    EXPECT_THROW(game::CreatePrismMesh(line, 1.0f, "flat"), std::invalid_argument);
    EXPECT_THROW(game::CreatePrismMesh(wedge, 0.0f, "thin"), std::invalid_argument);
    EXPECT_THROW(game::CreateCylinderMesh(0.4f, 0.1f, 2, "flat"), std::invalid_argument);
    EXPECT_THROW(game::CreateSphereMesh(-1.0f, 8, 8, "inside out"), std::invalid_argument);
    EXPECT_THROW(game::CreateDiscMesh(1.0f, NAN, 8, "nan"), std::invalid_argument);
}

// The lamps shine unlit from the distance where night falls, and go back to lit
// glass by day.
TEST(CarLightsTest, TheLampsComeOnAtNightAndOffByDay) {
    game_test::EngineWithPhysics world;
    world.engine.GetSceneManager().RegisterScene("Lamps", [](platform::Scene& scene) {
        game::BuildCarModel(scene, GameObject::Create("Car"), {0.9f, 0.3f, 0.2f, 1.0f}, 0.8f);
    });
    world.engine.GetSceneManager().LoadSceneNow("Lamps");
    const Handle<game::CarLights> lights = world.engine.FindComponents<game::CarLights>().front();
    lights->environment =
        GameObject::Create("Environment")->AddComponent<platform::gfx::Environment>();
    const platform::gfx::RoadHeadlights& beam = lights->environment->settings.headlights;
    const auto shader_of = [&] {
        return std::string(lights->head_lights->GetComponent<platform::MeshRenderer>()
                               ->materials.front()
                               .GetShader()
                               .GetName());
    };
    double night = 0.0;
    while (game::DayLightAt(night).night <= 0.9 && night < game::DAY_LENGTH)
        night += 100.0;
    ASSERT_LT(night, game::DAY_LENGTH);
    game::RunOdometer::Reset();
    world.engine.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(lights->AreOn());
    EXPECT_EQ(shader_of(), "Standard");
    game::RunOdometer::Add(night);
    world.engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(lights->AreOn());
    EXPECT_EQ(shader_of(), "Unlit/Color");
    // The beam lights the road from the front of the car, along its way.
    EXPECT_EQ(beam.strength, lights->beam_strength);
    EXPECT_GT(beam.position.z, 1.5f);
    EXPECT_LT(std::abs(beam.position.x), 0.01f);
    EXPECT_GT(beam.direction.z, 0.99f);
    game::RunOdometer::Reset();
    world.engine.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(lights->AreOn());
    EXPECT_EQ(beam.strength, 0.0f);
}

// The ball the player sees rides ahead of the car and higher the higher the
// score, ever more slowly; the score ball's own body is left where it is.
TEST(ScoreBallViewTest, TheShownBallRisesWithTheScoreAheadOfTheCar) {
    game_test::EngineWithPhysics world;
    Handle<GameObject> car = GameObject::Create("Car");
    Handle<GameObject> ball = GameObject::Create("ScoreBall");
    Handle<GameObject> shown = GameObject::Create("Shown");
    const Handle<game::ScoreBallView> view = shown->AddComponent<game::ScoreBallView>();
    view->car = car->GetTransformHandle();
    view->scoreball = ball->GetTransformHandle();
    car->GetTransform().SetPosition({100.0f, 20.0f, 50.0f});
    car->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // heading +x
    float last_height = -1.0f;
    float last_gain = 1e9f;
    for (const float score : {0.0f, 40.0f, 80.0f, 120.0f, 160.0f}) {
        ball->GetTransform().SetPosition({-40.0f, score, 0.0f});
        world.engine.RunFrame(1.0f / 60.0f);
        const Vector3 at = shown->GetTransform().GetPosition();
        EXPECT_NEAR(at.x, 100.0f + view->ahead, 1e-3f) << score;
        EXPECT_NEAR(at.z, 50.0f + view->to_left, 1e-3f) << score;  // left of a car heading +x
        const float height = at.y - 20.0f;
        EXPECT_GT(height, last_height) << score;
        EXPECT_LT(height, view->base_height + view->rise + 1e-3f);
        if (last_height >= 0.0f) {
            EXPECT_LT(height - last_height, last_gain) << score;
            last_gain = height - last_height;
        }
        last_height = height;
        EXPECT_EQ(ball->GetTransform().GetPosition().y, score);
    }
}

}  // namespace
