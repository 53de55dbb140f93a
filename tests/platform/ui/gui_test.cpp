#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/log.h"
#include "platform/render/window.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/gui_context.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "tests/platform/render/gfx_test_support.h"
#include "tests/support/temp_dir.h"

namespace platform::gfx {
namespace {

TEST(UiRect, AnchorsAndOffsetsResolveOnAnyScreen) {
    const struct {
        UiRect rect;
        float width, height, scale;
        ScreenRect expected;
    } kCases[] = {
        {UiRect::FullScreen(), 1280, 720, 1, {0, 0, 1280, 720}},
        {UiRect::Centered(0.5f, 0.5f, 200, 50), 1280, 720, 1, {540, 335, 200, 50}},
        {UiRect::Centered(0.5f, 0.5f, 200, 50), 1080, 2340, 1.5f, {390, 1132.5f, 300, 75}},
        {UiRect::Stretched(0, 0, 1, 0.1f, 10), 1000, 500, 1, {10, 10, 980, 30}},
        // Offsets larger than the anchored span collapse instead of inverting.
        {UiRect::Stretched(0.4f, 0, 0.6f, 1, 100), 1000, 500, 1, {500, 100, 0, 300}},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(c.rect.Resolve(c.width, c.height, c.scale), c.expected);
    }
}

class GuiTest : public ::testing::Test {
protected:
    GuiTest() : window_(gfx_test::SmallWindow(640, 360)), gui_(window_) {
        window_.AddEventListener([this](const SDL_Event& event) { gui_.HandleEvent(event); });
    }

    // One frame of the view under test: a column of immediate-mode buttons.
    void Frame() {
        window_.PollEvents();
        gui_.BeginFrame();
        gui::BeginImmediateArea();
        if (gui::Button("first", gui::GuiLayout::FIT_LABEL))
            ++first_clicks_;
        if (gui::Button("second", gui::GuiLayout::FIT_LABEL)) {
            ++second_clicks_;
        }
        second_rect_min_ = ImGui::GetItemRectMin();
        second_rect_max_ = ImGui::GetItemRectMax();
        gui::EndImmediateArea();
        gui_.EndFrame();
        window_.SwapBuffers();
    }

    Window window_;
    GuiContext gui_;
    int first_clicks_ = 0;
    int second_clicks_ = 0;
    ImVec2 second_rect_min_;
    ImVec2 second_rect_max_;
};

TEST_F(GuiTest, ASimulatedClickOnAButtonCallsItsHandlerOnly) {
    Frame();  // a new area is measured in its first frame and placed in its second
    Frame();
    const float x = (second_rect_min_.x + second_rect_max_.x) * 0.5f;
    const float y = (second_rect_min_.y + second_rect_max_.y) * 0.5f;
    GuiContext::PushClick(x, y);
    Frame();
    Frame();
    EXPECT_EQ(second_clicks_, 1);
    EXPECT_EQ(first_clicks_, 0);
    // A not-expanded button is as wide as its label, far narrower than the screen.
    EXPECT_LT(second_rect_max_.x - second_rect_min_.x, 200.0f);

    GuiContext::PushClick(600, 340);  // empty screen
    Frame();
    Frame();
    EXPECT_EQ(second_clicks_, 1);
}

TEST_F(GuiTest, WidgetsOutsideTheGuiFrameAnswerFalse) {
    EXPECT_FALSE(gui::Button("nowhere"));
    gui::BeginImmediateArea();  // ignored outside a frame
    gui::EndImmediateArea();
    Frame();
}

}  // namespace
}  // namespace platform::gfx

namespace platform::gfx {
namespace {

TEST(UiPointerTarget, TheTopmostShownElementThatTakesThePointerGetsIt) {
    Engine engine;
    auto make = [](const char* name, int order, UiRect rect, auto tag) {
        using Element = decltype(tag);
        Handle<Element> element = GameObject::Create(name)->AddComponent<Element>();
        element->rect = rect;
        element->sort_order = order;
        return element;
    };
    const UiRect middle = UiRect::Centered(0.5f, 0.5f, 200, 100);
    Handle<UiButton> below = make("below", 0, middle, UiButton{});
    Handle<UiPanel> panel = make("panel", 10, UiRect::Centered(0.5f, 0.5f, 400, 300), UiPanel{});
    make("label", 11, middle, UiText{});
    Handle<UiButton> corner = make("corner", 0, UiRect::Centered(0.1f, 0.1f, 50, 50), UiButton{});
    const UiFrame frame{1280, 720, 1.0f, nullptr};
    auto target_at = [&](float x, float y) {
        return PointerTargetAt(UiElementsInDrawOrder(engine), frame, x, y);
    };

    EXPECT_EQ(target_at(640, 360), panel.Get()) << "a panel over a button takes its click";
    EXPECT_EQ(target_at(640, 250), panel.Get()) << "and every click inside it";
    EXPECT_EQ(target_at(128, 72), corner.Get()) << "a button beside the panel keeps its own";
    EXPECT_EQ(target_at(1200, 700), nullptr);
    panel->GetGameObject().SetActive(false);
    EXPECT_EQ(target_at(640, 360), below.Get())
        << "a hidden panel takes nothing; text lets through";
    below->SetEnabled(false);
    EXPECT_EQ(target_at(640, 360), nullptr);
}

// A font file that is missing or not a font leaves the UI its built-in font and
// a warning that names the file; text is still measured and drawn.
TEST(GuiFont, AMissingOrDamagedFontFileFallsBackToTheBuiltInFont) {
    test_support::TempDir folder("gui-font");
    const std::filesystem::path damaged = folder.path() / "damaged.otf";
    std::ofstream(damaged, std::ios::binary) << "OTTO this is not a font at all, only words";
    const std::filesystem::path missing = folder.path() / "missing.otf";
    // The real font cut short: its table directory points past the end.
    const std::filesystem::path cut = folder.path() / "cut.otf";
    {
        std::ifstream whole(GuiContext::DefaultFontFile(), std::ios::binary);
        std::string head(4096, '\0');
        whole.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(cut, std::ios::binary) << (whole ? head : std::string("OTTO"));
    }
    Window window(gfx_test::SmallWindow(320, 240));
    for (const std::filesystem::path& file : {missing, damaged, cut}) {
        SCOPED_TRACE(file.string());
        CapturedLog log;
        GuiContext gui(window, file);
        EXPECT_TRUE(gui.UsesBuiltInFont());
        const auto entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, LogLevel::WARNING);
        EXPECT_NE(entries[0].line.find(file.string()), std::string::npos) << entries[0].line;
        const float size = gui.BaseFontSize();
        EXPECT_GT(gui.FontFor(size)->CalcTextSizeA(size, FLT_MAX, 0.0f, "Retry").x, 0.0f);
        gui.BeginFrame();
        gui.EndFrame();
    }
}

TEST(GuiFont, TheInstalledFontIsUsedWhenItIsThere) {
    const std::filesystem::path file = GuiContext::DefaultFontFile();
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << file << " is not installed (scripts/bootstrap installs fonts-inter)";
    Window window(gfx_test::SmallWindow(320, 240));
    CapturedLog log;
    GuiContext gui(window, file);
    EXPECT_FALSE(gui.UsesBuiltInFont());
    EXPECT_TRUE(log.Entries().empty());
}

// The UI scale follows the window's height, and in portrait its width bounds it,
// so one reference layout fits 16:9 landscape and 9:16 to 9:19.5 portrait.
TEST(GuiFont, TheUiScaleFitsLandscapeAndPortraitScreens) {
    const struct {
        int width, height;
        float scale;
    } kCases[] = {{1280, 720, 1.0f},
                  {1920, 1080, 1.5f},
                  {1080, 1920, 1.5f},
                  {1080, 2340, 2340.0f / 1280.0f},
                  {720, 2400, 720.0f / 540.0f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Window window(gfx_test::SmallWindow(c.width, c.height));
        GuiContext gui(window);
        EXPECT_FLOAT_EQ(gui.UiScale(), c.scale);
        EXPECT_GT(gui.MinTouchSize(), 0.0f);
    }
}

// Once the glyphs are in the texture the atlas keeps no pixels of its own (an
// alpha and an RGBA copy, megabytes on a tall screen), and text still measures
// and draws, also after the fonts are built again for a new size.
TEST(GuiFont, TheAtlasKeepsNoPixelsOnceTheTextureHasThem) {
    Window window(gfx_test::SmallWindow(1080, 2340));
    GuiContext gui(window);
    for (int frame = 0; frame < 2; ++frame) {
        gui.BeginFrame();
        const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        EXPECT_EQ(atlas.TexPixelsAlpha8, nullptr);
        EXPECT_EQ(atlas.TexPixelsRGBA32, nullptr);
        EXPECT_NE(atlas.TexID, ImTextureID{});
        const float size = gui.BaseFontSize();
        EXPECT_GT(gui.FontFor(size)->CalcTextSizeA(size, FLT_MAX, 0.0f, "Retry").x, 0.0f);
        gui.EndFrame();
        window.Resize(720, 1280);
    }
}

}  // namespace
}  // namespace platform::gfx
