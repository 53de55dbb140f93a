// The free look: in pause a drag orbits the camera around the car and the wheel
// zooms; resuming gives the view back to the chase camera in that frame.
#include "game/mouse_look.h"

#include <gtest/gtest.h>

#include "framework/engine_linker/vp_engine_linker.h"
#include "game/camera_control.h"
#include "game/pausee.h"
#include "platform/math/vector3.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/input.h"
#include "tests/game/game_test_support.h"

namespace {

using platform::GameObject;
using platform::Handle;
using platform::Vector3;

// Puts a chase camera and a mouse look on one camera object, both aimed at the same car, and
// checks which of the two places the view. The tests push mouse input into the engine, run frames
// so that it takes effect, then compare the camera's position with the car and with the earlier
// chase view. The pause flag is shared by the whole process, so the destructor clears it for the
// next test.
class MouseLookTest : public ::testing::Test {
protected:
    MouseLookTest() {
        car->GetTransform().SetPosition({0.0f, 2.0f, 100.0f});
        camera->AddComponent<platform::gfx::Camera>();
        chase = camera->AddComponent<game::ChaseCamera>();
        chase->target = car->GetTransformHandle();
        look = camera->AddComponent<game::MouseLook>();
        look->target = car->GetTransformHandle();
        // Each test takes the camera's place after these 30 frames as the chase view to return to,
        // so the camera needs time to settle here.
        Frames(30);
    }
    ~MouseLookTest() override { game::pausee::GameIsPaused = false; }

    void Frames(int count) { world.engine.RunFrames(count, 1.0f / 60.0f); }
    Vector3 Camera() const { return camera->GetTransform().GetPosition(); }
    // The point 1.2 above the car's origin, here (0, 3.2, 100); orbit distance and view direction
    // are both measured from it.
    Vector3 Pivot() const { return car->GetTransform().GetPosition() + Vector3::Up() * 1.2f; }
    // The press gets a frame of its own at the start point, so the drag is counted from there. The
    // button is up again on return, so this can't check what happens while it is held.
    void Drag(platform::MouseButton button, platform::Vector2 from, platform::Vector2 to) {
        platform::Input& input = world.engine.GetInput();
        input.PushMousePosition(from);
        input.PushMouseButton(button, true);
        Frames(1);
        for (int step = 1; step <= 10; ++step) {
            // Runs from 0.1 to 1, so 400 to 700 moves 30 points a frame and ends exactly on the
            // target.
            const float t = static_cast<float>(step) / 10.0f;
            input.PushMousePosition({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            Frames(1);
        }
        input.PushMouseButton(button, false);
        Frames(1);
    }

    // Declared first because members are built in this order and the handles below create their
    // objects at once.
    game_test::EngineWithPhysics world;
    Handle<GameObject> car = GameObject::Create("Car");
    Handle<GameObject> camera = GameObject::Create("Camera");
    Handle<game::ChaseCamera> chase;
    Handle<game::MouseLook> look;
};

TEST_F(MouseLookTest, InPauseADragOrbitsTheWheelZoomsAndResumeGivesTheChaseViewBack) {
    const Vector3 chase_place = Camera();
    game::pausee::GameIsPaused = true;
    Frames(1);
    EXPECT_TRUE(look->IsLooking());
    EXPECT_LT(Vector3::Distance(Camera(), chase_place), 1e-3f) << "taking over does not jump";
    const float distance = Vector3::Distance(Camera(), Pivot());

    // 300 points to the right: 90 degrees round the car, at the same distance.
    const float yaw_before = look->Yaw();
    // This fixes the rate at 0.3 degrees a point; the 100 points upwards further down give 30
    // degrees by the same rate.
    Drag(platform::MouseButton::LEFT, {400.0f, 300.0f}, {700.0f, 300.0f});
    EXPECT_NEAR(look->Yaw() - yaw_before, 90.0f, 0.5f);
    EXPECT_NEAR(Vector3::Distance(Camera(), Pivot()), distance, 1e-2f);
    const Vector3 towards_car = (Pivot() - Camera()).Normalized();
    EXPECT_GT(Vector3::Dot(camera->GetTransform().GetForward(), towards_car), 0.999f)
        << "still looking at the car";
    // Up 100 points: higher above the road, held below the top.
    const float pitch_before = look->Pitch();
    Drag(platform::MouseButton::LEFT, {400.0f, 300.0f}, {400.0f, 400.0f});
    EXPECT_NEAR(look->Pitch() - pitch_before, 30.0f, 0.5f);
    // At that rate 2000 points would be 600 degrees, so the pitch must stop at its limit.
    Drag(platform::MouseButton::LEFT, {400.0f, 0.0f}, {400.0f, 2000.0f});
    EXPECT_FLOAT_EQ(look->Pitch(), look->max_pitch);

    // Two notches in: 0.88² of the distance; far out: held at the limit.
    world.engine.GetInput().PushMouseWheel(2.0f);
    Frames(1);
    // Drags change only the angles, so the distance from before them still holds: 10 would become
    // 7.744.
    EXPECT_NEAR(Vector3::Distance(Camera(), Pivot()), distance * 0.88f * 0.88f, 1e-2f);
    world.engine.GetInput().PushMouseWheel(-100.0f);
    Frames(1);
    EXPECT_NEAR(Vector3::Distance(Camera(), Pivot()), look->max_distance, 1e-2f);

    game::pausee::GameIsPaused = false;
    // A single frame is run, so a view that eased back over several would fail below.
    Frames(1);
    EXPECT_FALSE(look->IsLooking());
    EXPECT_LT(Vector3::Distance(Camera(), chase_place), 0.05f) << "back behind the car";
}

TEST_F(MouseLookTest, TheNodeViewLooksWithTheRightButtonOnly) {
    // The component alone brings in the right-button look; the game is not paused in this test.
    GameObject::Create("EngineLinker")->AddComponent<vexaPLY::vPEngineLinker>();
    const Vector3 chase_place = Camera();
    Drag(platform::MouseButton::LEFT, {400.0f, 300.0f}, {700.0f, 300.0f});
    EXPECT_LT(Vector3::Distance(Camera(), chase_place), 0.05f) << "a left drag while driving";

    platform::Input& input = world.engine.GetInput();
    input.PushMousePosition({400.0f, 300.0f});
    // Pressed by hand instead of through Drag, because the look is checked while the button is
    // still down.
    input.PushMouseButton(platform::MouseButton::RIGHT, true);
    Frames(1);
    input.PushMousePosition({500.0f, 300.0f});
    Frames(1);
    EXPECT_TRUE(look->IsLooking());
    EXPECT_GT(Vector3::Distance(Camera(), chase_place), 1.0f);
    input.PushMouseButton(platform::MouseButton::RIGHT, false);
    Frames(1);
    EXPECT_FALSE(look->IsLooking());
    EXPECT_LT(Vector3::Distance(Camera(), chase_place), 0.05f);
}

}  // namespace
