/*
 * Runs a whole presentation against a small test window and checks that clicks, typed text and
 * function keys reach the interface. Tests queue SDL events or simulated clicks, run frames so
 * that they are handled, and then read what the handlers recorded. Widget positions depend on the
 * screen size and interface scale, so they are worked out from the live GUI before clicking. Sound
 * is switched off in the fixture; the last test instead mixes the shared mixer by hand, with no
 * window.
 */
#include "platform/app/presentation.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_text_field.h"
#include "tests/platform/render/gfx_test_support.h"

namespace platform::gfx {
namespace {

// What a node-structure view does in its GUI pass: label buttons that do not
// expand, one per line.
class ButtonColumn final : public CloneableComponent<ButtonColumn> {
public:
    void OnGUI() override {
        for (int i = 0; i < 3; ++i) {
            // In immediate mode this one call both draws the button and tells whether it was
            // clicked in this pass.
            if (gui::Button("    Type: node " + std::to_string(i), gui::GuiLayout::FIT_LABEL)) {
                clicked.push_back(i);
            }
            // ImGui reports the rectangle of the item drawn last, so the centre has to be read
            // before the next button is drawn.
            centers[i] = ImVec2((ImGui::GetItemRectMin().x + ImGui::GetItemRectMax().x) * 0.5f,
                                (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) * 0.5f);
        }
    }
    std::vector<int> clicked;
    ImVec2 centers[3];
};

class PresentationTest : public ::testing::Test {
protected:
    PresentationTest() : presentation_(engine_, Options()) {}

    // Static because it runs before the members exist, and called again later to find the
    // screenshot folder. The process id gives test processes running side by side separate
    // folders, while repeated calls in one process agree.
    static PresentationOptions Options() {
        PresentationOptions options;
        options.window = gfx_test::SmallWindow(640, 360);
        options.audio = false;
        options.screenshot_folder =
            std::filesystem::temp_directory_path() / ("seamroad-shots-" + std::to_string(getpid()));
        return options;
    }
    void Frames(int count) { engine_.RunFrames(count, 1.0f / 60.0f); }
    // Queues the click and runs two frames, so that its effect can be checked as soon as this
    // returns.
    void ClickAt(float x, float y) {
        GuiContext::PushClick(x, y);
        Frames(2);
    }
    // Gives the rectangle in screen coordinates for the current size and scale, which is what
    // ClickAt needs.
    ScreenRect Where(const UiRect& rect) {
        GuiContext& gui = presentation_.GetGui();
        return rect.Resolve(gui.ScreenWidth(), gui.ScreenHeight(), gui.UiScale());
    }

    Engine engine_;
    Presentation presentation_;
};

TEST_F(PresentationTest, ASimulatedClickOnAUiButtonCallsItsHandlerUnlessItsPanelIsHidden) {
    Handle<GameObject> panel = GameObject::Create("menu");
    panel->AddComponent<UiPanel>();
    Handle<GameObject> play = GameObject::Create("play");
    // The button hangs below the panel through the transforms, and that is what lets hiding the
    // panel reach it.
    play->GetTransform().SetParent(panel->GetTransformHandle());
    Handle<UiButton> button = play->AddComponent<UiButton>();
    button->label = "PLAY";
    button->rect = UiRect::Centered(0.5f, 0.8f, 200, 60);
    int clicks = 0;
    // The handler keeps a reference to a local counter, so no frame may run once that counter is
    // gone.
    button->on_click = [&] { ++clicks; };
    Frames(2);

    const ScreenRect r = Where(button->rect);
    ClickAt(r.CenterX(), r.CenterY());
    EXPECT_EQ(clicks, 1);
    ClickAt(r.x - 5.0f, r.y - 5.0f);  // beside it
    EXPECT_EQ(clicks, 1);
    panel->SetActive(false);
    // The same point that counted before. The button itself is still active, so only its parent's
    // state can stop the click.
    ClickAt(r.CenterX(), r.CenterY());
    EXPECT_EQ(clicks, 1) << "a hidden panel's button takes no clicks";
}

// Click listeners hear each click of every interactable button before its own
// handler, buttons made after the listener included, and nothing once removed.
TEST_F(PresentationTest, ClickListenersHearEveryButtonsClicksUntilRemoved) {
    std::vector<std::string> heard;
    // The listener is registered for the class and not for one button, so it would outlast this
    // test, and the list it refers to, if it were not removed below.
    const std::uint64_t listener = UiButton::AddClickListener(
        [&](UiButton& button) { heard.push_back("heard " + button.label); });
    Handle<UiButton> button = GameObject::Create("later")->AddComponent<UiButton>();
    button->label = "later";
    button->rect = UiRect::Centered(0.5f, 0.5f, 200, 60);
    button->on_click = [&] { heard.push_back("clicked"); };
    Frames(2);
    const ScreenRect r = Where(button->rect);
    ClickAt(r.CenterX(), r.CenterY());
    EXPECT_EQ(heard, (std::vector<std::string>{"heard later", "clicked"}));
    button->interactable = false;
    ClickAt(r.CenterX(), r.CenterY());
    EXPECT_EQ(heard.size(), 2u) << "a button that is not interactable takes no click";
    button->interactable = true;
    UiButton::RemoveClickListener(listener);
    UiButton::RemoveClickListener(listener);  // twice is harmless
    ClickAt(r.CenterX(), r.CenterY());
    // The last click adds only the handler's own entry: two entries from the first click, none
    // from the second, one from the third.
    EXPECT_EQ(heard, (std::vector<std::string>{"heard later", "clicked", "clicked"}));
}

// A field takes text only while it is being edited. Editing starts with a click and must end once
// the field is no longer drawn, or AnyEditing would go on claiming the keyboard.
TEST_F(PresentationTest, ATextFieldTakesTypedTextAfterAClickAndReturnSubmitsIt) {
    Handle<UiTextField> field = GameObject::Create("code")->AddComponent<UiTextField>();
    field->rect = UiRect::Centered(0.5f, 0.5f, 300, 50);
    field->max_length = 6;
    field->upper_case = true;
    int submitted = 0;
    field->on_submit = [&] { ++submitted; };
    // SDL delivers typed text as events of its own, apart from key presses, so this sends no key
    // down or up. The text is copied into the event's fixed buffer and cut to fit.
    auto type = [](const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
        SDL_PushEvent(&event);
    };
    // Down and up in frames of their own, as a finger on a key would.
    auto press = [this](SDL_Keycode key, SDL_Scancode code) {
        for (Uint32 kind : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = kind;
            event.key.state = kind == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = key;
            event.key.keysym.scancode = code;
            SDL_PushEvent(&event);
            Frames(2);
        }
    };
    Frames(2);
    type("mt0");
    Frames(2);
    EXPECT_EQ(field->text, "") << "typing before a click goes nowhere";
    EXPECT_FALSE(UiTextField::AnyEditing());
    const ScreenRect r = Where(field->rect);
    ClickAt(r.CenterX(), r.CenterY());
    EXPECT_TRUE(field->IsEditing());
    EXPECT_TRUE(UiTextField::AnyEditing()) << "keys typed now are text, not commands";
    type("mt0-kt0x");  // longer than max_length
    Frames(2);
    // Eight characters were typed; they are put in upper case and cut at max_length, so the first
    // six remain.
    EXPECT_EQ(field->text, "MT0-KT");
    press(SDLK_RETURN, SDL_SCANCODE_RETURN);
    EXPECT_EQ(submitted, 1);
    // Hides the field while it is still being edited, with no click elsewhere to end that.
    field->GetGameObject().SetActive(false);
    Frames(3);
    EXPECT_FALSE(UiTextField::AnyEditing()) << "a field no longer drawn has no keyboard";
}

TEST_F(PresentationTest, ImmediateButtonsDrawnInOnGuiReportTheirClicks) {
    Handle<ButtonColumn> column = GameObject::Create("linker")->AddComponent<ButtonColumn>();
    Frames(2);
    // Buttons stack from the top left, one line each.
    EXPECT_LT(column->centers[0].y, column->centers[1].y);
    // Left of the middle of the 640 wide window, since the buttons fit their labels instead of
    // filling the line.
    EXPECT_LT(column->centers[0].x, 320.0f);
    // Uses the centres noted while drawing, so the column must have been drawn at least once
    // before.
    ClickAt(column->centers[1].x, column->centers[1].y);
    // One click must give one entry, although the buttons are drawn again in each frame.
    EXPECT_EQ(column->clicked, std::vector<int>{1});
}

TEST_F(PresentationTest, F3TogglesTheOverlayAndF12WritesAScreenshot) {
    auto press = [](SDL_Scancode code) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = code;
        // Takes the keycode from the scancode under the current layout, so that the two agree.
        event.key.keysym.sym = SDL_GetKeyFromScancode(code);
        SDL_PushEvent(&event);
    };
    press(SDL_SCANCODE_F3);
    Frames(1);
    EXPECT_TRUE(presentation_.GetDebugOverlay().IsVisible());
    press(SDL_SCANCODE_F12);
    Frames(1);
    const std::filesystem::path shot = presentation_.LastScreenshot();
    ASSERT_FALSE(shot.empty());
    // Options() builds the same path again because it depends only on the temporary folder and the
    // process id.
    EXPECT_EQ(shot.parent_path(), Options().screenshot_folder);
    EXPECT_TRUE(std::filesystem::exists(shot));
    std::filesystem::remove_all(Options().screenshot_folder);
}

TEST_F(PresentationTest, FocusLossCallsTheHookOnce) {
    int lost = 0;
    presentation_.on_focus_lost = [&] { ++lost; };
    SDL_Event event{};
    // Going to the background counts as losing focus: it calls the hook and also pauses input.
    event.type = SDL_APP_DIDENTERBACKGROUND;
    SDL_PushEvent(&event);
    Frames(1);
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(presentation_.GetInput().IsPaused());
}

// Uses the mixer shared by the whole process, so the test ends with nothing playing and leaves no
// sound for others. Mix is called directly, which lets the samples be checked without an audio
// device.
TEST(AudioSourceComponent, PlaysIntoTheSharedMixAndStopSilencesIt) {
    Engine engine;
    AudioMixer& mixer = AudioMixer::Shared();
    // Room for 2048 frames of two channels.
    std::vector<float> mix(2 * 2048);
    Handle<AudioSource> source = GameObject::Create("music")->AddComponent<AudioSource>();
    EXPECT_FALSE(source->IsPlaying()) << "no clip, nothing to play";
    auto tone = std::make_shared<AudioClip>();
    for (int i = 0; i < 4800; ++i)
        tone->samples.push_back(0.5f * static_cast<float>(std::sin(i * 0.05)));
    source->clip = tone;
    source->loop = true;
    source->Play();
    mixer.Mix(mix.data(), 2048);
    float peak = 0.0f;
    for (float s : mix)
        peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.05f);
    source->Stop();
    // Mixes into the buffer that still holds the tone, so the zeros below show that Mix overwrites
    // it and does not add to it.
    mixer.Mix(mix.data(), 2048);
    for (float s : mix)
        ASSERT_EQ(s, 0.0f);
    // Starts the sound again so that destroying the source, and not the earlier Stop, is what
    // silences it.
    source->Play();
    Destroy(source);
    // Destroy takes effect during a frame, so one has to run before mixing again.
    engine.RunFrame(1.0f / 60.0f);  // destruction silences it
    mixer.Mix(mix.data(), 2048);
    EXPECT_EQ(mixer.PlayingCount(), 0);
}

}  // namespace
}  // namespace platform::gfx
