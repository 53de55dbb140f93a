/*
 * Opens one SDL window with its GL context, turns SDL events into window state and callbacks, and
 * answers questions about size, display and driver. The constructor runs TryOpen on the default
 * driver and, if that fails, on the offscreen one; what a success opened sits in window_, context_
 * and video_initialised_, which Close tears down. PollEvents passes each event through
 * HandleOwnEvent before the listeners, so they find focus, viewport and quit state already
 * updated.
 */
#include "platform/render/window.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <utility>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/render/gl.h"

#if defined(__EMSCRIPTEN__)
// The whole page goes full screen rather than the canvas alone, so that the
// page's notes stay over the game; the canvas follows the page's size. A refused
// request (no press of the player just before) waits for the next press.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, RequestPageFullscreen, (), {
    const root = document.documentElement;
    if (document.fullscreenElement || !root.requestFullscreen || window.seamroadFullscreenWaits)
        return;
    const kinds = ["pointerup", "touchend", "keydown"];
    const ask = () => root.requestFullscreen({navigationUI: "hide"});
    ask().catch(() => {
        window.seamroadFullscreenWaits = true;
        const again = () => {
            for (const kind of kinds) window.removeEventListener(kind, again, true);
            window.seamroadFullscreenWaits = false;
            if (!document.fullscreenElement) ask().catch(() => {});
        };
        for (const kind of kinds) window.addEventListener(kind, again, true);
    });
});
// clang-format on
#endif

namespace platform::gfx {
namespace {

// One kind of context to ask SDL for. Flavour() reports the flavour of the entry that worked and
// shader headers are chosen by flavour, so it must agree with the profile and version beside it.
struct ContextRequest {
    GlFlavour flavour;
    int profile;
    int major;
    int minor;
};

// Phones and browsers speak GLES only; desktops get a core context and keep GLES as the
// last resort, since the shaders are written for both.
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__) || defined(SEAMROAD_GLES)
constexpr ContextRequest kContextRequests[] = {{GlFlavour::ES_30, SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
#else
// Tried in order, and the first success wins: ES 3.0 is reached only when the window or the
// context for core 3.3 could not be created.
constexpr ContextRequest kContextRequests[] = {
    {GlFlavour::DESKTOP_CORE_33, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
    {GlFlavour::ES_30, SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
#endif

// Serves both as the hint value that forces the driver and as the name TryOpen compares with to
// set offscreen_.
constexpr const char* kOffscreenDriver = "offscreen";

// Not owned. TryOpen sets it only once a context exists and Close clears it, so a failed attempt
// never shows up in Current().
Window* current_window = nullptr;

}  // namespace

Window::Window(const WindowOptions& options) {
    std::string error;
    if (!options.headless) {
        if (TryOpen(options, error))
            return;
        LogWarning("window: the default video driver failed (" + error +
                   "); falling back to the offscreen driver");
    }
    // The offscreen driver renders through EGL on Mesa; SDL 2.26 needs no
    // EGL platform setting for it (it asks EGL for a surfaceless device).
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, kOffscreenDriver, SDL_HINT_OVERRIDE);
    // SDL reads the driver hint while video starts up inside TryOpen, so the hint has to be set
    // before this call and may be reset only after it.
    const bool opened = TryOpen(options, error);
    // The choice holds for this window only; the next one tries the default again.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // By now the error text is that of the offscreen attempt; the default driver's failure went to
    // the log only.
    if (!opened) {
        throw Error("window: no OpenGL context, not even offscreen: " + error);
    }
}

Window::~Window() {
    Close();
}

Window* Window::Current() {
    return current_window;
}

void Window::RequestFullscreen() {
#if defined(__EMSCRIPTEN__)
    RequestPageFullscreen();
#endif
}

// Answers true with a current context, or false with everything it opened undone and `error` set
// to the last failure. Where two requests fail, the text of the second replaces that of the first.
bool Window::TryOpen(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("video init: ") + SDL_GetError();
        return false;
    }
    video_initialised_ = true;
    for (const ContextRequest& request : kContextRequests) {
        // The attributes are global to SDL and shape the window's pixel format, so they must be
        // set before SDL_CreateWindow. Each request therefore starts from the defaults and makes a
        // window of its own instead of reusing the previous one.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, request.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, request.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.resizable)
            flags |= SDL_WINDOW_RESIZABLE;
        if (options.fullscreen)
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (window_ == nullptr) {
            error = std::string("window: ") + SDL_GetError();
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) {
            error = std::string("GL context: ") + SDL_GetError();
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            continue;
        }
        flavour_ = request.flavour;
        break;
    }
    // Giving video back lets the constructor's second attempt start it again with another driver.
    // It also has to happen here because a constructor that throws runs no destructor, so Close
    // would not be called.
    if (context_ == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        video_initialised_ = false;
        return false;
    }
    // Decided by the driver's name, not by which attempt this is, so it also holds when the
    // default choice ended up on the offscreen driver.
    offscreen_ = VideoDriver() == kOffscreenDriver;
    fullscreen_ = options.fullscreen;
    // The context must be current before the steps below: the swap interval, the viewport and the
    // version strings all belong to the current context.
    SDL_GL_MakeCurrent(window_, context_);
    current_window = this;
    SetVsync(options.vsync);
    ResetViewport();
    LogInfo("window: " + GlVersion() + " on " + GlRenderer() + " (" + VideoDriver() +
            " driver, swap interval " + std::to_string(swap_interval_) + ")");
    return true;
}

// Goes in reverse order of opening: context, window, video. Clearing each member makes a second
// call do nothing, and the comparison leaves another window's registration alone.
void Window::Close() {
    if (current_window == this)
        current_window = nullptr;
    if (context_ != nullptr)
        SDL_GL_DeleteContext(context_);
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    if (video_initialised_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_initialised_ = false;
}

void Window::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleOwnEvent(event);
        for (const EventListener& listener : listeners_)
            listener(event);
    }
}

void Window::AddEventListener(EventListener listener) {
    listeners_.push_back(std::move(listener));
}

void Window::HandleOwnEvent(const SDL_Event& event) {
    // One change can arrive as several events, such as minimised plus focus lost; the has_focus_
    // test lets only the first reach the callback. The flag changes before the callback runs, so
    // HasFocus() already gives the new answer inside it.
    auto lose_focus = [this] {
        if (!has_focus_)
            return;
        has_focus_ = false;
        if (on_focus_lost)
            on_focus_lost();
    };
    auto gain_focus = [this] {
        if (has_focus_)
            return;
        has_focus_ = true;
        if (on_focus_gained)
            on_focus_gained();
    };
    switch (event.type) {
        case SDL_QUIT:
            quit_requested_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            lose_focus();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            gain_focus();
            break;
        case SDL_WINDOWEVENT:
            // Events of other windows are skipped here, though PollEvents still hands them to the
            // listeners.
            if (event.window.windowID != SDL_GetWindowID(window_))
                break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    lose_focus();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    gain_focus();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The viewport is set before on_resize, so a callback that draws or changes
                    // the viewport starts from the new size and is not overwritten afterwards.
                    ResetViewport();
                    if (on_resize)
                        on_resize(DrawableSize());
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quit_requested_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            // Key repeats are left out; otherwise holding F11 would flip the mode back and forth.
            if (event.key.keysym.scancode == SDL_SCANCODE_F11 && event.key.repeat == 0) {
                ToggleFullscreen();
            }
            break;
        default:
            break;
    }
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

void Window::ResetViewport() {
    const PixelSize size = DrawableSize();
    glViewport(0, 0, size.width, size.height);
}

PixelSize Window::DrawableSize() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
    return size;
}

PixelSize Window::WindowSize() const {
    PixelSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

// For example, 2560 drawable pixels over a width of 1280 give 2.0. A width of 0 answers 1 rather
// than dividing by it.
float Window::PixelRatio() const {
    const PixelSize window = WindowSize();
    if (window.width <= 0)
        return 1.0f;
    return static_cast<float>(DrawableSize().width) / static_cast<float>(window.width);
}

// A display of 144 DPI gives 1.5. An unknown display, a failed query and a DPI of 0 or less all
// give 1.
float Window::DisplayDpiScale() const {
    float diagonal = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 ||
        diagonal <= 0.0f) {
        return 1.0f;
    }
    return diagonal / 96.0f;
}

int Window::DisplayRefreshRate() const {
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0)
        return 0;
    SDL_DisplayMode mode{};
    // SDL reports a rate of 0 when it is unspecified, so a successful call alone is not enough.
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    // Some drivers leave the current mode's rate out but list it with the modes.
    if (SDL_GetDisplayMode(display, 0, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 0;
}

// A refusal leaves fullscreen_ as it was, so ToggleFullscreen asks for the same mode again next
// time instead of the opposite one.
void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        LogWarning(std::string("window: fullscreen switch refused: ") + SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
    ResetViewport();
}

void Window::Resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    // Updates the viewport without waiting for the size event; on_resize is not called from here
    // but from PollEvents.
    ResetViewport();
}

// Stores what the driver accepted, not what was asked: if it refuses -1 but takes 1, the answer is
// 1; if it refuses both, the interval is set to 0 and the answer is 0.
int Window::SetVsync(bool vsync) {
    swap_interval_ = 0;
    if (vsync) {
        for (int interval : {-1, 1}) {
            if (SDL_GL_SetSwapInterval(interval) == 0) {
                swap_interval_ = interval;
                return swap_interval_;
            }
        }
    }
    SDL_GL_SetSwapInterval(0);
    return swap_interval_;
}

std::string Window::VideoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name != nullptr ? name : "";
}

// glGetString may return null, for instance on an error, and a std::string must not be built from
// null, hence the empty text.
std::string Window::GlVersion() const {
    const GLubyte* text = glGetString(GL_VERSION);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

std::string Window::GlRenderer() const {
    const GLubyte* text = glGetString(GL_RENDERER);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace platform::gfx
