// The car: its speed and display, the crash, the trigger volume across road
// joins, the score ball's push and the camera's keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/camera_control.h"
#include "game/car_steering.h"
#include "game/changebody.h"
#include "game/ima_dumb_car.h"
#include "game/scoreball.h"
#include "game/trigger_driver.h"
#include "platform/audio/audio_source.h"
#include "platform/base/log.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/mesh.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/time.h"
#include "platform/ui/ui_text.h"
#include "tests/game/game_test_support.h"

namespace {

using platform::GameObject;
using platform::Handle;
using platform::Vector3;

// A hand-wired car with the parts its driver needs. The member initialisers already create
// objects, so a test declares its engine before the rig, as both users here do. The ball has no
// rigidbody, so it stays at the height a test gives it.
struct CarRig {
    Handle<GameObject> car = GameObject::Create("Car");
    Handle<GameObject> ball = GameObject::Create("ScoreBall");
    Handle<GameObject> crash_screen = GameObject::Create("CrashScreen");
    Handle<platform::gfx::UiText> speed_text =
        GameObject::Create("Speed")->AddComponent<platform::gfx::UiText>();
    Handle<platform::gfx::AudioSource> song =
        GameObject::Create("Music")->AddComponent<platform::gfx::AudioSource>();
    Handle<game::IMADumbCar> driver;

    CarRig() {
        // Without gravity the vertical velocity stays near zero, which the speed test checks.
        Handle<platform::Rigidbody> body = car->AddComponent<platform::Rigidbody>();
        body->use_gravity = false;
        // A yaw of 90 degrees turns the nose from +z to +x, so the forward speed can be read
        // straight from velocity.x.
        car->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        // 8000 samples at 8000 a second on one channel make one second of sound. Looping keeps it
        // going, so silence in a test means that something stopped it.
        song->clip = std::make_shared<platform::gfx::AudioClip>(
            platform::gfx::AudioClip{"tone", 8000, 1, std::vector<float>(8000, 0.1f)});
        song->loop = true;
        song->Play();
        // The driver gets its references after it is added but before the first frame runs, so its
        // first update finds them set.
        driver = car->AddComponent<game::IMADumbCar>();
        driver->CrashScreen = crash_screen;
        driver->scoreballl = ball->GetTransformHandle();
        driver->seeddial = speed_text;
        driver->Car = body;
        driver->TheSong = song;
    }
};

// Up to a height of 59 the shown speed is the height plus 30, so 0 gives 30.0 and -5 gives 25.0.
// At 60 it drops to 78.0 instead of reaching 90.0, and the cases at 59 and 60 pin that switch from
// both sides.
TEST(CarTest, SpeedFollowsTheBallHeightAndDrivesAlongTheNose) {
    game_test::EngineWithPhysics world;
    // The flag is static and outlives each test. It must be set before the first frame, because
    // the driver takes a cleared flag for a crash.
    game::triggerDriver::canJump = true;
    // Capture starts before the rig is built, so a message logged while the driver is being added
    // is counted too.
    platform::CapturedLog log;
    CarRig rig;
    const struct {
        float height;
        const char* shown;
    } kCases[] = {{0.0f, "30.0"}, {59.0f, "89.0"}, {60.0f, "78.0"}, {-5.0f, "25.0"}};
    for (const auto& c : kCases) {
        rig.ball->GetTransform().SetPosition({0.0f, c.height, 0.0f});
        world.engine.RunFrame(1.0f / 60.0f);
        EXPECT_EQ(rig.speed_text->GetText(), c.shown) << "height " << c.height;
        const Vector3 velocity = rig.car->GetComponent<platform::Rigidbody>()->GetVelocity();
        // Compared with the driver's own speed, so this checks direction and hand-over to the
        // body, while the text above checks the number.
        EXPECT_NEAR(velocity.x, rig.driver->speed, 1e-3f);
        EXPECT_NEAR(velocity.y, 0.0f, 1e-3f);
    }
    EXPECT_FALSE(rig.crash_screen->IsActiveSelf());
    // Four frames have run by now, so a count of one shows that the message is not repeated on
    // each frame.
    EXPECT_EQ(log.Count(platform::LogLevel::INFO, "VOIDSTART"), 1u);
}

TEST(CarTest, LostContactShowsTheCrashAndStopsTimeAndMusic) {
    game_test::EngineWithPhysics world;
    game::triggerDriver::canJump = true;
    CarRig rig;
    // One frame with contact comes first. It proves that the song plays while the car is on the
    // road, so the silence later is due to the crash.
    world.engine.RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(rig.song->IsPlaying());
    // Clearing the flag by hand stands in for a trigger volume leaving the road, and a single
    // frame must then bring about the whole crash.
    game::triggerDriver::canJump = false;
    world.engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(rig.speed_text->GetText(), "0.0");
    EXPECT_TRUE(rig.crash_screen->IsActiveSelf());
    EXPECT_EQ(platform::Time::Current().GetTimeScale(), 0.0f);
    EXPECT_FALSE(rig.song->IsPlaying());
    EXPECT_TRUE(game::IMADumbCar::IsCrashed());
    // Restored because the static flag would carry the crash over into the next test.
    game::triggerDriver::canJump = true;
}

TEST(CarTest, ScoreBallPushIsOneFixedStepOfForce) {
    game_test::EngineWithPhysics world;
    Handle<GameObject> ball = GameObject::Create("ScoreBall");
    Handle<platform::Rigidbody> body = ball->AddComponent<platform::Rigidbody>();
    body->use_gravity = false;
    body->mass = 2.0f;
    Handle<game::scoreball> push = ball->AddComponent<game::scoreball>();
    push->rb = body;
    push->power = 100.0f;
    // 60 frames of 0.02 s are 1.2 s. A push repeated on each step would end near a speed of 60, so
    // a final speed of 1 shows that it acts once. The expected height of 1.18 is 59 steps of 0.02
    // at that speed.
    world.engine.RunFrames(60, 0.02f);
    EXPECT_NEAR(body->GetVelocity().y, 1.0f, 1e-4f);  // 100 × 0.02 ÷ 2
    EXPECT_NEAR(ball->GetTransform().GetPosition().y, 1.18f, 0.03f);
}

// Road pieces laid end to end and a trigger volume carried across them.
class TriggerJoinTest : public ::testing::Test {
protected:
    // Each piece is 10 long and centred at z = 0 and z = 10, so they cover -5 to 5 and 5 to 15 and
    // meet at z = 5 without a gap. Their tops lie at y = 0.5.
    TriggerJoinTest() {
        game::triggerDriver::canJump = true;
        for (int i = 0; i < 2; ++i) {
            pieces[i] = GameObject::Create("Piece" + std::to_string(i));
            pieces[i]->GetTransform().SetPosition({0.0f, 0.0f, 10.0f * static_cast<float>(i)});
            pieces[i]->AddComponent<platform::BoxCollider>()->size = {8.0f, 1.0f, 10.0f};
        }
        MakeVolume();
    }
    /// A fresh trigger volume with its driver, resting on the first piece.
    void MakeVolume() {
        // Both handles are overwritten and the old object is not destroyed here, so a caller that
        // wants a replacement destroys the old volume first.
        volume = GameObject::Create("TriggerVolume");
        auto box = volume->AddComponent<platform::BoxCollider>();
        box->is_trigger = true;
        // Centred at y = 0.6, the box spans 0.3 to 0.9 and dips 0.2 into the road. It reaches 1.8
        // ahead and behind, so near a join it touches both pieces at once.
        box->size = {1.6f, 0.6f, 3.6f};
        volume->GetTransform().SetPosition({0.0f, 0.6f, 0.0f});
        driver = volume->AddComponent<game::triggerDriver>();
    }
    /// Moves the volume to z in steps of 0.2, one fixed step each; answers whether the
    /// flag stayed set all the way.
    bool DriveTo(float z) {
        // The drive goes on to z even after the flag has dropped, so the volume's final position
        // doesn't depend on the answer. A z already reached runs no frame and answers true.
        bool held = true;
        float at = volume->GetTransform().GetPosition().z;
        while (at < z) {
            at += 0.2f;
            volume->GetTransform().SetPosition({0.0f, 0.6f, at});
            world.engine.RunFrame(0.02f);
            held = held && game::triggerDriver::canJump;
        }
        return held;
    }

    // Declared first, so the engine exists before the constructor creates objects in it and is
    // destroyed after the handles below.
    game_test::EngineWithPhysics world;
    Handle<GameObject> pieces[2];
    Handle<GameObject> volume;
    Handle<game::triggerDriver> driver;
};

TEST_F(TriggerJoinTest, CrossingAJoinKeepsContactAndLeavingTheRoadEndsIt) {
    platform::CapturedLog log;
    // 101 frames of 0.02 s are 2.02 s, more than the 1.67 s of a hundred sixtieths, so exits count
    // from here on.
    world.engine.RunFrames(101, 0.02f);  // past the first hundred frames
    ASSERT_EQ(driver->GetContactCount(), 1u);
    // Between z = 3.2 and 6.8 the volume overlaps both pieces. The second contact begins before
    // the first ends, so the flag never drops, and at 12 only the second piece is left.
    EXPECT_TRUE(DriveTo(12.0f));  // across the join at z = 5
    EXPECT_EQ(driver->GetContactCount(), 1u);
    // By now the volume has entered two pieces and left one, which are the least counts expected
    // of these two messages.
    EXPECT_GE(log.Count(platform::LogLevel::INFO, "wdef"), 2u);
    EXPECT_GE(log.Count(platform::LogLevel::INFO, "wdasfdef"), 1u);
    // The road ends at z = 15 and the volume's rear edge clears it once the centre passes 16.8.
    EXPECT_FALSE(DriveTo(18.0f));  // off the far end
    EXPECT_FALSE(game::triggerDriver::canJump);
    EXPECT_EQ(driver->GetContactCount(), 0u);
}

// Frames of 60 a second, the rate the first hundred frames are counted in.
TEST_F(TriggerJoinTest, ExitsInTheFirstHundredFramesAreOverruled) {
    constexpr float kStep = 1.0f / 60.0f;
    world.engine.RunFrames(5, kStep);
    volume->GetTransform().SetPosition({0.0f, 10.0f, 0.0f});  // lifted off the road
    world.engine.RunFrame(kStep);
    EXPECT_TRUE(game::triggerDriver::canJump);
    // 5 + 1 + 94 frames make exactly one hundred, the last frame in which an exit is overruled.
    world.engine.RunFrames(94, kStep);
    EXPECT_EQ(driver->wwe, 100);
    EXPECT_TRUE(game::triggerDriver::canJump);
    // The volume still hangs in the air, yet its exit is already spent. Running out of grace
    // doesn't clear the flag by itself.
    world.engine.RunFrame(kStep);  // after frame 100 only new events change the flag
    EXPECT_TRUE(game::triggerDriver::canJump);
    // Two frames of a sixtieth hold at least one fixed step of a fiftieth.
    volume->GetTransform().SetPosition({0.0f, 0.6f, 0.0f});
    // Back on the road to make a new contact, so that lifting the volume again gives an exit after
    // the grace.
    world.engine.RunFrames(2, kStep);
    volume->GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
    world.engine.RunFrames(2, kStep);
    EXPECT_FALSE(game::triggerDriver::canJump);
    game::triggerDriver::canJump = true;
}

// The first hundred frames are a hundred sixtieths of a second of play at any
// frame rate, and frames while the game is paused do not count.
TEST_F(TriggerJoinTest, TheGraceLastsTheSamePlayTimeAtAnyFrameRate) {
    constexpr double kGraceSeconds = 100.0 / 60.0;
    platform::Time& time = world.engine.GetTime();
    // Frames until the volume's contact count is `count` (a fixed step may lie some
    // frames ahead); false when a second passes first.
    const auto run_until_contacts = [&](std::size_t count, float step) {
        // The limit is one second of play time, so this needs a running clock. At a time scale of
        // 0 it would loop for as long as the count didn't match.
        for (double until = time.GetTime() + 1.0; time.GetTime() < until;) {
            world.engine.RunFrame(step);
            if (driver->GetContactCount() == count)
                return true;
        }
        return false;
    };
    const auto play_until = [&](double seconds, float step) {
        while (time.GetTime() < seconds)
            world.engine.RunFrame(step);
    };
    // The rates lie on both sides of 60: at 30 a frame is worth two counts, at 144 and 500 less
    // than one. At 500, a fixed step of 0.02 s comes only every tenth frame, hence the waiting
    // helper.
    for (const float step : {1.0f / 30.0f, 1.0f / 144.0f, 1.0f / 500.0f}) {
        SCOPED_TRACE(testing::Message() << 1.0f / step << " frames a second");
        // A fresh volume on the road for each rate.
        platform::Destroy(volume);
        // A new driver starts a new count, whereas the one from the previous rate has already
        // passed 100.
        MakeVolume();
        ASSERT_TRUE(run_until_contacts(1, step));
        // Taken at the first contact, which may come slightly after the driver began to count. The
        // grace can therefore end a little before started + kGraceSeconds, but not noticeably
        // after it.
        const double started = time.GetTime();

        play_until(started + 0.3, step);
        const std::int32_t counted = driver->wwe;
        time.SetTimeScale(0.0f);
        // Three seconds of frames are longer than the whole grace, so a count that ignored the
        // pause would clearly show.
        world.engine.RunFrames(static_cast<int>(3.0f / step), step);
        EXPECT_EQ(driver->wwe, counted);  // paused: nothing counts
        time.SetTimeScale(1.0f);

        // Lifting 0.15 s early leaves about seven fixed steps for the exit to be noticed while the
        // grace still lasts.
        play_until(started + kGraceSeconds - 0.15, step);
        volume->GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
        ASSERT_TRUE(run_until_contacts(0, step));
        EXPECT_TRUE(game::triggerDriver::canJump);  // overruled
        EXPECT_LE(driver->wwe, 100);
        // An exit needs a contact to end, so the volume goes back on the road before the second
        // lift.
        volume->GetTransform().SetPosition({0.0f, 0.6f, 0.0f});
        ASSERT_TRUE(run_until_contacts(1, step));

        play_until(started + kGraceSeconds + 0.01, step);
        EXPECT_GT(driver->wwe, 100);
        volume->GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
        ASSERT_TRUE(run_until_contacts(0, step));
        EXPECT_FALSE(game::triggerDriver::canJump);  // the run would end here
        game::triggerDriver::canJump = true;
    }
}

TEST_F(TriggerJoinTest, APieceThatEndsUnderTheVolumeCountsAsLeft) {
    world.engine.RunFrames(101, 0.02f);
    // The volume touches only this piece, since the other starts at z = 5. Nothing moves away
    // here, so the driver has to notice that the piece itself is gone.
    platform::Destroy(pieces[0]);
    world.engine.RunFrames(2, 0.02f);
    EXPECT_FALSE(game::triggerDriver::canJump);
    game::triggerDriver::canJump = true;
}

TEST(CameraControlTest, HeldKeysEaseInAndOutOnUnscaledTime) {
    game_test::EngineWithPhysics world;
    platform::ScriptedInput input;
    world.engine.AddFrameHooks(&input);
    Handle<GameObject> car = GameObject::Create("Car");
    Handle<GameObject> camera = GameObject::Create("Camera");
    camera->GetTransform().SetParent(car->GetTransformHandle(), false);
    camera->GetTransform().SetLocalPosition({0.0f, 2.0f, -10.0f});
    Handle<game::CameraControl> control = camera->AddComponent<game::CameraControl>();
    // With scaled time stopped, a camera that moves can only be running on unscaled time.
    world.engine.GetTime().SetTimeScale(0.0f);
    input.HoldDuring(1, 10, platform::Key::W);
    // S is held together with W to show that forward wins: after one second forward_smooth is 0.6
    // and backward_smooth is still 0.
    input.HoldDuring(1, 10, platform::Key::S);
    world.engine.RunFrames(10, 0.1f);
    EXPECT_NEAR(control->forward_smooth, 0.6f, 1e-5f);
    EXPECT_EQ(control->backward_smooth, 0.0f);
    EXPECT_GT(camera->GetTransform().GetLocalPosition().z, -10.0f);  // moved while paused
    // Turned toward its parent.
    const Vector3 to_car =
        (car->GetTransform().GetPosition() - camera->GetTransform().GetPosition()).Normalized();
    EXPECT_NEAR(Vector3::Dot(camera->GetTransform().GetForward(), to_car), 1.0f, 1e-4f);
    // The keys are up from frame 11. The exact comparison with 0 requires the easing to reach
    // zero, not merely come close to it.
    world.engine.RunFrames(10, 0.1f);
    EXPECT_EQ(control->forward_smooth, 0.0f);
    // The scripted input is destroyed before the engine, being declared after it, so the engine
    // must let go of its pointer first.
    world.engine.RemoveFrameHooks(&input);
}

}  // namespace

namespace {

TEST(CarSteeringTest, KeysTouchesAndTheStickSteer) {
    game_test::EngineWithPhysics world;
    platform::Input& input = world.engine.GetInput();
    const struct {
        const char* what;
        std::function<void()> press;
        std::function<void()> release;
        float expected;
    } kCases[] = {
        {"A", [&] { input.PushKeyDown(platform::Key::A); },
         [&] { input.PushKeyUp(platform::Key::A); }, -1.0f},
        {"Right arrow", [&] { input.PushKeyDown(platform::Key::RIGHT_ARROW); },
         [&] { input.PushKeyUp(platform::Key::RIGHT_ARROW); }, 1.0f},
        {"touch on the left half",
         [&] {
             // The two touch cases use x = 100 and x = 1100, which fall on opposite sides of the
             // screen's middle. Only the side matters, so both expect full steering.
             input.PushTouch(1, {100.0f, 300.0f}, platform::TouchPhase::BEGAN);
         },
         [&] {
             input.PushTouch(1, {100.0f, 300.0f}, platform::TouchPhase::ENDED);
         },
         -1.0f},
        {"touch on the right half",
         [&] {
             input.PushTouch(2, {1100.0f, 300.0f}, platform::TouchPhase::BEGAN);
         },
         [&] {
             input.PushTouch(2, {1100.0f, 300.0f}, platform::TouchPhase::ENDED);
         },
         1.0f},
        {"stick half left",
         [&] {
             // The release only disconnects the gamepad and leaves the stick at -0.5, so the last
             // position of a disconnected pad must not steer.
             input.PushGamepadConnected(true);
             input.PushGamepadStick(platform::GamepadStick::LEFT, {-0.5f, 0.0f});
         },
         [&] { input.PushGamepadConnected(false); }, -0.5f},
    };
    for (const auto& c : kCases) {
        c.press();
        world.engine.RunFrame(0.02f);
        // This is the raw input, before the keys' ramp: a key gives the full value after one frame
        // of 0.02 s.
        EXPECT_FLOAT_EQ(game::CarSteering::ReadSteeringInput(), c.expected) << c.what;
        c.release();
        world.engine.RunFrames(2, 0.02f);
        EXPECT_FLOAT_EQ(game::CarSteering::ReadSteeringInput(), 0.0f) << c.what;
    }
}

TEST(CarSteeringTest, HeldKeysTurnTheCarOnScaledTime) {
    game_test::EngineWithPhysics world;
    Handle<GameObject> car = GameObject::Create("Car");
    Handle<game::CarSteering> steering = car->AddComponent<game::CarSteering>();
    steering->steer_rate = 90.0f;
    world.engine.GetInput().PushKeyDown(platform::Key::D);
    // 90 degrees a second for one second would turn the nose from +z to +x. A key ramp of 0.15 s
    // costs about 7 degrees, leaving a forward x near 0.993, well within the tolerance.
    world.engine.RunFrames(50, 0.02f);  // one second to the right
    EXPECT_NEAR(car->GetTransform().GetForward().x, 1.0f, 0.05f);
    world.engine.GetTime().SetTimeScale(0.0f);
    const Vector3 held = car->GetTransform().GetForward();
    // D is still down, so the unchanged heading is due to the stopped clock and not to a released
    // key.
    world.engine.RunFrames(50, 0.02f);
    EXPECT_TRUE(car->GetTransform().GetForward() == held);
}

TEST(ChangeBodyTest, TheTargetShowsTheSwapObjectsMesh) {
    game_test::EngineWithPhysics world;
    Handle<platform::Mesh> plain = platform::Mesh::Create("plain");
    Handle<platform::Mesh> sport = platform::Mesh::Create("sport");
    // Only this mesh gets vertices, so a count of three tells it apart from the plain one.
    sport->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    Handle<GameObject> body = GameObject::Create("Body");
    body->AddComponent<platform::MeshFilter>()->SetSharedMesh(plain);
    Handle<GameObject> swap = GameObject::Create("Sport");
    swap->AddComponent<platform::MeshFilter>()->SetSharedMesh(sport);
    Handle<game::changebody> change = GameObject::Create("Swap")->AddComponent<game::changebody>();
    change->initialObject = body;
    change->swapObject = swap;
    world.engine.RunFrame(0.02f);
    const Handle<platform::Mesh> shown =
        body->GetComponent<platform::MeshFilter>()->GetSharedMesh();
    EXPECT_EQ(shown, swap->GetComponent<platform::MeshFilter>()->GetSharedMesh());
    EXPECT_EQ(shown->GetVertices().size(), 3u);
    change->swapObject = {};
    // The test created these meshes itself, apart from the objects that show them, so it destroys
    // them itself.
    platform::Destroy(plain);
    platform::Destroy(sport);
}

}  // namespace
