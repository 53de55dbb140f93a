// The player's settings: stored and read back, bad stored values, key binding,
// and each setting's effect on the car, the camera, the road and the text.
#include "game/player_settings.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "game/camera_control.h"
#include "game/car_steering.h"
#include "game/crash_effect.h"
#include "game/day_cycle.h"
#include "game/game_settings.h"
#include "game/key_capture.h"
#include "game/scenes/game_scenes.h"
#include "game/speed_streaks.h"
#include "game/touch_joystick.h"
#include "game/world_look.h"
#include "platform/app/presentation.h"
#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/frame_pacer.h"
#include "platform/render/road_shader.h"
#include "platform/render/screenshot.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/material.h"
#include "platform/scene/mesh.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "tests/game/game_test_support.h"
#include "tests/platform/render/gfx_test_support.h"

namespace {

using game::Action;
using game::PlayerSettings;
using platform::GameObject;
using platform::Handle;
using platform::Key;
using platform::LogLevel;

// Follows the player's settings from the store to the places where they take effect: steering,
// camera, touch stick, palette and text. This base fixture gives each test a store in a folder of
// its own and makes the game read its settings again. The fixtures derived from it add the menu
// scene, a drivable car or an offscreen renderer. Tests choose values through StorePlayerSettings
// or the panel's buttons, then run frames, draw or read the current settings. The current settings
// and the text scale live outside the fixture, so every test has to start by reloading.
class PlayerSettingsTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the reload already finds the new, empty store
    // and yields the defaults.
    PlayerSettingsTest() { game::ReloadPlayerSettings(); }
    // Members are destroyed after this body, so the store still exists during the reload. The text
    // scale is static and is put back by hand, or later tests would measure larger text.
    ~PlayerSettingsTest() override {
        game::ReloadPlayerSettings();
        platform::gfx::GuiContext::SetTextScale(1.0f);
    }

    game_test::ScratchFolder folder_;
    // Takes its path from the folder, so it must be declared after it; destruction then closes the
    // store before the folder goes.
    game_test::TestSettings settings_{folder_.path()};
};

// Each field is set away from its default, so one that is lost while storing or loading shows up
// when the structs are compared.
PlayerSettings EveryOneChanged() {
    PlayerSettings settings;
    settings.steer_sensitivity = 150;
    settings.controls = game::TouchControls::JOYSTICK;
    settings.left_handed = true;
    settings.reduce_motion = true;
    settings.palette = game::Palette::COLOUR_SAFE;
    settings.text_size = game::TextSize::LARGEST;
    settings.frame_cap = 30;
    settings.keys = {Key::J, Key::L, Key::K, Key::R};
    return settings;
}

TEST_F(PlayerSettingsTest, EveryKeyRoundTripsThroughTheFile) {
    const PlayerSettings changed = EveryOneChanged();
    EXPECT_EQ(game::LoadPlayerSettings(), PlayerSettings{}) << "defaults when nothing is stored";
    game::StorePlayerSettings(changed);
    EXPECT_EQ(game::CurrentPlayerSettings(), changed) << "applied at once";
    // The second store below reads the same folder, so the values must have reached the disk
    // first.
    ASSERT_TRUE(settings_.store().Flush());

    // A fresh store on the same folder, as the next launch of the game opens it.
    game_test::TestSettings reopened(folder_.path());
    EXPECT_EQ(game::LoadPlayerSettings(), changed);
    EXPECT_EQ(game::CurrentPlayerSettings(), changed);
    EXPECT_EQ(reopened.store().GetInt(game::MAX_FPS_KEY), 30) << "the frame cap's key stays";
    // A key is saved as its enum number, so renumbering the enum would change what saved bindings
    // mean.
    EXPECT_EQ(reopened.store().GetInt(game::KEY_STEER_LEFT_KEY), static_cast<int>(Key::J));
}

TEST_F(PlayerSettingsTest, StoredValuesOutOfRangeAreCorrectedWithAWarningAndNotRewritten) {
    // Sizes and amounts go to the nearest limit: 900 becomes 200, 10 becomes 50, and a text size
    // of 9 becomes 2, the largest. Choices without a nearest value fall back to the default:
    // controls 7 and palette 5 become 0, and the unknown pause key 5000 becomes P. Escape is a
    // real key but can't be bound, so retry returns to Space.
    const struct {
        std::string_view key;
        int stored;
        int used;  // as the loaded field reads it
        // A plain function pointer is enough because the lambdas capture nothing; each turns its
        // enum or bool field into an int for one common comparison.
        int (*field)(const PlayerSettings&);
    } kCases[] = {
        {game::STEER_SENSITIVITY_KEY, 900, 200,
         [](const PlayerSettings& s) { return s.steer_sensitivity; }},
        {game::STEER_SENSITIVITY_KEY, 10, 50,
         [](const PlayerSettings& s) { return s.steer_sensitivity; }},
        {game::CONTROLS_KEY, 7, 0,
         [](const PlayerSettings& s) { return static_cast<int>(s.controls); }},
        {game::LEFT_HANDED_KEY, -1, 0,
         [](const PlayerSettings& s) { return s.left_handed ? 1 : 0; }},
        {game::REDUCE_MOTION_KEY, 2, 0,
         [](const PlayerSettings& s) { return s.reduce_motion ? 1 : 0; }},
        {game::PALETTE_KEY, 5, 0,
         [](const PlayerSettings& s) { return static_cast<int>(s.palette); }},
        {game::TEXT_SIZE_KEY, 9, 2,
         [](const PlayerSettings& s) { return static_cast<int>(s.text_size); }},
        {game::MAX_FPS_KEY, -30, 0, [](const PlayerSettings& s) { return s.frame_cap; }},
        {game::MAX_FPS_KEY, 5000, 1000, [](const PlayerSettings& s) { return s.frame_cap; }},
        {game::KEY_PAUSE_KEY, 5000, static_cast<int>(Key::P),
         [](const PlayerSettings& s) { return static_cast<int>(s.KeyFor(Action::PAUSE)); }},
        {game::KEY_RETRY_KEY, static_cast<int>(Key::ESCAPE), static_cast<int>(Key::SPACE),
         [](const PlayerSettings& s) { return static_cast<int>(s.KeyFor(Action::RETRY)); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        platform::SettingsStore& store = settings_.store();
        store.SetInt(c.key, c.stored);
        // An unrelated entry, checked again after loading, so that a load which rewrote or cleared
        // the store would be noticed.
        store.SetInt(game::HIGHSCORE_KEY, 42);
        ASSERT_TRUE(store.Flush());
        // Counted after the flush, so only a write caused by loading could raise it.
        const std::size_t writes = store.CompletedWrites();

        // Capturing starts after the store is prepared, so the single entry expected below must
        // come from loading.
        platform::CapturedLog log;
        const PlayerSettings loaded = game::LoadPlayerSettings();
        EXPECT_EQ(c.field(loaded), c.used);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, LogLevel::WARNING);
        EXPECT_NE(log.Entries()[0].line.find("\"" + std::string(c.key) + "\""), std::string::npos)
            << log.Entries()[0].line;
        // The warning has to give the replacement as a number: for a stored 900 it contains "200
        // is used".
        EXPECT_NE(log.Entries()[0].line.find(std::to_string(c.used) + " is used"),
                  std::string::npos)
            << log.Entries()[0].line;
        // Reading changed nothing stored.
        EXPECT_EQ(store.GetInt(c.key), c.stored);
        EXPECT_EQ(store.GetInt(game::HIGHSCORE_KEY), 42);
        EXPECT_FALSE(store.HasUnsavedChanges());
        EXPECT_EQ(store.CompletedWrites(), writes);
        // Without this the bad value would stay for the next row, and its load would log two
        // warnings instead of one.
        store.DeleteKey(c.key);
        ASSERT_TRUE(store.Flush());
    }
}

// Each key is valid alone; only the pair clashes. All the bindings are then replaced, not just the
// second one, and a single warning covers both.
TEST_F(PlayerSettingsTest, TwoActionsOnOneStoredKeyFallBackToTheDefaultKeys) {
    settings_.store().SetInt(game::KEY_STEER_LEFT_KEY, static_cast<int>(Key::K));
    settings_.store().SetInt(game::KEY_STEER_RIGHT_KEY, static_cast<int>(Key::K));
    platform::CapturedLog log;
    EXPECT_EQ(game::LoadPlayerSettings().keys, PlayerSettings{}.keys);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].line.find("both hold K"), std::string::npos)
        << log.Entries()[0].line;
}

TEST_F(PlayerSettingsTest, BindingRefusesAKeyInUseAndKeepsTheBindings) {
    // Shared by all rows, so order matters: a successful bind carries over to the rows after it.
    // The two that succeed come last, so every refusal is tested against the default keys.
    PlayerSettings settings;
    const struct {
        Action action;
        Key key;
        const char* refusal;  // null: bound
    } kCases[] = {
        {Action::STEER_LEFT, Key::D, "D is already used for Steer right"},
        {Action::PAUSE, Key::SPACE, "Space is already used for Retry"},
        {Action::RETRY, Key::ESCAPE, "Escape pauses and goes back"},
        {Action::PAUSE, Key::BACK_QUOTE, "BackQuote opens the log console"},
        {Action::STEER_RIGHT, Key::LEFT_ARROW, "LeftArrow always steers left"},
        {Action::STEER_LEFT, Key::A, nullptr},  // its own key again
        {Action::STEER_LEFT, Key::J, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(ActionName(c.action)) + " to " +
                     std::string(platform::KeyName(c.key)));
        // A refused bind must leave the whole struct as it was, not just the action's own key.
        const PlayerSettings before = settings;
        // BindKey returns the reason for a refusal as text for the player, and an empty optional
        // when the key was bound.
        const std::optional<std::string> refusal = game::BindKey(settings, c.action, c.key);
        if (c.refusal == nullptr) {
            // The streamed part runs only when the check fails, and then the optional holds a
            // value, so reading it is valid.
            EXPECT_FALSE(refusal.has_value()) << *refusal;
            EXPECT_EQ(settings.KeyFor(c.action), c.key);
        } else {
            ASSERT_TRUE(refusal.has_value());
            EXPECT_EQ(*refusal, c.refusal);
            EXPECT_EQ(settings, before);
        }
    }
}

// Loading corrects bad values, but storing throws on them. One case is a number beyond the limit
// of 200, the other gives two actions the same key.
TEST_F(PlayerSettingsTest, StoringAValueOutOfRangeIsRefusedAndWritesNothing) {
    PlayerSettings bad;
    bad.steer_sensitivity = 500;
    PlayerSettings twice;
    twice.keys = {Key::A, Key::A, Key::P, Key::SPACE};
    for (const PlayerSettings& settings : {bad, twice}) {
        EXPECT_THROW(game::StorePlayerSettings(settings), std::invalid_argument);
        // The second case has a valid sensitivity, yet even that must not be stored: the whole set
        // is checked before the first write.
        EXPECT_FALSE(settings_.store().HasKey(game::STEER_SENSITIVITY_KEY));
        EXPECT_EQ(game::CurrentPlayerSettings(), PlayerSettings{});
    }
}

// The menu's settings panel, pressed as a player would.
class SettingsPanel : public PlayerSettingsTest {
protected:
    SettingsPanel() {
        game::scenes::RegisterGameScenes(world.engine.GetSceneManager());
        // The scene is loaded at once and run for one frame, so its buttons exist before the first
        // Press.
        world.engine.GetSceneManager().LoadSceneNow("Menu");
        world.engine.RunFrame(0.02f);
    }

    // Looks through inactive buttons too and then keeps only those showing, so an equal label on a
    // hidden page doesn't match. The first match wins. When there is none, the test is marked as
    // failed but goes on with an empty handle, which callers must check before use.
    Handle<platform::gfx::UiButton> Button(const std::string& label) {
        for (const auto& button : world.engine.FindComponents<platform::gfx::UiButton>(true)) {
            if (button->label == label && button->GetGameObject().IsActiveInHierarchy())
                return button;
        }
        ADD_FAILURE() << "no button labelled " << label << " on screen";
        return {};
    }
    // Calls the button's handler directly, so neither pointer input nor layout takes part. The
    // frame afterwards lets the panel react before the next step looks for a label.
    void Press(const std::string& label) {
        if (Handle<platform::gfx::UiButton> button = Button(label); button.IsLive())
            button->on_click();
        world.engine.RunFrame(0.02f);
    }
    // Down and up fall in separate frames, so the press is seen once and the key is free again for
    // the next call. The method hides the enum's name inside this class, but Key::D still works,
    // because a name before :: is looked up only among types and namespaces.
    void Key(Key key) {
        world.engine.GetInput().PushKeyDown(key);
        world.engine.RunFrame(0.02f);
        world.engine.GetInput().PushKeyUp(key);
        world.engine.RunFrame(0.02f);
    }
    // Includes inactive objects, so it also works while the panel is closed. The menu scene must
    // be loaded, since front needs at least one result.
    Handle<game::KeyCapture> Capture() {
        return world.engine.FindComponents<game::KeyCapture>(true).front();
    }
    std::string Message() { return Capture()->message->GetText(); }
    // The capture sits on the panel's object.
    bool PanelOpen() { return Capture()->GetGameObject().IsActiveSelf(); }

    game_test::EngineWithPhysics world;
};

// A binding's button is labelled with its current key, so it is found as A before the change and
// as J after it. While a key is awaited the label reads "Press a key".
TEST_F(SettingsPanel, PressAKeyRefusesOneInUseEscapeCancelsAndAFreeOneIsStored) {
    Press("Settings");
    Press("Keys");
    Press("A");  // steer left's key
    EXPECT_TRUE(Button("Press a key").IsLive());
    // A refusal doesn't end the capture: it waits for another key, which is why the first Escape
    // below cancels the capture and only the second closes the panel.
    Key(Key::D);
    EXPECT_EQ(Message(), "D is already used for Steer right; press another (Esc cancels)");
    EXPECT_FALSE(settings_.store().HasKey(game::KEY_STEER_LEFT_KEY));
    Key(Key::ESCAPE);
    EXPECT_TRUE(PanelOpen()) << "Escape cancelled the capture only";
    EXPECT_EQ(Message(), "");
    EXPECT_TRUE(Button("A").IsLive());
    Key(Key::ESCAPE);
    EXPECT_FALSE(PanelOpen()) << "then Escape closes the panel";

    Press("Settings");
    Press("Keys");
    Press("A");
    Key(Key::J);
    EXPECT_EQ(Message(), "Steer left: J");
    EXPECT_EQ(settings_.store().GetInt(game::KEY_STEER_LEFT_KEY), static_cast<int>(Key::J));
    EXPECT_EQ(game::CurrentPlayerSettings().KeyFor(Action::STEER_LEFT), Key::J);
    EXPECT_TRUE(Button("J").IsLive());
}

// Each button shows its current value and a press moves to the next one, so the labels pressed
// here are the defaults: "Normal" leads to large text and "As the display" to a cap of 30.
TEST_F(SettingsPanel, EachPageChangesItsSettingAtOnce) {
    Press("Settings");
    Press("Picture");
    Press("Normal");
    EXPECT_EQ(game::CurrentPlayerSettings().text_size, game::TextSize::LARGE);
    // The text scale follows in the same step, with no reload or restart between.
    EXPECT_FLOAT_EQ(platform::gfx::GuiContext::TextScale(), 1.2f);
    Press("As the display");
    EXPECT_EQ(settings_.store().GetInt(game::MAX_FPS_KEY), 30);
    Press("Standard");
    EXPECT_EQ(game::CurrentPlayerSettings().palette, game::Palette::COLOUR_SAFE);
    Press("Controls");
    Press("Touch halves");
    EXPECT_EQ(game::CurrentPlayerSettings().controls, game::TouchControls::JOYSTICK);
    Press("Right");
    EXPECT_TRUE(game::CurrentPlayerSettings().left_handed);
    Press("Off");
    EXPECT_TRUE(game::CurrentPlayerSettings().reduce_motion);
    EXPECT_EQ(settings_.store().GetInt(game::REDUCE_MOTION_KEY), 1);
    // The frame cap holds the scene at once.
    world.engine.RunFrame(0.02f);
    // The scene may hold several caps, so it is enough that one of them carries the chosen 30.
    const auto caps = world.engine.FindComponents<platform::gfx::FrameRateCap>();
    bool capped = false;
    for (const auto& cap : caps)
        capped = capped || cap->frames_per_second == 30.0f;
    EXPECT_TRUE(capped);
}

// A fixture with a car that steers and a chase camera, on a 1280 × 720 screen
// (DrawableSize without a window).
class SettingsInPlay : public PlayerSettingsTest {
protected:
    SettingsInPlay() {
        steering = car->AddComponent<game::CarSteering>();
        camera->AddComponent<platform::gfx::Camera>();
        chase = camera->AddComponent<game::ChaseCamera>();
        chase->target = car->GetTransformHandle();
        stick = MakeStick();
    }

    Handle<game::TouchJoystick> MakeStick() {
        Handle<game::TouchJoystick> made =
            GameObject::Create("Stick")->AddComponent<game::TouchJoystick>();
        // The stick test passes the same four numbers to BaseArea, so the area it computes can be
        // compared with this stick's own.
        made->Place(1280.0f, 720.0f, 1.0f, 34.0f);
        return made;
    }

    void Choose(const PlayerSettings& settings) { game::StorePlayerSettings(settings); }

    // The car's turn from holding `key` for `seconds`, the keys' ramp out included.
    float YawAfter(float seconds, Key key) {
        // Turns add up over a test, so only the change from the present heading is returned.
        const float before = car->GetTransform().GetEulerAngles().y;
        world.engine.GetInput().PushKeyDown(key);
        // Half a second becomes 30 frames; a part of a frame is cut off.
        world.engine.RunFrames(static_cast<int>(seconds * 60.0f), 1.0f / 60.0f);
        world.engine.GetInput().PushKeyUp(key);
        // Another half second lets the steering run out after release, or the next measurement
        // would start with the car still turning.
        world.engine.RunFrames(30, 1.0f / 60.0f);
        return car->GetTransform().GetEulerAngles().y - before;
    }

    // A touch on drawable pixels (origin bottom left) of the 1280 × 720 screen.
    void Touch(int id, float x_points, float y_points, platform::TouchPhase phase) {
        // Input counts y from the top of the screen and the callers from the bottom, so a y of 100
        // is pushed as 620. One frame runs per touch, so that no phase is skipped.
        world.engine.GetInput().PushTouch(id, {x_points, 720.0f - y_points}, phase);
        world.engine.RunFrame(1.0f / 60.0f);
    }

    // Must stay ahead of the handles, whose initialisers create objects as the fixture is built.
    game_test::EngineWithPhysics world;
    Handle<GameObject> car = GameObject::Create("Car");
    Handle<GameObject> camera = GameObject::Create("Camera");
    Handle<game::CarSteering> steering;
    Handle<game::ChaseCamera> chase;
    Handle<game::TouchJoystick> stick;
};

TEST_F(SettingsInPlay, SensitivityScalesTheTurnAndBoundKeysSteer) {
    // Measured before anything is chosen, as the reference for default sensitivity and the default
    // key.
    const float plain = YawAfter(0.5f, Key::D);
    PlayerSettings settings;
    settings.steer_sensitivity = 200;
    // False here means an empty optional: no refusal, so L is bound.
    ASSERT_FALSE(game::BindKey(settings, Action::STEER_RIGHT, Key::L));
    Choose(settings);
    EXPECT_NEAR(YawAfter(0.5f, Key::D), 0.0f, 1e-3f) << "D no longer steers";
    const float doubled = YawAfter(0.5f, Key::L);
    // Without a real turn as reference, the comparison below would also pass with a car that never
    // steers.
    EXPECT_GT(plain, 5.0f);
    EXPECT_NEAR(doubled, plain * 2.0f, plain * 0.05f);
    EXPECT_GT(YawAfter(0.2f, Key::RIGHT_ARROW), 0.0f) << "the arrow keys always steer";
}

TEST_F(SettingsInPlay, TheStickMapsADragToSteeringAndMirrorsForTheLeftHand) {
    const float radius = stick->Base().width * 0.5f;
    // 0.05 of a radius gives nothing, and 3 radii give no more than full steering. The pair 0.54
    // and 0.5 fits a dead zone of 0.08 with the rest spread evenly: (0.54 - 0.08) / 0.92 = 0.5.
    const struct {
        float offset;  // in radii from the centre
        float steering;
    } kDrags[] = {{0.0f, 0.0f}, {0.05f, 0.0f},   {1.0f, 1.0f}, {-1.0f, -1.0f},
                  {3.0f, 1.0f}, {-0.54f, -0.5f}, {0.54f, 0.5f}};
    for (const auto& drag : kDrags)
        EXPECT_NEAR(game::TouchJoystick::SteeringFor(drag.offset * radius, radius), drag.steering,
                    1e-3f)
            << drag.offset;

    // Right-handed: the bottom right corner; left-handed: mirrored to the left.
    const platform::gfx::ScreenRect right =
        game::TouchJoystick::BaseArea(1280.0f, 720.0f, 1.0f, 34.0f, false);
    const platform::gfx::ScreenRect left =
        game::TouchJoystick::BaseArea(1280.0f, 720.0f, 1.0f, 34.0f, true);
    EXPECT_GT(right.x, 640.0f);
    EXPECT_GT(right.y, 360.0f);
    // Mirrored about the middle of the screen, so the gap to the edge is kept: a base 200 wide at
    // x 1000 would move to x 80.
    EXPECT_NEAR(left.x, 1280.0f - right.x - right.width, 1e-3f);
    EXPECT_EQ(left.y, right.y);
    EXPECT_GE(right.width, 3.0f * 34.0f) << "three thumbs across";

    // Through the car's own input path: a finger on the stick, dragged.
    PlayerSettings settings;
    settings.controls = game::TouchControls::JOYSTICK;
    Choose(settings);
    // One frame lets the new choice take effect before a finger lands on the stick.
    world.engine.RunFrame(1.0f / 60.0f);
    const platform::gfx::ScreenRect base = stick->Base();
    Touch(1, base.CenterX(), base.CenterY(), platform::TouchPhase::BEGAN);
    EXPECT_FLOAT_EQ(game::CarSteering::ReadAnalogueSteering(), 0.0f);
    // Two radii out is well off the base, but the finger began on it and keeps steering, limited
    // to -1.
    Touch(1, base.CenterX() - radius * 2.0f, base.CenterY(), platform::TouchPhase::MOVED);
    EXPECT_FLOAT_EQ(game::CarSteering::ReadAnalogueSteering(), -1.0f) << "held past the rim";
    // The 40 pixels of vertical offset must not count: only the sideways part steers, so the
    // result is the table's 0.5.
    Touch(1, base.CenterX() + radius * 0.54f, base.CenterY() - 40.0f, platform::TouchPhase::MOVED);
    EXPECT_NEAR(game::CarSteering::ReadAnalogueSteering(), 0.5f, 1e-3f);
    // A finger elsewhere steers nothing while the stick is chosen (no halves).
    Touch(2, 100.0f, 100.0f, platform::TouchPhase::BEGAN);
    // The first finger is still down, so its value has to survive the second one's touch.
    EXPECT_NEAR(game::CarSteering::ReadAnalogueSteering(), 0.5f, 1e-3f);
    // Lifting the finger recentres the steering instead of keeping its last value.
    Touch(1, base.CenterX(), base.CenterY(), platform::TouchPhase::ENDED);
    EXPECT_FLOAT_EQ(game::CarSteering::ReadAnalogueSteering(), 0.0f);

    settings.left_handed = true;
    Choose(settings);
    stick->Place(1280.0f, 720.0f, 1.0f, 34.0f);
    EXPECT_EQ(stick->Base(), left);
    // Starts off centre on purpose. Measured from the touch's start, the drag would be only 0.6 of
    // a radius and fall short of full steering; measured from the base's centre it is 1.5 and
    // reaches 1.
    Touch(3, left.CenterX() + radius * 0.9f, left.CenterY(), platform::TouchPhase::BEGAN);
    Touch(3, left.CenterX() + radius * 1.5f, left.CenterY(), platform::TouchPhase::MOVED);
    EXPECT_FLOAT_EQ(game::CarSteering::ReadAnalogueSteering(), 1.0f)
        << "mirrored in place, not in direction";
}

TEST_F(SettingsInPlay, ReduceMotionKeepsTheViewAtItsBaseAtTopSpeedAndHidesTheStreaks) {
    Handle<game::SpeedStreaks> streaks =
        GameObject::Create("Streaks")->AddComponent<game::SpeedStreaks>();
    streaks->camera = chase;
    constexpr float kStep = 1.0f / 60.0f;
    const auto drive = [&](float speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The car is moved by hand, 150 / 60 = 2.5 units a frame, so its speed shows only as a
            // change of position.
            car->GetTransform().Translate({0.0f, 0.0f, speed * kStep});
            world.engine.RunFrame(kStep);
        }
    };
    const auto shown_streaks = [&] {
        int shown = 0;
        // Counts every active panel in the engine, not just the streaks, so the final zero also
        // needs the stick and anything else built from panels to be hidden.
        for (const auto& panel : world.engine.FindComponents<platform::gfx::UiPanel>())
            shown += panel->GetGameObject().IsActiveInHierarchy() ? 1 : 0;
        return shown;
    };
    // Four seconds at speed give the view time to widen before it is measured.
    drive(150.0f, 240);
    const float field = camera->GetComponent<platform::gfx::Camera>()->field_of_view;
    EXPECT_GT(field, chase->field_of_view + 5.0f) << "the view widens by default";
    EXPECT_GT(shown_streaks(), 0);

    PlayerSettings settings;
    settings.reduce_motion = true;
    Choose(settings);
    // The speed stays the same and only two frames pass, so the widening has to be dropped at
    // once, not eased out.
    drive(150.0f, 2);
    EXPECT_FLOAT_EQ(camera->GetComponent<platform::gfx::Camera>()->field_of_view,
                    chase->field_of_view);
    EXPECT_EQ(shown_streaks(), 0);
}

// Frames drawn offscreen: the road's kerb and a label's text.
class SettingsSeen : public PlayerSettingsTest {
protected:
    static constexpr platform::gfx::PixelSize kSize{320, 240};

    // Options is evaluated before the presentation is built, so the headless drivers are chosen
    // before a window is opened.
    SettingsSeen() : presentation_(engine_, Options()) {}
    // The meshes are destroyed explicitly, while the engine and the presentation still exist; both
    // are members and go only after this body.
    ~SettingsSeen() override {
        for (const Handle<platform::Mesh>& mesh : meshes_)
            platform::Destroy(mesh);
    }

    static platform::gfx::PresentationOptions Options() {
        gfx_test::UseHeadlessDrivers();
        platform::gfx::PresentationOptions options;
        options.window = gfx_test::SmallWindow(kSize.width, kSize.height);
        options.audio = false;
        return options;
    }

    // The kerb's pixel of a road top seen from straight above, lit so a pixel
    // shows the surface's own colour; the markings as the day's look sets them.
    std::array<int, 3> KerbPixel() {
        platform::gfx::RenderSettings& settings = environment_->settings;
        // Must come before the overrides below, because it sets the light as well as the markings.
        // White ambient light and a black sun then leave the surface's own colour.
        game::WorldLook::ApplyDayLight(game::DayLightAt(0.0), 0.0f, settings);
        settings.ambient_color = platform::Color::White();
        settings.sun_color = platform::Color::Black();
        settings.fog = false;
        presentation_.GetRenderer().Render(engine_, kSize);
        const platform::gfx::Image image = platform::gfx::ReadFramePixels(kSize);
        // Takes a point on the road through the camera to normalised coordinates from -1 to 1. At
        // x -4.85 it lies 0.15 inside the left edge of a road that reaches from -5 to 5.
        const platform::Vector3 ndc =
            (camera_->GetProjectionMatrix(320.0f / 240.0f) * camera_->GetViewMatrix())
                .MultiplyPoint({-4.85f, 0.0f, 1.0f});
        // Normalised 0, 0 becomes pixel 160, 120. The y term is subtracted because image rows
        // count downwards. The point must stay in view, since the result is used as an index
        // unchecked.
        const std::uint8_t* p = image.Pixel(static_cast<int>((ndc.x * 0.5f + 0.5f) * 320.0f),
                                            static_cast<int>((0.5f - ndc.y * 0.5f) * 240.0f));
        return {p[0], p[1], p[2]};
    }

    void AddRoadTop() {
        Handle<GameObject> camera = GameObject::Create("Main Camera");
        camera->SetTag(platform::gfx::Camera::kMainCameraTag);
        camera_ = camera->AddComponent<platform::gfx::Camera>();
        camera->GetTransform().SetPosition({0.0f, 24.0f, 0.0f});
        // Turned 90 degrees about x, the camera looks straight down from 24 above the road.
        camera->GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        Handle<platform::Mesh> mesh = platform::Mesh::Create("road top");
        mesh->SetVertices({{-5, 0, 25}, {-5, 0, -25}, {5, 0, -25}, {5, 0, 25}});
        mesh->SetNormals(std::vector<platform::Vector3>(4, platform::Vector3::Up()));
        // u runs across the road and v along it, so the sampled point at x -4.85 has u = 0.15 / 10
        // = 0.015, at the very edge where the kerb is painted.
        mesh->SetUv({{0, 1}, {0, 0}, {1, 0}, {1, 1}});
        // Both triangles run the same way round seen from above, so both halves of the road face
        // the same side.
        mesh->SetTriangles({2, 1, 0, 0, 3, 2});
        // Kept so that the destructor can destroy it.
        meshes_.push_back(mesh);
        Handle<GameObject> top = GameObject::Create("road");
        top->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
        platform::Material road(platform::gfx::RoadShader());
        road.color = {0.13f, 0.13f, 0.15f, 1.0f};
        top->AddComponent<platform::MeshRenderer>()->materials = {road};
        environment_ = GameObject::Create("Sun")->AddComponent<platform::gfx::Environment>();
    }

    // Built before the presentation, which is given a reference to it.
    platform::Engine engine_;
    platform::gfx::Presentation presentation_;
    Handle<platform::gfx::Camera> camera_;
    Handle<platform::gfx::Environment> environment_;
    std::vector<Handle<platform::Mesh>> meshes_;
};

TEST_F(SettingsSeen, TheColourSafePaletteRepaintsTheKerb) {
    AddRoadTop();
    const std::array<int, 3> standard = KerbPixel();
    EXPECT_GT(standard[0], 150) << "red";
    EXPECT_LT(standard[2], 80);
    PlayerSettings settings;
    settings.palette = game::Palette::COLOUR_SAFE;
    game::StorePlayerSettings(settings);
    // KerbPixel applies the day's look again before it draws, so the new palette shows without the
    // road being rebuilt.
    const std::array<int, 3> safe = KerbPixel();
    EXPECT_LT(safe[0], 60) << "Okabe-Ito blue";
    EXPECT_GT(safe[2], 140);
}

TEST_F(SettingsSeen, TheTextSizeGrowsALabelsMeasuredHeight) {
    platform::gfx::GuiContext& gui = presentation_.GetGui();
    // Reads the base font size afresh on each call, so a changed setting is included. FLT_MAX and
    // a wrap width of 0 keep the label on one line, so the height is that of a single line.
    const auto measured_height = [&] {
        const float size = gui.BaseFontSize() * 1.0f;
        return gui.FontFor(size)->CalcTextSizeA(size, FLT_MAX, 0.0f, "Settings").y;
    };
    std::vector<float> heights;
    for (game::TextSize text_size :
         {game::TextSize::NORMAL, game::TextSize::LARGE, game::TextSize::LARGEST}) {
        PlayerSettings settings;
        settings.text_size = text_size;
        game::StorePlayerSettings(settings);
        heights.push_back(measured_height());
    }
    // With scales of 1, 1.2 and 1.4, a base height of 20 would give 20, 24 and 28. The second step
    // is therefore a factor of only about 1.17, hence its lower bound of 1.1.
    EXPECT_GT(heights[1], heights[0] * 1.15f);
    EXPECT_GT(heights[2], heights[1] * 1.1f);
    EXPECT_NEAR(heights[2] / heights[0], 1.4f, 0.05f);
}

}  // namespace
