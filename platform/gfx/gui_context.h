// The Dear ImGui side of the window: context, SDL2 and OpenGL3 backends, the
// pointer, fonts that follow the display, and the frame bracket.
//
// Pointer input (mouse, and touches, which SDL also reports as mouse events)
// comes from the window's event stream, so a click that a test pushes into
// SDL's queue takes exactly the path a player's click takes.
#pragma once

#include <SDL.h>

#include "platform/gfx/window.h"

struct ImFont;
struct ImGuiContext;

namespace platform::gfx {

/// One per window. Needs the window's GL context current for its whole life.
class GuiContext {
public:
    /// Font height in pixels at a UI scale of 1 (a 720-pixel-high screen).
    static constexpr float kBaseFontPixels = 18.0f;

    explicit GuiContext(Window& window);
    ~GuiContext();
    GuiContext(const GuiContext&) = delete;
    GuiContext& operator=(const GuiContext&) = delete;

    /// Feeds one SDL event to the UI (keys, text, wheel, pointer, touch).
    void HandleEvent(const SDL_Event& event);

    /// Starts a UI frame: scale, fonts, pointer, ImGui::NewFrame. Widgets may be
    /// drawn until EndFrame.
    void BeginFrame();
    /// Ends the UI frame and draws it over whatever was rendered.
    void EndFrame();
    bool InFrame() const { return in_frame_; }

    /// UI size factor: the shorter side of the window over 720 points, clamped to
    /// 0.6..4, so the same screens fit a phone in either orientation and a desktop.
    float UiScale() const { return ui_scale_; }
    /// The loaded font that draws text `ui_pixels` high (UI coordinates) most
    /// sharply: the base font and copies at 2 and 4 times its size.
    ImFont* FontFor(float ui_pixels) const;
    /// Height of body text in UI coordinates.
    float BaseFontSize() const { return kBaseFontPixels * ui_scale_; }

    /// The screen size in UI coordinates (the window's points).
    float ScreenWidth() const;
    float ScreenHeight() const;

    /// Whether the UI wants the pointer or the keyboard this frame (the game
    /// should then ignore them).
    bool WantsPointer() const;
    bool WantsKeyboard() const;

    /// Pushes a left click at (x, y) in window points into SDL's event queue: a
    /// move, a press and a release, to be polled by the window like any click.
    /// Two frames after it (poll, draw; poll, draw) a button under (x, y) reports
    /// the click. A window that first appears in a frame is laid out in its
    /// second frame, so click only on widgets drawn for at least two frames.
    static void PushClick(float x, float y);

private:
    void UpdateScale();

    Window& window_;
    ImGuiContext* context_ = nullptr;
    float ui_scale_ = 1.0f;
    float font_pixels_ = 0.0f;
    ImFont* fonts_[3] = {nullptr, nullptr, nullptr};
    bool in_frame_ = false;
    // Pointer state from the event stream; a press is kept for one frame even
    // when its release arrives in the same poll, so no click is lost.
    float pointer_x_ = -1.0f;
    float pointer_y_ = -1.0f;
    bool pointer_known_ = false;
    bool pointer_down_ = false;
    bool pointer_pressed_ = false;
};

}  // namespace platform::gfx
