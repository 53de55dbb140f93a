// The menu's panels and the game's pause and crash screens, played through an
// offscreen window: clicks and keys go into SDL's event queue and take the path
// a player's input takes (window, UI hit testing, engine input).
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/car_steering.h"
#include "game/crash_effect.h"
#include "game/game_settings.h"
#include "game/menuscript.h"
#include "game/pausee.h"
#include "game/player_settings.h"
#include "game/quality.h"
#include "game/real_time_track.h"
#include "game/road_choice.h"
#include "game/scenes/game_scenes.h"
#include "game/sound_effects.h"
#include "game/sound_settings.h"
#include "game/trigger_driver.h"
#include "platform/app/presentation.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/base/application.h"
#include "platform/base/log.h"
#include "platform/render/frame_pacer.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/services/settings_store.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_text_field.h"
#include "tests/game/game_test_support.h"
#include "tests/platform/render/gfx_test_support.h"

namespace {

using platform::GameObject;
using platform::Handle;

// Chooses how ClickAt delivers a click: MOUSE as one pushed pointer click, TOUCH as a finger event
// followed by the pointer event SDL derives from it, so one table of cases can be played both
// ways.
enum class Pointer { MOUSE, TOUCH };

// Plays the real scenes on an engine with physics, an offscreen window and a settings folder of
// the test's own. Game time moves when a test runs frames, so a typical test loads a scene, pushes
// input, lets frames pass and then asks which objects are shown.
class PlayedScreens : public ::testing::Test {
protected:
    // The scenes have to be registered before the first Load, which asks the scene manager for
    // them by name.
    PlayedScreens() {
        world_.engine.GetTime().SetTimeScale(1.0f);
        game::scenes::RegisterGameScenes(world_.engine.GetSceneManager());
    }
    // Both flags are statics and outlive the engine of one test. A test that ends paused or
    // crashed would otherwise hand that state to the next one.
    ~PlayedScreens() override {
        game::pausee::GameIsPaused = false;
        game::triggerDriver::canJump = true;
    }

    // Static because it is called while the member presentation_ is being initialised. The 1280 x
    // 720 size is repeated in PushFinger, so the two must change together. Audio is off; the music
    // test pulls its samples from the mixer by hand.
    static platform::gfx::PresentationOptions Options() {
        platform::gfx::PresentationOptions options;
        options.window = gfx_test::SmallWindow(1280, 720);
        options.audio = false;
        return options;
    }

    // Each frame is a fixed 1/60 s, so frame counts convert directly into time: 30 frames are 0.5
    // s and 110 are about 1.8 s. Events pushed into SDL's queue wait there until frames run.
    void Frames(int count) { world_.engine.RunFrames(count, 1.0f / 60.0f); }
    void Load(std::string_view scene) {
        world_.engine.GetSceneManager().LoadSceneNow(std::string(scene));
        Frames(3);  // started, drawn, laid out
    }
    std::string SceneName() { return world_.engine.GetSceneManager().GetActiveScene().GetName(); }
    // A retry loads a scene with the same name as the one it replaces, so the id is what tells a
    // new run from the crashed one.
    std::uint64_t SceneId() { return world_.engine.GetSceneManager().GetActiveScene().GetId(); }

    // The centre of the shown element on the object named `name`, in window points.
    platform::gfx::ScreenRect Where(const std::string& name) {
        // Find returns live handles for shown objects, so a name inside a closed panel fails here.
        // Take the place of an element while it is still visible if it is needed after it is
        // hidden.
        Handle<GameObject> object = GameObject::Find(name);
        if (!object.IsLive()) {
            // A function that returns a value cannot use ASSERT, so the failure is recorded and an
            // empty rectangle returned. ClickOn would then click at (0, 0) and the test would go
            // on.
            ADD_FAILURE() << "nothing named " << name << " is shown";
            return {};
        }
        Handle<platform::gfx::UiElement> element = object->GetComponent<platform::gfx::UiElement>();
        platform::gfx::GuiContext& gui = presentation_.GetGui();
        // The rectangle is resolved for the window's present size and UI scale, the same way the
        // layout places it. Callers take its centre when they want a point to click.
        return element->RectFor(gui.ScreenWidth(), gui.ScreenHeight())
            .Resolve(gui.ScreenWidth(), gui.ScreenHeight(), gui.UiScale());
    }

    // A press and release at (x, y), as a mouse gives them or as SDL reports a
    // finger on a touch screen (the finger, then the pointer events it stands for).
    void ClickAt(float x, float y, Pointer pointer) {
        if (pointer == Pointer::MOUSE) {
            platform::gfx::GuiContext::PushClick(x, y);
        } else {
            // Down and up are both queued before any frame runs, as a quick tap. A test that has
            // to look at the game while the finger is held calls PushFinger itself and runs frames
            // in between.
            for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP})
                PushFinger(x, y, type);
        }
        // Gives the press, the release and whatever they open time to be handled and laid out, so
        // the next Where finds its place. Tests that expect a change of scene add a few frames of
        // their own.
        Frames(3);
    }
    // A finger going down or up at (x, y), as SDL reports it on a touch screen:
    // the finger, then the pointer event it stands for.
    static void PushFinger(float x, float y, Uint32 type) {
        SDL_Event finger{};
        finger.type = type;
        // Down and up carry the same id, which is what makes them one touch rather than two
        // fingers.
        finger.tfinger.fingerId = 1;
        // SDL gives finger positions as fractions of the window, not in points: x = 960 becomes
        // 960 / 1280 = 0.75. The divisors are the window size set in Options.
        finger.tfinger.x = x / 1280.0f;
        finger.tfinger.y = y / 720.0f;
        SDL_PushEvent(&finger);
        SDL_Event button{};
        button.type = type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        // Marks the pointer event as one made from a touch, as SDL does, so that code handling it
        // can tell it from a real mouse.
        button.button.which = SDL_TOUCH_MOUSEID;
        button.button.button = SDL_BUTTON_LEFT;
        // Unlike the finger, the pointer event has whole window coordinates, so a centre at 639.6
        // is sent as 640.
        button.button.x = static_cast<Sint32>(std::lround(x));
        button.button.y = static_cast<Sint32>(std::lround(y));
        SDL_PushEvent(&button);
    }
    // Clicks the point at the element's centre, not the element itself: whatever lies topmost
    // there gets the click. The cases that click a button covered by a panel depend on this.
    void ClickOn(const std::string& name, Pointer pointer = Pointer::MOUSE) {
        const platform::gfx::ScreenRect r = Where(name);
        ClickAt(r.CenterX(), r.CenterY(), pointer);
    }
    // Queues the key's down and up together and then runs two frames. Scancode and keycode are
    // both filled in, so it does not matter which of them the reader of the event looks at.
    void PressEscape() {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            event.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&event);
        }
        Frames(2);
    }
    // False for a hidden object and equally for a name that does not exist. A misspelt or renamed
    // object therefore passes every check that it is hidden; when renaming objects, look for their
    // names here.
    static bool Shown(const std::string& name) { return GameObject::Find(name).IsLive(); }
    // The trigger loses the road, as when the car leaves it; a contact the physics
    // reports in the same frame would win, so the loss is repeated until the car sees it.
    void Crash() {
        Frames(110);  // past the trigger's first 100 frames
        // Sets the flag again before each frame for up to 20 frames and stops as soon as the crash
        // screen is up.
        for (int frame = 0; frame < 20 && !Shown("CrashScreen"); ++frame) {
            game::triggerDriver::canJump = false;
            Frames(1);
        }
        // A failed ASSERT leaves this helper, not the test that called it, so the calling test
        // carries on after the failure.
        ASSERT_TRUE(Shown("CrashScreen"));
    }
    // Frames until the crash effect has brought up the panel.
    void UntilCrashPanel() {
        // Allows 120 frames, which is 2 s. The effect runs on unscaled time, so the stopped clock
        // does not hold it up, but a PANEL_AT moved beyond about 2 s would need a larger limit
        // here.
        for (int frame = 0; frame < 120 && !Shown("CrashDetails"); ++frame)
            Frames(1);
        ASSERT_TRUE(Shown("CrashDetails"));
        Frames(2);  // drawn and laid out, so its buttons take clicks
    }
    // PressEscape for any key. The caller passes the physical key and its meaning separately, and
    // the two have to name the same key.
    void PressKey(SDL_Scancode scancode, SDL_Keycode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.scancode = scancode;
            event.key.keysym.sym = key;
            SDL_PushEvent(&event);
        }
        Frames(2);
    }

    // The order of these members matters: the settings need the folder's path and the presentation
    // needs the engine. Destruction runs in reverse, so the presentation goes before the engine it
    // refers to.
    game_test::ScratchFolder folder_;
    game_test::TestSettings settings_{folder_.path()};
    game_test::EngineWithPhysics world_;
    platform::gfx::Presentation presentation_{world_.engine, Options()};
};

// Plays each row of the table from a freshly loaded menu, once with the mouse and once by touch,
// so nine rows give 18 runs. A row passes when its objects are shown or hidden as listed and the
// support page was opened exactly the stated number of times.
TEST_F(PlayedScreens, OnlyTheTopmostPanelAndItsButtonsTakeAClickAndEscClosesIt) {
    const struct {
        const char* what;
        std::vector<std::string> steps;  // objects clicked at their centre, or "Esc"
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
        int support_page_opens;
    } kCases[] = {
        {"the support page button opens the page, not the shop",
         {"SupportButton", "OpenSupportPage"},
         {"Suport"},
         {},
         1},
        {"the support panel's Close closes it and opens nothing",
         {"SupportButton", "CloseSupport"},
         {},
         {"Suport", "UpdateInfo"},
         0},
        {"the thank-you panel's Close stays in the menu",
         {"ThanksButton", "CloseThanks"},
         {},
         {"ThanksScreen"},
         0},
        {"a click on the panel over Play starts nothing",
         {"UpdateInfoButton", "PlayButton"},
         {"UpdateInfo"},
         {"LoadingScreen"},
         0},
        {"What's new closes with its button",
         {"UpdateInfoButton", "CloseUpdateInfo"},
         {},
         {"UpdateInfo"},
         0},
        {"Esc closes the support panel", {"SupportButton", "Esc"}, {}, {"Suport"}, 0},
        {"a menu button beside the open panel opens nothing over it",
         {"SupportButton", "ThanksButton"},
         {"Suport"},
         {"ThanksScreen"},
         0},
        {"Esc then closes the open panel",
         {"UpdateInfoButton", "ThanksButton", "Esc"},
         {},
         {"UpdateInfo", "ThanksScreen"},
         0},
        {"Esc with no panel open changes nothing", {"Esc"}, {"PlayButton"}, {"LoadingScreen"}, 0},
    };
    for (Pointer pointer : {Pointer::MOUSE, Pointer::TOUCH}) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(c.what) +
                         (pointer == Pointer::MOUSE ? " (mouse)" : " (touch)"));
            // Reloading closes whatever the previous case left open. The menu handle is fetched
            // after it, since the old one belongs to the scene that was replaced.
            Load(game::MENU_SCENE);
            Handle<game::menuscript> menu =
                world_.engine.FindComponents<game::menuscript>().front();
            // An address the browser refuses, with a warning that names it: the
            // page is "opened" without starting a program.
            menu->support_address = "support-page";
            // Starts after the load, so the entries counted below come from this case's steps.
            platform::CapturedLog log;
            for (const std::string& step : c.steps) {
                // Once a step has left the menu the later names would not be found, and their
                // failures would hide the real one. The check after the loop reports the wrong
                // scene once.
                if (SceneName() != game::MENU_SCENE)
                    break;
                if (step == "Esc")
                    PressEscape();
                else
                    ClickOn(step, pointer);
            }
            Frames(2);
            EXPECT_EQ(presentation_.FrameRate(world_.engine), 30.0) << "a menu needs no more";
            if (SceneName() != game::MENU_SCENE) {
                ADD_FAILURE() << "the click left the menu for " << SceneName();
                // The menu handle belongs to the scene that has just been left, so the checks
                // below, which go through it, are skipped.
                continue;
            }
            // Still null means that no click got through to a button that starts loading a scene.
            EXPECT_EQ(menu->GetLoad(), nullptr);
            for (const std::string& name : c.shown)
                EXPECT_TRUE(Shown(name)) << name;
            for (const std::string& name : c.hidden)
                EXPECT_FALSE(Shown(name)) << name;
            const auto entries = log.Entries();
            // Each attempt to open the page logs a line naming the address, so counting those
            // lines counts the attempts. An exact count catches a click handled twice as well as
            // one that opened the page by mistake.
            EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                                    [](const platform::LogEntry& entry) {
                                        return entry.line.find("support-page") != std::string::npos;
                                    }),
                      c.support_page_opens);
        }
    }
}

// While a menu panel is open, none of the menu's buttons outside it (the side
// columns, the main column beside a small panel) opens anything; its Close does.
TEST_F(PlayedScreens, AnOpenPanelKeepsTheMenuButtonsBesideItFromClicks) {
    // The panel is the object switched on and off; the background is the element whose rectangle
    // the panel covers on screen. "Esc" in the last column stands for the key instead of a
    // button's name.
    const struct {
        const char* opener;
        const char* panel;
        const char* background;
        const char* close;
    } kPanels[] = {
        {"UpdateInfoButton", "UpdateInfo", "UpdateInfoPanel", "CloseUpdateInfo"},
        {"SupportButton", "Suport", "SupportPanel", "CloseSupport"},
        {"ThanksButton", "ThanksScreen", "ThanksPanel", "CloseThanks"},
        {"SettingsButton", "Settings", "SettingsPanel", "Esc"},
        {"RoadButton", "Roads", "RoadsPanel", "Esc"},
        {"RecordsButton", "Records", "RecordsPanel", "Esc"},
    };
    // Includes the buttons that open the panels, so the open panel's own opener is clicked too: it
    // must neither close its panel nor open another.
    const char* const kMenuButtons[] = {"PlayButton",    "ShopButton",     "UpdateInfoButton",
                                        "SupportButton", "SettingsButton", "QuitButton",
                                        "WatchAdButton", "BonusAdButton",  "ThanksButton",
                                        "RoadButton",    "RecordsButton"};
    for (const auto& open : kPanels) {
        SCOPED_TRACE(open.panel);
        Load(game::MENU_SCENE);
        // The id is kept instead of the name, so that even a reload of the menu itself would be
        // noticed.
        const std::uint64_t menu_scene = SceneId();
        ClickOn(open.opener);
        ASSERT_TRUE(Shown(open.panel));
        const platform::gfx::ScreenRect covered = Where(open.background);
        int outside = 0;
        for (const char* button : kMenuButtons) {
            SCOPED_TRACE(button);
            // Inside the panel a click is the panel's (see the test above).
            const platform::gfx::ScreenRect place = Where(button);
            // ClickOn aims at a button's centre, so the centre decides: a button that is partly
            // covered but has its centre beside the panel still counts as outside.
            if (covered.Contains(place.CenterX(), place.CenterY()))
                continue;
            // Counted because every button could be skipped above, and the loop would then pass
            // without having clicked anything.
            ++outside;
            ClickOn(button);
            EXPECT_EQ(SceneId(), menu_scene);
            EXPECT_FALSE(platform::Application::IsQuitRequested());
            // The quit request belongs to the application, not to the scene. Clearing it keeps one
            // failing button from being reported again for each button after it.
            platform::Application::ClearQuitRequest();
            EXPECT_EQ(world_.engine.FindComponents<game::menuscript>().front()->GetLoad(), nullptr);
            for (const auto& other : kPanels)
                EXPECT_EQ(Shown(other.panel), other.panel == open.panel) << other.panel;
        }
        EXPECT_GE(outside, 5) << "the side columns at least";
        if (std::string(open.close) == "Esc")
            PressEscape();
        else
            ClickOn(open.close);
        EXPECT_FALSE(Shown(open.panel));
        // Shows that closing gives the clicks back to the menu. For the thanks panel this opens
        // the same panel a second time.
        ClickOn("ThanksButton");
        EXPECT_TRUE(Shown("ThanksScreen")) << "the menu takes clicks again once it is closed";
    }
}

// Checks the wording of the news panel, then measures the menu's texts against their boxes at the
// 1280 x 720 window size.
TEST_F(PlayedScreens, TheMenuSaysTheRoadIsTheSameEveryRunAndEveryTextFitsItsPlace) {
    Load(game::MENU_SCENE);
    ClickOn("UpdateInfoButton");
    const std::string news =
        GameObject::Find("UpdateInfoText")->GetComponent<platform::gfx::UiText>()->GetText();
    EXPECT_NE(news.find("same road every run"), std::string::npos) << news;
    EXPECT_NE(news.find("random road"), std::string::npos) << "the other roads are named";
    EXPECT_EQ(news.find("fresh road"), std::string::npos) << news;

    platform::gfx::GuiContext& gui = presentation_.GetGui();
    // The argument true includes hidden elements, so the texts of closed panels are measured
    // without opening each panel.
    for (const auto& text : world_.engine.FindComponents<platform::gfx::UiText>(true)) {
        const float size = gui.BaseFontSize() * text->font_size;
        // No maximum width and a wrap width of 0 mean that the text breaks just at its own
        // newlines. A line that is too long therefore shows up as a width larger than its box
        // instead of as an extra line.
        const ImVec2 extent =
            gui.FontFor(size)->CalcTextSizeA(size, FLT_MAX, 0.0f, text->GetText().c_str());
        const platform::gfx::ScreenRect place =
            text->RectFor(gui.ScreenWidth(), gui.ScreenHeight())
                .Resolve(gui.ScreenWidth(), gui.ScreenHeight(), gui.UiScale());
        EXPECT_LE(extent.x, place.width)
            << text->GetGameObject().GetName() << ": " << text->GetText();
        EXPECT_LE(extent.y, place.height)
            << text->GetGameObject().GetName() << ": " << text->GetText();
    }
}

TEST_F(PlayedScreens, PlayStartsTheRunAndTheShopButtonStillLeadsToTheShop) {
    Load(game::MENU_SCENE);
    ClickOn("ShopButton");
    Frames(2);
    EXPECT_EQ(SceneName(), game::SHOP_SCENE);
    ClickOn("BackButton");
    Frames(2);
    // An ASSERT, because the click on Play below makes sense only back in the menu.
    ASSERT_EQ(SceneName(), game::MENU_SCENE);
    ClickOn("PlayButton");
    Frames(4);
    EXPECT_EQ(SceneName(), game::GAME_SCENE);
}

TEST_F(PlayedScreens, EscOnTheCrashScreenOpensNoPauseAndRetryStartsANewRun) {
    Load(game::GAME_SCENE);
    Frames(110);
    EXPECT_GT(presentation_.FrameRate(world_.engine), 30.0) << "a run is not held back";
    Crash();
    EXPECT_EQ(presentation_.FrameRate(world_.engine), 30.0) << "the crash screen is a still screen";
    // Esc is tried twice: here while the effect is still running, and again below once the panel
    // with its buttons is up.
    PressEscape();
    EXPECT_FALSE(Shown("PauseMenu"));
    EXPECT_FALSE(game::pausee::GameIsPaused);
    // Retry loads the game scene again under the same name, so the id is kept to show that a new
    // run began.
    const std::uint64_t crashed_run = SceneId();
    UntilCrashPanel();
    PressEscape();
    EXPECT_TRUE(Shown("CrashDetails")) << "Esc leaves the crash panel where it is";
    EXPECT_EQ(SceneId(), crashed_run);
    ClickOn("RetryButton");
    Frames(2);
    EXPECT_EQ(SceneName(), game::GAME_SCENE);
    EXPECT_NE(SceneId(), crashed_run);
    EXPECT_FALSE(Shown("CrashScreen"));
    EXPECT_EQ(world_.engine.GetTime().GetTimeScale(), 1.0f);
}

// A finger on the pause button is the button's: lifted, it pauses the game, and
// while it is down it does not steer the car. A finger on the open road steers
// to its side of the screen.
TEST_F(PlayedScreens, AFingerOnThePauseButtonPausesAndDoesNotSteer) {
    Load(game::GAME_SCENE);
    // Looked up before any finger goes down, while the button is shown; pausing may change what is
    // on the screen.
    const platform::gfx::ScreenRect pause = Where("PauseButton");
    // The window is 1280 wide with its middle at 640, so x = 960 lies in the right half and steers
    // 1, and x = 320 lies in the left half and steers -1.
    const struct {
        const char* where;
        float x, y;
        float steer;
        bool pauses;
    } kCases[] = {
        {"the pause button", pause.CenterX(), pause.CenterY(), 0.0f, true},
        {"the road's right half", 960.0f, 560.0f, 1.0f, false},
        {"the road's left half", 320.0f, 560.0f, -1.0f, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.where);
        PushFinger(c.x, c.y, SDL_FINGERDOWN);
        Frames(2);
        // Read while the finger is still down, because the steering lasts as long as the touch.
        // The pause is checked after the lift, since the button acts on release.
        EXPECT_EQ(game::CarSteering::ReadAnalogueSteering(), c.steer);
        PushFinger(c.x, c.y, SDL_FINGERUP);
        Frames(3);
        EXPECT_EQ(game::pausee::GameIsPaused, c.pauses);
        // Esc resumes the game here, so the next case starts from a running game with its pause
        // button shown.
        if (game::pausee::GameIsPaused)
            PressEscape();
        ASSERT_FALSE(game::pausee::GameIsPaused);
    }
}

// Every button of a scene clicks: one that was there when the scene started and
// one made later, as the buttons of panels built on demand are.
TEST_F(PlayedScreens, EveryButtonClicksAlsoOnesMadeAfterTheSceneStarted) {
    const struct {
        const char* button;
        bool made_later;
    } kCases[] = {{"UpdateInfoButton", false}, {"LaterButton", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.button);
        Load(game::MENU_SCENE);
        const Handle<game::ButtonClicks> clicks =
            world_.engine.FindComponents<game::ButtonClicks>().front();
        int pressed = 0;
        if (c.made_later) {
            // Created after Load, when the scene has already started, so a click sound wired up
            // once at the start would miss it.
            Handle<platform::gfx::UiButton> button =
                GameObject::Create(c.button)->AddComponent<platform::gfx::UiButton>();
            // Centred on half the width and 95% of the height, which is the point (640, 684) in a
            // 1280 x 720 window.
            button->rect = platform::gfx::UiRect::Centered(0.5f, 0.95f, 200.0f, 30.0f);
            // A high order puts it above the menu's other elements, so the click at its centre
            // reaches it.
            button->sort_order = 100;
            // Holds a reference to a local counter, so the button must not be clicked after this
            // round of the loop has ended.
            button->on_click = [&pressed] { ++pressed; };
            Frames(2);
        }
        // Silence beforehand is what gives the check after the click its meaning.
        ASSERT_FALSE(clicks->IsClickPlaying());
        ClickOn(c.button);
        EXPECT_TRUE(clicks->IsClickPlaying());
        EXPECT_EQ(pressed, c.made_later ? 1 : 0) << "the button's own handler runs too";
    }
}

// The pause flag is a static and the time scale belongs to the engine, so neither is reset merely
// by unloading the paused scene. Both are checked in the run that follows.
TEST_F(PlayedScreens, ARunLeftThroughThePauseMenuLeavesTheNextRunUnpaused) {
    Load(game::GAME_SCENE);
    PressEscape();
    ASSERT_TRUE(game::pausee::GameIsPaused);
    ClickOn("MenuButton");
    Frames(2);
    ASSERT_EQ(SceneName(), game::MENU_SCENE);
    ClickOn("PlayButton");
    Frames(4);
    ASSERT_EQ(SceneName(), game::GAME_SCENE);
    EXPECT_EQ(world_.engine.GetTime().GetTimeScale(), 1.0f);
    EXPECT_FALSE(game::pausee::GameIsPaused) << "the game's focus-loss pause asks this flag";
}

TEST_F(PlayedScreens, TheSteeringHintHidesWhilePausedAndComesBackOnResume) {
    Load(game::GAME_SCENE);
    // The test's own settings folder holds no earlier runs, so the game treats this as the
    // player's first.
    ASSERT_TRUE(Shown("SteerHint")) << "a first run shows the hint";
    PressEscape();
    ASSERT_TRUE(Shown("PauseMenu"));
    EXPECT_FALSE(Shown("SteerHint"));
    ClickOn("ResumeButton");
    EXPECT_TRUE(Shown("SteerHint"));
}

TEST_F(PlayedScreens, TheMusicPausesWithTheGameAndGoesOnWhereItWas) {
    Load(game::GAME_SCENE);
    Handle<platform::gfx::AudioSource> song =
        GameObject::Find("Music")->GetComponent<platform::gfx::AudioSource>();
    platform::gfx::AudioMixer& mixer = platform::gfx::AudioMixer::Shared();
    // Room for 4800 stereo frames, left and right interleaved, which is 0.1 s of sound at 48 kHz.
    std::vector<float> mix(2 * 4800);
    // Returns the peak of the next 0.1 s and moves every playing sound on by that much. Each call
    // is thus a step in time as well as a measurement, and adding or removing one shifts the song
    // positions compared below.
    auto loudness = [&] {
        mixer.Mix(mix.data(), 4800);
        float peak = 0.0f;
        for (float s : mix)
            peak = std::max(peak, std::abs(s));
        return peak;
    };
    ASSERT_GT(loudness(), 0.0f);
    const double before_pause = song->GetTime();
    EXPECT_GT(before_pause, 0.0);

    PressEscape();
    ASSERT_TRUE(Shown("PauseMenu"));
    EXPECT_EQ(loudness(), 0.0f);
    // Sound was mixed during the pause, yet the position is exactly the same: the song is held,
    // not just silent.
    EXPECT_EQ(song->GetTime(), before_pause);

    ClickOn("ResumeButton");
    EXPECT_FALSE(Shown("PauseMenu"));
    EXPECT_GT(loudness(), 0.0f);
    // One call of loudness since the resume moves the song by 0.1 s. Frames run by the clicks do
    // not count, as the position follows the mixer and not the game clock.
    EXPECT_NEAR(song->GetTime(), before_pause + 0.1, 1e-3) << "goes on, not from the start";

    // Paused again by the pause button; the hidden Resume takes no click after Resume.
    ClickOn("PauseButton");
    loudness();  // the button's click rings out
    EXPECT_EQ(loudness(), 0.0f);
    // Remembered while the button is visible. Once Resume has hidden it, Where would fail, so the
    // second click goes to these coordinates.
    const platform::gfx::ScreenRect resume = Where("ResumeButton");
    ClickOn("ResumeButton");
    ClickAt(resume.CenterX(), resume.CenterY(), Pointer::MOUSE);
    EXPECT_FALSE(Shown("PauseMenu"));
    EXPECT_EQ(world_.engine.GetTime().GetTimeScale(), 1.0f);

    Crash();
    EXPECT_FALSE(song->IsPlaying()) << "the crash stops the music";
    EXPECT_GT(loudness(), 0.1f) << "the crash is heard";
    // The crash and the music's fade die away within a second and a half.
    for (int tenth = 0; tenth < 15; ++tenth)
        loudness();
    EXPECT_EQ(loudness(), 0.0f);
}

// The settings panel's volumes are stored as whole numbers and heard at once.
TEST_F(PlayedScreens, TheSettingsPanelStoresAndAppliesTheVolumes) {
    // A settings store of the test's own, in a separate folder, so the values read back below are
    // the ones written by this panel.
    game_test::ScratchFolder folder;
    game_test::TestSettings settings(folder.path());
    Load(game::MENU_SCENE);
    ClickOn("SettingsButton");
    ASSERT_TRUE(Shown("Settings"));
    platform::gfx::AudioMixer& mixer = platform::gfx::AudioMixer::Shared();
    // Ties each slider to the key it stores under and to a reading of the mixer, so that saving
    // and hearing are checked separately.
    struct Case {
        const char* slider;
        std::string_view key;
        std::function<float()> applied;
    };
    for (const Case& row :
         {Case{"MasterVolume", game::VOLUME_MASTER_KEY, [&] { return mixer.MasterVolume(); }},
          Case{"MusicVolume", game::VOLUME_MUSIC_KEY,
               [&] { return mixer.BusVolume(platform::gfx::AudioBus::kMusic); }},
          Case{"EffectsVolume", game::VOLUME_EFFECTS_KEY,
               [&] { return mixer.BusVolume(platform::gfx::AudioBus::kEffects); }}}) {
        SCOPED_TRACE(row.slider);
        auto slider = GameObject::Find(row.slider)->GetComponent<platform::gfx::UiSlider>();
        // Calls the handler directly, because a drag could not hit such a value exactly. 30.4 is
        // stored as the whole number 30 and applied as 30 / 100 = 0.3.
        slider->on_value_changed(30.4f);
        // The default of -1 is no valid volume, so a key that was not written cannot pass for a
        // stored value.
        EXPECT_EQ(settings.store().GetInt(row.key, -1), 30);
        EXPECT_FLOAT_EQ(row.applied(), 0.3f);
    }
    // Mute is stored under its own key and leaves the master volume's 30 alone, which is why the
    // second click brings back 0.3.
    ClickOn("MuteButton");
    EXPECT_EQ(settings.store().GetInt(game::MUTE_KEY, -1), 1);
    EXPECT_EQ(mixer.MasterVolume(), 0.0f) << "mute silences everything";
    ClickOn("MuteButton");
    EXPECT_EQ(settings.store().GetInt(game::MUTE_KEY, -1), 0);
    EXPECT_FLOAT_EQ(mixer.MasterVolume(), 0.3f);
    PressEscape();
    EXPECT_FALSE(Shown("Settings"));
    // The mixer is shared by the whole process, so the default sound settings replace the 30%
    // volumes before the next test.
    game::StoreSoundSettings({});
}

// The settings panel's quality button cycles Auto, Low, High and stores each choice.
TEST_F(PlayedScreens, TheSettingsPanelCyclesAndStoresTheQuality) {
    game_test::ScratchFolder folder;
    game_test::TestSettings settings(folder.path());
    Load(game::MENU_SCENE);
    ClickOn("SettingsButton");
    ASSERT_TRUE(Shown("Settings"));
    ClickOn("PictureTab");  // the quality sits on the panel's Picture page
    auto button = GameObject::Find("QualityButton")->GetComponent<platform::gfx::UiButton>();
    EXPECT_EQ(button->label, "Auto");
    // Starts from Auto, so the first click gives Low. The third click returns to 0, which shows
    // that the cycle closes instead of running on to 3.
    const struct {
        int stored;
        const char* label;
    } kCycle[] = {{1, "Low"}, {2, "High"}, {0, "Auto"}};
    for (const auto& step : kCycle) {
        ClickOn("QualityButton");
        EXPECT_EQ(settings.store().GetInt(game::QUALITY_KEY, -1), step.stored);
        EXPECT_EQ(button->label, step.label);
    }
    PressEscape();
}

// Time stands still after a crash; the effect runs on the unscaled clock: sparks
// first, the picture darkening, then the panel with the run's figures.
TEST_F(PlayedScreens, TheCrashEffectRunsOnUnscaledTimeAndEndsWithThePanel) {
    Load(game::GAME_SCENE);
    Crash();
    ASSERT_EQ(world_.engine.GetTime().GetTimeScale(), 0.0f);
    // The effect sits on the crash screen, which is hidden until a crash, so it can be found by
    // name only after Crash.
    Handle<game::CrashEffect> effect =
        GameObject::Find("CrashScreen")->GetComponent<game::CrashEffect>();
    Frames(1);
    EXPECT_FALSE(Shown("CrashDetails")) << "the panel waits for the effect";
    EXPECT_GT(effect->LiveSparks(), 0u);
    // Measured as a difference, since the effect has already been running for some frames by now.
    const float started = effect->Elapsed();
    Frames(30);
    EXPECT_NEAR(effect->Elapsed() - started, 0.5f, 1e-3f) << "30 unscaled frames of 1/60 s";
    EXPECT_GT(effect->FadeAlpha(), 0.0f);
    EXPECT_FALSE(effect->PanelShown());
    UntilCrashPanel();
    EXPECT_GE(effect->Elapsed(), game::CrashEffect::PANEL_AT);
    EXPECT_EQ(effect->FadeAlpha(), game::CrashEffect::FADE_ALPHA);
    EXPECT_EQ(effect->LiveSparks(), 0u);
    EXPECT_EQ(world_.engine.GetTime().GetTimeScale(), 0.0f) << "the effect does not start time";
    // Works on shown objects only, so the figures of the crash panel can be read once
    // UntilCrashPanel has returned.
    auto value = [](const std::string& name) {
        return GameObject::Find(name)->GetComponent<platform::gfx::UiText>()->GetText();
    };
    EXPECT_EQ(value("SCORE Value"), value("ScoreText"));
    EXPECT_NE(value("DISTANCE Value").find(" m"), std::string::npos);
    EXPECT_NE(value("TIME Value"), "0.0 s");
    // stof reads the leading number and ignores the unit that follows it.
    const float top_speed = std::stof(value("TOP SPEED Value"));
    EXPECT_GE(top_speed, 30.0f);
    EXPECT_LT(top_speed, 40.0f) << "a little over 30 two seconds into a run";
}

TEST_F(PlayedScreens, NewBestIsShownOnlyWhenTheRunBeatTheStoredBest) {
    const struct {
        int stored_best;
        bool banner;
    } kCases[] = {{0, true}, {1000, false}};
    // The run lasts about two seconds and its score is small: more than 0, so the first case beats
    // the stored best, but far below 1000, so the second does not.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.stored_best);
        game::Settings().SetInt(game::HIGHSCORE_KEY, c.stored_best);
        // The fixture puts these back only at the end of a test. Within the loop, the crash of the
        // first case would otherwise still have the game stopped when the second begins.
        game::triggerDriver::canJump = true;
        world_.engine.GetTime().SetTimeScale(1.0f);  // as Retry leaves it
        Load(game::GAME_SCENE);
        Crash();
        UntilCrashPanel();
        EXPECT_EQ(Shown("NewBest"), c.banner);
    }
}

TEST_F(PlayedScreens, ReturnOrSpaceOnTheCrashPanelRetries) {
    for (auto [scancode, key] :
         {std::pair{SDL_SCANCODE_RETURN, SDLK_RETURN}, std::pair{SDL_SCANCODE_SPACE, SDLK_SPACE}}) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        game::triggerDriver::canJump = true;
        Load(game::GAME_SCENE);
        Crash();
        const std::uint64_t crashed_run = SceneId();
        // Pressed while the effect is still running: the key must be ignored until the panel is
        // up, so that a key held or hit at the moment of the crash does not skip it.
        PressKey(scancode, key);
        EXPECT_EQ(SceneId(), crashed_run) << "not before the panel is up";
        UntilCrashPanel();
        PressKey(scancode, key);
        Frames(2);
        EXPECT_NE(SceneId(), crashed_run);
        EXPECT_EQ(world_.engine.GetTime().GetTimeScale(), 1.0f);
    }
}

// Reduce motion: the crash does not shake the camera; the panel still comes.
TEST_F(PlayedScreens, ReduceMotionCrashesWithoutTheShake) {
    for (bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "default");
        game::PlayerSettings settings;
        settings.reduce_motion = reduce;
        game::StorePlayerSettings(settings);
        game::triggerDriver::canJump = true;
        world_.engine.GetTime().SetTimeScale(1.0f);
        Load(game::GAME_SCENE);
        Crash();
        // Belongs to the scene loaded in this round, so it is looked up again after every Load.
        const platform::Transform& camera = GameObject::Find("Main Camera")->GetTransform();
        platform::Vector3 last = camera.GetPosition();
        float largest_jump = 0.0f;
        for (int frame = 0; frame < 20; ++frame) {
            Frames(1);
            // Keeps the largest step between two frames rather than the total distance. Game time
            // is stopped, so a large step comes from the shake and not from following the car.
            largest_jump =
                std::max(largest_jump, platform::Vector3::Distance(camera.GetPosition(), last));
            last = camera.GetPosition();
        }
        // The two limits lie apart, 0.02 against 0.05, so a shake that is merely weakened fails
        // both ways instead of slipping between them.
        if (reduce)
            EXPECT_LT(largest_jump, 0.02f);
        else
            EXPECT_GT(largest_jump, 0.05f) << "the shake is there by default";
        UntilCrashPanel();
    }
    game::StorePlayerSettings({});
}

// A retry key of the player's own retries; the one it replaced no longer does.
TEST_F(PlayedScreens, AReboundRetryKeyRetries) {
    game::PlayerSettings settings;
    // Changes the local copy; the game sees the new key after StorePlayerSettings, which therefore
    // comes before the scene is loaded.
    ASSERT_FALSE(game::BindKey(settings, game::Action::RETRY, platform::Key::R));
    game::StorePlayerSettings(settings);
    Load(game::GAME_SCENE);
    Crash();
    UntilCrashPanel();
    // Return goes on working beside the player's own key. It is Space that R has replaced.
    EXPECT_EQ(GameObject::Find("RetryKeyHint")->GetComponent<platform::gfx::UiText>()->GetText(),
              "R or Return to retry");
    const std::uint64_t crashed_run = SceneId();
    // The key that should do nothing comes first, because a successful retry would take the crash
    // panel away.
    PressKey(SDL_SCANCODE_SPACE, SDLK_SPACE);
    Frames(2);
    EXPECT_EQ(SceneId(), crashed_run) << "Space no longer retries";
    PressKey(SDL_SCANCODE_R, SDLK_r);
    Frames(2);
    EXPECT_NE(SceneId(), crashed_run);
    game::StorePlayerSettings({});
}

}  // namespace

namespace {

// Gives the text of the first shown text element on the object named `label`. If there is none the
// result is empty, so a comparison fails with a readable message instead of using a dead handle.
std::string FieldText(const std::string& label) {
    for (const auto& text : platform::Engine::Instance().FindComponents<platform::gfx::UiText>()) {
        if (text->GetGameObject().GetName() == label)
            return text->GetText();
    }
    return "";
}

// The menu's road choice, played: each road, a mistyped code refused with the
// character it names, and the chosen road is the road of the run, whose crash
// screen shows its code and copies it to the clipboard.
TEST_F(PlayedScreens, EachRoadIsChosenFromTheMenuAndItsCodeIsCopiedAfterTheCrash) {
    Load(game::MENU_SCENE);
    const auto road_button =
        GameObject::Find("RoadButton")->GetComponent<platform::gfx::UiButton>();
    EXPECT_EQ(road_button->label, "Road: Classic");
    // Classic is the road at the start, so it comes last: its click then has to change something,
    // and the loop ends on the choice that the typo below must leave alone.
    const struct {
        const char* button;
        game::Road::Kind kind;
        const char* label;
    } kRoads[] = {
        {"RandomRoadButton", game::Road::Kind::RANDOM, "Road: Random"},
        {"TodayRoadButton", game::Road::Kind::DAILY, "Road: Today"},
        {"ClassicRoadButton", game::Road::Kind::CLASSIC, "Road: Classic"},
    };
    for (const auto& road : kRoads) {
        SCOPED_TRACE(road.button);
        ClickOn("RoadButton");
        ASSERT_TRUE(Shown("Roads"));
        ClickOn(road.button);
        EXPECT_FALSE(Shown("Roads"));
        EXPECT_EQ(game::ChosenRoad().kind, road.kind);
        EXPECT_EQ(road_button->label, road.label);
    }
    EXPECT_EQ(game::ChosenRoad().seed, game::CLASSIC_SEED);

    // A typo: the choice stays and the message names the character.
    ClickOn("RoadButton");
    const auto field = GameObject::Find("CodeField")->GetComponent<platform::gfx::UiTextField>();
    // Written straight into the field, without key events. U is the second character and is not in
    // the code alphabet, and the message counts from 1.
    field->text = "7U9";
    ClickOn("DriveCodeButton");
    EXPECT_TRUE(Shown("Roads"));
    EXPECT_EQ(FieldText("RoadMessage"), "character 2 ('U') is not a code character");
    EXPECT_EQ(game::ChosenRoad().kind, game::Road::Kind::CLASSIC);
    // The code is made from the seed, so choosing it and reading the seed back checks the round
    // trip without fixing the spelling of the code in the test.
    const std::string code = game::EncodeSeedCode(20240601);
    field->text = code;
    ClickOn("DriveCodeButton");
    EXPECT_FALSE(Shown("Roads"));
    EXPECT_EQ(game::ChosenRoad().seed, 20240601u);

    Load(game::GAME_SCENE);
    // The choice alone does not prove that the run uses it, so the seed is also read from the
    // track in the game scene.
    EXPECT_EQ(world_.engine.FindComponents<game::RealTimeTrack>().front()->seed, 20240601u);
    Crash();
    UntilCrashPanel();
    EXPECT_EQ(FieldText("RoadCode"), "ROAD " + code);
    ClickOn("CopyCodeButton");
    // The clipboard holds the bare code, without the word ROAD shown before it on the panel, so it
    // can be typed or pasted as it is.
    EXPECT_EQ(platform::gfx::ClipboardText(), code);
    EXPECT_EQ(GameObject::Find("CopyCodeButton")->GetComponent<platform::gfx::UiButton>()->label,
              "Copied");
    // Puts the classic road back so that the coded one does not remain the choice after this test.
    game::ChooseRoad(game::ClassicRoad());
}

}  // namespace
