// The Dear ImGui side of the window: context, SDL2 backend, our own GL renderer
// of the draw data (gui_renderer.h), the pointer, fonts that follow the display,
// and the frame bracket.
//
// Text is set in Inter (Debian's fonts-inter) when its file is there and reads
// as a font; otherwise a warning names the file and Dear ImGui's built-in font
// takes its place, so the UI never goes without text.
//
// Pointer input (mouse, and touches, which SDL also reports as mouse events)
// comes from the window's event stream, so a click that a test pushes into
// SDL's queue takes exactly the path a player's click takes.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/render/window.h"

struct ImFont;
struct ImGuiContext;

namespace platform::gfx {

class GuiRenderer;

/// One per window. Needs the window's GL context current for its whole life.
class GuiContext {
public:
    /// Font height in pixels at a UI scale of 1 (a 720-pixel-high screen).
    static constexpr float kBaseFontPixels = 18.0f;

    /// Physical size of the smallest control a thumb hits reliably, in millimetres.
    static constexpr float kMinTouchMillimetres = 9.0f;

    /// The UI font where the system installs it (the first of the known places
    /// that exists; the first of them when none does, so a warning can name it).
    static std::filesystem::path DefaultFontFile();

    /// Sets text in `font_file` (TrueType or OpenType); a missing or unreadable
    /// file logs a warning naming it and falls back to the built-in font.
    explicit GuiContext(Window& window, std::filesystem::path font_file = DefaultFontFile());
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
    /// The GL renderer of the UI's draw data, which EndFrame draws through.
    GuiRenderer& Renderer() { return *renderer_; }

    /// UI size factor, clamped to 0.6..4: in landscape the window's height over
    /// 720 points; in portrait its height over 1280 points, but never more than
    /// its width over 540, so a reference screen is 720 high in landscape and
    /// 1280 high (540 to 720 wide) in portrait.
    float UiScale() const { return ui_scale_; }
    /// Whether text is set in Dear ImGui's built-in font (the font file failed).
    bool UsesBuiltInFont() const { return built_in_font_; }
    /// The display's dots per inch where SDL tells them; otherwise a phone's 400
    /// for a portrait window and a desktop's 96 for a landscape one.
    float DotsPerInch() const;
    /// kMinTouchMillimetres in UI coordinates (window points) on this display.
    float MinTouchSize() const;
    /// The loaded font that draws text `ui_pixels` high (UI coordinates) most
    /// sharply: the base font and copies at 2 and 4 times its size.
    ImFont* FontFor(float ui_pixels) const;
    /// Height of body text in UI coordinates, the player's text scale included.
    float BaseFontSize() const { return kBaseFontPixels * ui_scale_ * TextScale(); }

    /// The player's factor on every text of the UI (1 to 2; values outside are
    /// clamped, NaN counts as 1). Process-wide, like the player's setting; the
    /// next frame draws with it. A text that would outgrow its box at the larger
    /// size is drawn as large as the box allows, never below the plain size.
    static void SetTextScale(float scale);
    static float TextScale();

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
    void LoadFonts(float pixels);

    Window& window_;
    std::filesystem::path font_file_;
    // The font file's bytes, read once; the atlas reads them on every rebuild.
    std::vector<unsigned char> font_data_;
    bool built_in_font_ = false;
    ImGuiContext* context_ = nullptr;
    std::unique_ptr<GuiRenderer> renderer_;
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
