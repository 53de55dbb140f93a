/*
 * Runs Dear ImGui on an SDL window and keeps its fonts and sizes matched to that window.
 * HandleEvent collects input between frames; BeginFrame then applies scale and pointer state and
 * opens the frame, and EndFrame renders it. Mouse position and buttons are held here and written
 * into ImGui's IO by hand, while keys, text and wheel go through the SDL backend. ImGui's current
 * context is a global, so the methods that enter ImGui from outside select their own first.
 */
#include "platform/gfx/gui_context.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform::gfx {

GuiContext::GuiContext(Window& window) : window_(window) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // window layouts are code, never a file in the working folder
    io.LogFilename = nullptr;
    const char* glsl =
        window.Flavour() == GlFlavour::ES_30 ? "#version 300 es" : "#version 330 core";
    if (!ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.Context()) ||
        !ImGui_ImplOpenGL3_Init(glsl)) {
        // The destructor does not run for a constructor that throws, so the context is destroyed
        // here.
        ImGui::DestroyContext(context_);
        throw std::runtime_error("gui: the Dear ImGui backends did not start");
    }
    // Device objects first, so that the font texture made for the UI scale is
    // the only one and is never made twice.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    // font_pixels_ is still 0, so this first call always builds the fonts.
    UpdateScale();
}

GuiContext::~GuiContext() {
    ImGui::SetCurrentContext(context_);
    // A frame left open is closed before shutdown. The backends go before the context because they
    // keep their data in it.
    if (in_frame_)
        ImGui::EndFrame();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
}

void GuiContext::HandleEvent(const SDL_Event& event) {
    ImGui::SetCurrentContext(context_);
    switch (event.type) {
        // Motion and button events return early and never reach the SDL backend; only the left
        // button is tracked.
        case SDL_MOUSEMOTION:
            pointer_x_ = static_cast<float>(event.motion.x);
            pointer_y_ = static_cast<float>(event.motion.y);
            pointer_known_ = true;
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            pointer_x_ = static_cast<float>(event.button.x);
            pointer_y_ = static_cast<float>(event.button.y);
            pointer_known_ = true;
            if (event.button.button == SDL_BUTTON_LEFT) {
                pointer_down_ = event.type == SDL_MOUSEBUTTONDOWN;
                // Latched until the next BeginFrame, whatever the release does in the meantime.
                if (pointer_down_)
                    pointer_pressed_ = true;
            }
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE)
                pointer_known_ = false;
            break;
        default:
            break;
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
}

void GuiContext::UpdateScale() {
    const PixelSize window = window_.WindowSize();
    // At least 1, so a window with a zero side still gives a valid scale. A 1920 x 1080 window
    // gives 1.5; a shorter side of 360 gives 0.5, raised to 0.6.
    const float shorter = static_cast<float>(std::max(1, std::min(window.width, window.height)));
    ui_scale_ = std::clamp(shorter / 720.0f, 0.6f, 4.0f);
    // Glyphs are rasterised at the drawable's density and drawn back at the
    // window's scale, so text stays sharp on high-DPI screens.
    const float density = std::max(1.0f, window_.PixelRatio());
    const float pixels = std::round(kBaseFontPixels * ui_scale_ * density);
    // BeginFrame comes here every frame, and rebuilding the font atlas is costly, so it happens
    // only when the rounded pixel size changes.
    if (pixels == font_pixels_)
        return;
    font_pixels_ = pixels;
    ImGuiIO& io = ImGui::GetIO();
    // Destroys the old fonts, so any ImFont pointer kept from FontFor is invalid after a size
    // change; ask for it again each frame.
    io.Fonts->Clear();
    const float multiples[3] = {1.0f, 2.0f, 4.0f};
    for (int i = 0; i < 3; ++i) {
        ImFontConfig config;
        config.SizePixels = pixels * multiples[i];
        config.OversampleH = 1;
        config.OversampleV = 1;
        config.PixelSnapH = true;
        fonts_[i] = io.Fonts->AddFontDefault(&config);
    }
    // At scale 1.5 and density 2 the base font is rasterised at 18 * 1.5 * 2 = 54 pixels and drawn
    // at 27, which equals BaseFontSize.
    io.FontGlobalScale = 1.0f / density;
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    // ScaleAllSizes multiplies the current values, so the style is reset first. Otherwise two
    // rebuilds at 1.5 would scale by 2.25.
    ImGui::GetStyle() = ImGuiStyle();
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 6.0f;
    style.FrameRounding = 6.0f;
    style.ScaleAllSizes(ui_scale_);
}

void GuiContext::BeginFrame() {
    ImGui::SetCurrentContext(context_);
    if (in_frame_)
        return;
    // Must precede NewFrame, which locks the font atlas until the frame ends.
    UpdateScale();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The pointer comes from the event stream (see HandleEvent), which also
    // serves windows without input focus, such as the offscreen one.
    io.MousePos = pointer_known_ ? ImVec2(pointer_x_, pointer_y_) : ImVec2(-FLT_MAX, -FLT_MAX);
    // When press and release come in one poll, pointer_down_ is already false but the latch still
    // shows one frame down. The next frame shows the button up, which completes the click.
    io.MouseDown[0] = pointer_down_ || pointer_pressed_;
    pointer_pressed_ = false;
    // ImGui requires a time step above zero.
    io.DeltaTime = std::max(io.DeltaTime, 1e-4f);
    ImGui::NewFrame();
    in_frame_ = true;
}

void GuiContext::EndFrame() {
    ImGui::SetCurrentContext(context_);
    if (!in_frame_)
        return;
    in_frame_ = false;
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Takes the base font up to 1.4 times its size, the double up to 2.8 times, then the quadruple. At
// scale 1 the changes come above 25.2 and 50.4 pixels.
ImFont* GuiContext::FontFor(float ui_pixels) const {
    const float base = BaseFontSize();
    if (ui_pixels > base * 2.8f)
        return fonts_[2];
    if (ui_pixels > base * 1.4f)
        return fonts_[1];
    return fonts_[0];
}

float GuiContext::ScreenWidth() const {
    return static_cast<float>(window_.WindowSize().width);
}

float GuiContext::ScreenHeight() const {
    return static_cast<float>(window_.WindowSize().height);
}

bool GuiContext::WantsPointer() const {
    ImGui::SetCurrentContext(context_);
    // ImGui works this out in NewFrame, so the answer dates from the latest BeginFrame.
    return ImGui::GetIO().WantCaptureMouse;
}

bool GuiContext::WantsKeyboard() const {
    ImGui::SetCurrentContext(context_);
    return ImGui::GetIO().WantCaptureKeyboard;
}

void GuiContext::PushClick(float x, float y) {
    const auto ix = static_cast<Sint32>(std::lround(x));
    const auto iy = static_cast<Sint32>(std::lround(y));
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = ix;
    event.motion.y = iy;
    SDL_PushEvent(&event);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        // SDL_Event is a union, so it is cleared before the button fields replace the motion
        // fields.
        event = SDL_Event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = ix;
        event.button.y = iy;
        SDL_PushEvent(&event);
    }
}

}  // namespace platform::gfx
