/*
 * Joins a window, its renderer, the UI, an input bridge and an optional audio device to the
 * engine, which then drives them through the frame hooks. Window events arrive during PollInput
 * and pass through HandleEvent to the UI, to the input bridge and to the shortcut keys. Drawing
 * runs from Render to BeginGui and EndGui, and EndFrame shows the result, so a screenshot request
 * is only a stored path until then. RunUntilQuit measures the time between frames and hands it to
 * the engine, in a loop of its own or in one the browser owns.
 */
#include "platform/app/presentation.h"

#include <imgui.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/ad_overlay.h"
#include "platform/audio/audio_mixer.h"
#include "platform/base/application.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/render/frame_pacer.h"
#include "platform/render/screenshot.h"
#include "platform/scene/engine.h"
#include "platform/services/ad_service.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/ui_element.h"

namespace platform::gfx {

// Builds the parts in order of need: the UI and the renderer take the window, so it comes first.
// The hit test and the frame hooks are registered last, because a throw in an earlier step skips
// the destructor and would leave the engine calling a dead object.
Presentation::Presentation(Engine& engine, PresentationOptions options)
    : engine_(engine),
      screenshot_folder_(options.screenshot_folder.empty() ? DefaultScreenshotFolder()
                                                           : options.screenshot_folder),
      max_fps_(options.max_fps) {
    // Checked before the window opens: -1 throws with nothing on screen, 0 passes as no cap.
    if (max_fps_ < 0) {
        throw Error("presentation: max_fps must be 0 (no cap) or positive, got " +
                    std::to_string(max_fps_));
    }
    window_ = std::make_unique<Window>(options.window);
    gui_ = std::make_unique<GuiContext>(*window_);
    renderer_ = std::make_unique<SceneRenderer>(window_->Flavour());
    input_ = std::make_unique<SdlInput>(engine.GetInput());
    if (options.audio)
        audio_ = std::make_unique<AudioDevice>(AudioMixer::Shared());
    window_->AddEventListener([this](const SDL_Event& event) { HandleEvent(event); });
    // Input is paused first, so held keys are already released when the game's own callback runs.
    // The callback is looked up at each call and may therefore be set after construction.
    window_->on_focus_lost = [this] {
        input_->SetPaused(true);
        if (audio_)
            audio_->SetPaused(true);
        if (on_focus_lost)
            on_focus_lost();
    };
    window_->on_focus_gained = [this] {
        input_->SetPaused(false);
        if (audio_)
            audio_->SetPaused(false);
        if (on_focus_gained)
            on_focus_gained();
    };
    engine.GetInput().SetUiHitTest([this](Vector2 position) { return UiTakesPointerAt(position); });
    engine.AddFrameHooks(this);
}

Presentation::~Presentation() {
    // The engine lets go of this object before its parts are torn down, so no hook or hit test can
    // reach a null pointer.
    engine_.RemoveFrameHooks(this);
    engine_.GetInput().SetUiHitTest(nullptr);
    // GL deletes objects in whichever context is current, so this window's context is made current
    // before the renderer and the UI go. The window goes last because they depend on it.
    SDL_GL_MakeCurrent(window_->Handle(), window_->Context());
    audio_.reset();
    input_.reset();
    renderer_.reset();
    gui_.reset();
    window_.reset();
}

#if defined(__EMSCRIPTEN__)
void Presentation::RunUntilQuit() {
    // The browser owns the frame loop: one frame per animation frame (it paces
    // them to the display), and this call never returns; the page keeps the
    // game alive. A failure ends the loop with its message on standard error,
    // which the page shows.
    struct Loop {
        Presentation* presentation;
        Uint64 previous;
    };
    // Static, because the loop callback keeps a pointer to it and runs long after this function's
    // stack frame is gone.
    static Loop loop{this, SDL_GetPerformanceCounter()};
    emscripten_set_main_loop_arg(
        [](void* data) {
            auto& state = *static_cast<Loop*>(data);
            const Uint64 now = SDL_GetPerformanceCounter();
            const auto seconds =
                static_cast<float>(static_cast<double>(now - state.previous) /
                                   static_cast<double>(SDL_GetPerformanceFrequency()));
            state.previous = now;
            // No caller is left to catch an exception here, so it is logged and the loop cancelled
            // rather than running further frames on a broken state.
            try {
                state.presentation->engine_.RunFrame(seconds);
            } catch (const std::exception& error) {
                emscripten_cancel_main_loop();
                LogError(std::string("seamroad: ") + error.what());
            }
        },
        &loop, 0, true);
}
#else
void Presentation::RunUntilQuit() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // Taken just before the loop, so the first step is close to zero and leaves out the loading
    // time.
    Uint64 previous = SDL_GetPerformanceCounter();
    FramePacer pacer;
    while (!window_->QuitRequested() && !Application::IsQuitRequested()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        // Divided as double and only then narrowed: 16,000,000 ticks at 1,000,000,000 a second
        // give 0.016.
        const auto seconds = static_cast<float>(static_cast<double>(now - previous) / frequency);
        // Stored before the frame runs, so the next step includes this frame's work and its wait.
        previous = now;
        engine_.RunFrame(seconds);
        // Asked again after each frame, so a cap that a scene adds or drops takes effect at once.
        pacer.WaitForNextFrame(FrameRate(engine_));
    }
}
#endif

double Presentation::FrameRate(Engine& engine) const {
    double scene_cap = 0.0;
    for (const Handle<FrameRateCap>& cap : engine.FindComponents<FrameRateCap>()) {
        const double rate = cap->frames_per_second;
        // Zero stands for "no cap yet", so the first usable rate is taken as it is rather than
        // compared with 0. Enabled caps of 60 and 30 with a disabled 20 give 30; zero, negative,
        // infinite and NaN rates are ignored.
        if (cap->IsEnabled() && std::isfinite(rate) && rate > 0.0)
            scene_cap = scene_cap > 0.0 ? std::min(scene_cap, rate) : rate;
    }
    return PacedFrameRate(window_->DisplayRefreshRate(), window_->SwapInterval(), max_fps_,
                          scene_cap);
}

// A second request before the frame ends replaces the first, and an empty path cancels it.
void Presentation::RequestScreenshot(std::filesystem::path path) {
    pending_screenshot_ = std::move(path);
}

void Presentation::HandleEvent(const SDL_Event& event) {
    gui_->HandleEvent(event);
    input_->HandleEvent(event, *window_);
    // The shortcuts sit outside the input bridge, so they work while it is paused. Repeats are
    // skipped, or holding F12 would ask for a screenshot again and again.
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        if (event.key.keysym.scancode == SDL_SCANCODE_F3)
            overlay_.Toggle();
        if (event.key.keysym.scancode == SDL_SCANCODE_F12) {
            RequestScreenshot(TimestampedScreenshotPath(screenshot_folder_));
        }
    }
}

void Presentation::PollInput(Engine& engine) {
    window_->PollEvents();
    // Passes a closed window on as an application quit, for code that asks only Application.
    if (window_->QuitRequested())
        Application::Quit();
    overlay_.RecordFrame(engine.GetTime().GetUnscaledDeltaTime());
}

void Presentation::Render(Engine& engine) {
    renderer_->Render(engine, window_->DrawableSize());
}

void Presentation::DrawUiElements(Engine& engine) {
    const std::vector<Handle<UiElement>> elements = UiElementsInDrawOrder(engine);
    UiFrame frame{gui_->ScreenWidth(), gui_->ScreenHeight(), gui_->UiScale(), gui_.get()};
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    // Settled once for the whole list before anything is drawn, so the elements agree on which one
    // has the pointer.
    frame.pointer_target = PointerTargetAt(elements, frame, pointer.x, pointer.y);
    // One borderless window covering the screen holds every element; it stays
    // behind the immediate area and the overlays.
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(frame.screen_width, frame.screen_height));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("##screens", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse);
    // Begin has already read both style values, so they are popped here and do not reach windows
    // begun inside the elements. The count must match the pushes above.
    ImGui::PopStyleVar(2);
    for (const Handle<UiElement>& handle : elements) {
        // A click handler may have hidden or destroyed what comes next.
        UiElement* element = handle.Get();
        if (element == nullptr || !element->IsActiveAndEnabled())
            continue;
        element->DrawUi(frame);
    }
    // ImGui requires End after Begin whatever Begin returned, which is why its result is not
    // tested.
    ImGui::End();
}

bool Presentation::UiTakesPointerAt(Vector2 position) const {
    const PixelSize drawable = window_->DrawableSize();
    // An empty drawable would mean dividing by zero below, and nothing on it can be hit.
    if (drawable.width <= 0 || drawable.height <= 0)
        return false;
    // Input's screen pixels (origin at the bottom left) to the UI's points (top left).
    UiFrame frame{gui_->ScreenWidth(), gui_->ScreenHeight(), gui_->UiScale(), gui_.get()};
    // With a drawable of 1600x1200 and a UI of 800x600, position (400, 900) becomes x = 200 and y
    // = (1 - 0.75) * 600 = 150.
    const float x = position.x / static_cast<float>(drawable.width) * frame.screen_width;
    const float y = (1.0f - position.y / static_cast<float>(drawable.height)) * frame.screen_height;
    return PointerTargetAt(UiElementsInDrawOrder(engine_), frame, x, y) != nullptr;
}

void Presentation::BeginGui(Engine& engine) {
    gui_->BeginFrame();
    DrawUiElements(engine);
    gui::BeginImmediateArea();
}

// Closes the area BeginGui opened, then draws what belongs on top of it. The UI frame must end
// last, since nothing can be added to it afterwards.
void Presentation::EndGui(Engine& /*engine*/) {
    gui::EndImmediateArea();
    overlay_.Draw(renderer_->LastStats(), gui_->UiScale());
    DrawAdvertising(Advertising(), gui_->UiScale());
    gui_->EndFrame();
}

void Presentation::EndFrame(Engine& /*engine*/) {
    if (!pending_screenshot_.empty()) {
        // Cleared before the attempt, so a failed save is logged once and not tried again every
        // frame.
        std::filesystem::path path = std::exchange(pending_screenshot_, {});
        try {
            SaveScreenshot(path, *window_);
            last_screenshot_ = path;
            LogInfo("screenshot: " + path.string());
        } catch (const std::exception& error) {
            LogError(error.what());
        }
    }
    // Swapped after the screenshot, because the back buffer's contents are undefined once it has
    // been shown.
    window_->SwapBuffers();
}

}  // namespace platform::gfx
