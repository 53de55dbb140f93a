#include <gtest/gtest.h>
#include <imgui.h>

#include "gfx_test_support.h"
#include "platform/gfx/gui_context.h"
#include "platform/gfx/immediate_gui.h"
#include "platform/gfx/ui_rect.h"
#include "platform/gfx/window.h"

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
