// Presentation: what a player sees and hears, joined to the engine's frame loop.
//
// It opens the window (offscreen where there is no display), the renderer,
// the UI, the audio device and the SDL input bridge, and registers itself as
// the engine's frame hooks:
//   PollInput  SDL events → engine input, UI pointer, F3 / F11 / F12, quit
//   Render     the active scene through its main camera
//   BeginGui   the UI frame: anchored UI elements, then the immediate area in
//              which the components' OnGUI draw (gui::Button, gui::Label)
//   EndGui     the F3 overlay, advertising placeholders, UI drawn over the scene
//   EndFrame   a requested screenshot, then the buffer swap
// RunUntilQuit paces the frames (see frame_pacer.h): without vsync to the
// display's refresh rate, and never above the frame cap or a scene's FrameRateCap.
// Losing focus (or going to the background) pauses input and sound and calls
// on_focus_lost, where the game pauses and flushes its stored settings.
//
// Frame thread only; one at a time, made after the Engine and dropped before it.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/app/sdl_input.h"
#include "platform/audio/audio_device.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/window.h"
#include "platform/scene/frame_hooks.h"
#include "platform/ui/debug_overlay.h"
#include "platform/ui/gui_context.h"

namespace platform {
class Engine;
}

namespace platform::gfx {

struct PresentationOptions {
    WindowOptions window;
    /// Open the audio device (the shared mixer is always there).
    bool audio = true;
    /// Where F12 writes; empty means DefaultScreenshotFolder().
    std::filesystem::path screenshot_folder;
    /// At most this many frames a second in RunUntilQuit; 0: no cap of its own
    /// (the display's rate). Negative throws platform::Error.
    int max_fps = 0;
};

class Presentation final : public FrameHooks {
public:
    /// Throws platform::Error when no GL context can be had (see Window).
    explicit Presentation(Engine& engine, PresentationOptions options = {});
    ~Presentation() override;
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    /// Called after input and sound were paused, when the window loses focus or
    /// the app goes to the background; and when it comes back.
    std::function<void()> on_focus_lost;
    std::function<void()> on_focus_gained;

    /// Runs frames with the measured real time step until the window is closed
    /// or Application::Quit is asked, each paced to FrameRate(). In a browser the
    /// page's animation frames drive them and the call never returns: the
    /// presentation, its engine and whatever the frames use must live on.
    void RunUntilQuit();
    /// The frames a second RunUntilQuit waits for after this frame (0: none, the
    /// swap waits): see PacedFrameRate, with the lowest active FrameRateCap.
    double FrameRate(Engine& engine) const;

    /// Writes the next finished frame (scene and UI) to `path` as PNG at the
    /// end of that frame. A failure is logged as an error; the game goes on.
    void RequestScreenshot(std::filesystem::path path);
    /// The file the last screenshot went to; empty before the first.
    const std::filesystem::path& LastScreenshot() const { return last_screenshot_; }

    Window& GetWindow() { return *window_; }
    SceneRenderer& GetRenderer() { return *renderer_; }
    GuiContext& GetGui() { return *gui_; }
    DebugOverlay& GetDebugOverlay() { return overlay_; }
    SdlInput& GetInput() { return *input_; }
    bool IsAudioOpen() const { return audio_ && audio_->IsOpen(); }

    // FrameHooks
    void PollInput(Engine& engine) override;
    void Render(Engine& engine) override;
    void BeginGui(Engine& engine) override;
    void EndGui(Engine& engine) override;
    void EndFrame(Engine& engine) override;

private:
    void HandleEvent(const SDL_Event& event);
    void DrawUiElements(Engine& engine);
    // Whether a shown UI element takes the pointer at `position` (Input's screen
    // pixels): the hit test the engine's input asks about each new touch.
    bool UiTakesPointerAt(Vector2 position) const;

    Engine& engine_;
    std::filesystem::path screenshot_folder_;
    int max_fps_ = 0;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GuiContext> gui_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<AudioDevice> audio_;
    DebugOverlay overlay_;
    std::filesystem::path pending_screenshot_;
    std::filesystem::path last_screenshot_;
};

}  // namespace platform::gfx
