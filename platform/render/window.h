// The game's window and its OpenGL context.
//
// One SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 on phones, and
// as a fallback where the driver offers no desktop core context); GL functions
// come through libepoxy. Where no display can be opened, SDL's "offscreen"
// video driver (EGL on Mesa) gives the same context, so the game, its
// screenshots and the render tests run headless.
//
// Sections:
//   WindowOptions   what to open
//   Window          events, size, fullscreen, vsync, buffer swap
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::gfx {

/// Which shading language the context speaks; shaders prepend the matching header.
enum class GlFlavour { DESKTOP_CORE_33, ES_30 };

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct WindowOptions {
    std::string title = "Seamroad";
    int width = 1280;  // window size in screen coordinates (points)
    int height = 720;
    /// Skip the default video driver and use SDL's offscreen driver at once.
    bool headless = false;
    bool resizable = true;
    bool fullscreen = false;
    /// Swap interval wanted: adaptive (-1), then 1, then 0 as the driver allows. Off: 0.
    bool vsync = true;
};

/// An open window with a current GL context. Construction throws platform::Error
/// naming the step that failed (video init, window, context) when neither the
/// default nor the offscreen driver gives a context. One window at a time.
class Window {
public:
    using EventListener = std::function<void(const SDL_Event& event)>;

    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drains SDL's event queue. Handles what belongs to the window itself
    /// (resize, focus, background, quit, F11), then hands every event to the
    /// listeners in the order they were added.
    void PollEvents();
    /// Adds a listener for every polled event; it lives as long as the window.
    void AddEventListener(EventListener listener);

    /// Called when the window loses input focus or the app goes to the background
    /// (the game pauses and flushes stored settings there), and when it comes back.
    std::function<void()> on_focus_lost;
    std::function<void()> on_focus_gained;
    /// Called after the drawable changed size, with the new size in pixels.
    std::function<void(PixelSize drawable)> on_resize;

    /// True once the user asked to close the window (or SDL_QUIT arrived).
    bool QuitRequested() const { return quit_requested_; }
    void RequestQuit() { quit_requested_ = true; }
    bool HasFocus() const { return has_focus_; }

    /// Presents the back buffer.
    void SwapBuffers();
    /// Makes the GL viewport cover the whole drawable (done on every resize too).
    void ResetViewport();

    PixelSize DrawableSize() const;  // pixels
    PixelSize WindowSize() const;    // screen coordinates
    /// Drawable pixels per screen coordinate (2 on a typical high-DPI screen).
    float PixelRatio() const;
    /// The display's DPI over 96, 1 where SDL cannot tell.
    float DisplayDpiScale() const;
    /// The refresh rate of the window's display in Hz; 0 where SDL cannot tell.
    int DisplayRefreshRate() const;

    /// The open window; null while none is open (headless runs without rendering).
    static Window* Current();

    /// Asks for full screen where starting to play wants it. In the browser the
    /// page goes full screen; the browser grants that only just after a press of
    /// the player, so a refused request is made again at the player's next press
    /// or touch. On the desktop nothing changes: the player's F11 decides there.
    void RequestFullscreen();

    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool IsFullscreen() const { return fullscreen_; }
    /// Asks for a new window size in screen coordinates (ignored while fullscreen).
    void Resize(int width, int height);

    /// Applies the vsync choice; answers the swap interval the driver took.
    int SetVsync(bool vsync);
    int SwapInterval() const { return swap_interval_; }

    /// True when the offscreen driver serves this window (no display).
    bool IsOffscreen() const { return offscreen_; }
    std::string VideoDriver() const;
    GlFlavour Flavour() const { return flavour_; }
    /// The context's GL_VERSION and GL_RENDERER strings.
    std::string GlVersion() const;
    std::string GlRenderer() const;

    SDL_Window* Handle() const { return window_; }
    SDL_GLContext Context() const { return context_; }

private:
    bool TryOpen(const WindowOptions& options, std::string& error);
    void Close();
    void HandleOwnEvent(const SDL_Event& event);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool video_initialised_ = false;
    bool offscreen_ = false;
    bool fullscreen_ = false;
    bool has_focus_ = true;
    bool quit_requested_ = false;
    int swap_interval_ = 0;
    GlFlavour flavour_ = GlFlavour::DESKTOP_CORE_33;
    std::vector<EventListener> listeners_;
};

}  // namespace platform::gfx
