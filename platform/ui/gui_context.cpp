#include "platform/ui/gui_context.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/ui/gui_renderer.h"

namespace platform::gfx {
namespace {

std::uint32_t BigEndian(const std::vector<unsigned char>& data, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | data[at + static_cast<std::size_t>(i)];
    return value;
}

/// Whether `data` opens with an sfnt table directory (TrueType or OpenType)
/// whose tables all lie inside the data and include those text needs. The font
/// parser trusts the offsets it reads, so a cut or foreign file must stop here.
bool HasSoundTableDirectory(const std::vector<unsigned char>& data) {
    if (data.size() < 12)
        return false;
    const std::uint32_t version = BigEndian(data, 0, 4);
    if (version != 0x00010000u && version != 0x4F54544Fu /* OTTO */ && version != 0x74727565u)
        return false;
    const std::size_t tables = BigEndian(data, 4, 2);
    if (tables == 0 || 12 + tables * 16 > data.size())
        return false;
    int needed = 0;
    bool outlines = false;
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = 12 + i * 16;
        const std::uint32_t tag = BigEndian(data, record, 4);
        const std::uint64_t offset = BigEndian(data, record + 8, 4);
        const std::uint64_t length = BigEndian(data, record + 12, 4);
        if (offset + length > data.size())
            return false;
        for (const char* name : {"cmap", "head", "hhea", "hmtx", "maxp"})
            needed += tag == BigEndian(std::vector<unsigned char>(name, name + 4), 0, 4) ? 1 : 0;
        outlines = outlines || tag == 0x676C7966u /* glyf */ || tag == 0x43464620u /* CFF */;
    }
    return needed == 5 && outlines;
}

/// The bytes of `file` when it reads as a font that has Latin letters; empty
/// otherwise, with `problem` saying why.
std::vector<unsigned char> ReadFontFile(const std::filesystem::path& file, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot be opened";
        return {};
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // Dear ImGui asserts on font data it cannot parse, so the file is checked
    // here with the same parser before the atlas sees it.
    if (!HasSoundTableDirectory(data)) {
        problem = "is not a TrueType or OpenType font (its table directory is cut or foreign)";
        return {};
    }
    stbtt_fontinfo info;
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset) ||
        stbtt_FindGlyphIndex(&info, 'A') == 0) {
        problem = "is not a TrueType or OpenType font with Latin letters";
        return {};
    }
    return data;
}

}  // namespace

std::filesystem::path GuiContext::DefaultFontFile() {
    static const char* const kPlaces[] = {
        "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf",
        "/usr/share/fonts/truetype/inter/Inter-SemiBold.ttf",
        "/usr/share/fonts/opentype/inter/Inter-Regular.otf",
    };
    for (const char* place : kPlaces) {
        std::error_code error;
        if (std::filesystem::is_regular_file(place, error))
            return place;
    }
    return kPlaces[0];
}

GuiContext::GuiContext(Window& window, std::filesystem::path font_file)
    : window_(window), font_file_(std::move(font_file)) {
    std::string problem;
    font_data_ = ReadFontFile(font_file_, problem);
    if (font_data_.empty()) {
        built_in_font_ = true;
        LogWarning("gui: the font file " + font_file_.string() + " " + problem +
                   "; using the built-in font");
    }
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // window layouts are code, never a file in the working folder
    io.LogFilename = nullptr;
    if (!ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.Context())) {
        ImGui::DestroyContext(context_);
        throw Error("gui: Dear ImGui's SDL2 backend did not start");
    }
    try {
        // The renderer first, so that the font texture made for the UI scale is
        // the only one and is never made twice.
        renderer_ = std::make_unique<GuiRenderer>(window.Flavour());
        UpdateScale();
    } catch (...) {
        renderer_.reset();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(context_);
        throw;
    }
}

GuiContext::~GuiContext() {
    ImGui::SetCurrentContext(context_);
    if (in_frame_)
        ImGui::EndFrame();
    // The GL objects go while the window's context is still current.
    renderer_.reset();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
}

void GuiContext::HandleEvent(const SDL_Event& event) {
    ImGui::SetCurrentContext(context_);
    switch (event.type) {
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
    const float width = static_cast<float>(std::max(1, window.width));
    const float height = static_cast<float>(std::max(1, window.height));
    const float scale =
        height > width ? std::min(height / 1280.0f, width / 540.0f) : height / 720.0f;
    ui_scale_ = std::clamp(scale, 0.6f, 4.0f);
    // Glyphs are rasterised at the drawable's density and drawn back at the
    // window's scale, so text stays sharp on high-DPI screens.
    const float density = std::max(1.0f, window_.PixelRatio());
    const float pixels = std::round(kBaseFontPixels * ui_scale_ * density);
    if (pixels == font_pixels_)
        return;
    font_pixels_ = pixels;
    LoadFonts(pixels);
    ImGuiIO& io = ImGui::GetIO();
    io.FontGlobalScale = 1.0f / density;
    renderer_->UploadFontAtlas();
    // The texture holds the glyphs now; the atlas's own pixels (an alpha and an
    // RGBA copy, megabytes on a tall screen) are built again by the next LoadFonts.
    io.Fonts->ClearTexData();
    ImGui::GetStyle() = ImGuiStyle();
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 6.0f;
    style.FrameRounding = 6.0f;
    style.ScaleAllSizes(ui_scale_);
}

void GuiContext::LoadFonts(float pixels) {
    ImGuiIO& io = ImGui::GetIO();
    const float multiples[3] = {1.0f, 2.0f, 4.0f};
    auto add = [&](bool file) {
        io.Fonts->Clear();
        for (int i = 0; i < 3; ++i) {
            ImFontConfig config;
            config.SizePixels = pixels * multiples[i];
            // Sub-pixel placement needs the oversampling at the base size only; the
            // larger glyphs would double the atlas's width (and memory) for nothing.
            config.OversampleH = file && i == 0 ? 2 : 1;
            config.OversampleV = 1;
            config.PixelSnapH = !file;
            // The bytes stay ours: the atlas only reads them.
            config.FontDataOwnedByAtlas = false;
            fonts_[i] = file ? io.Fonts->AddFontFromMemoryTTF(font_data_.data(),
                                                              static_cast<int>(font_data_.size()),
                                                              config.SizePixels, &config)
                             : io.Fonts->AddFontDefault(&config);
        }
        return io.Fonts->Build();
    };
    if (!built_in_font_ && !add(true)) {
        built_in_font_ = true;
        LogWarning("gui: the font file " + font_file_.string() +
                   " could not be rasterised; using the built-in font");
    }
    if (built_in_font_)
        add(false);
}

float GuiContext::DotsPerInch() const {
    float diagonal = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_.Handle());
    if (display >= 0 && SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0 &&
        std::isfinite(diagonal) && diagonal > 0.0f) {
        return diagonal;
    }
    const PixelSize window = window_.WindowSize();
    return window.height > window.width ? 400.0f : 96.0f;
}

float GuiContext::MinTouchSize() const {
    const float pixels = kMinTouchMillimetres / 25.4f * DotsPerInch();
    return pixels / std::max(1.0f, window_.PixelRatio());
}

void GuiContext::BeginFrame() {
    ImGui::SetCurrentContext(context_);
    if (in_frame_)
        return;
    UpdateScale();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The pointer comes from the event stream (see HandleEvent), which also
    // serves windows without input focus, such as the offscreen one.
    io.MousePos = pointer_known_ ? ImVec2(pointer_x_, pointer_y_) : ImVec2(-FLT_MAX, -FLT_MAX);
    io.MouseDown[0] = pointer_down_ || pointer_pressed_;
    pointer_pressed_ = false;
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
    renderer_->Draw(*ImGui::GetDrawData(), window_.DrawableSize());
}

namespace {
// Frame thread only, like every GuiContext call.
float text_scale = 1.0f;
}  // namespace

void GuiContext::SetTextScale(float scale) {
    text_scale = std::isnan(scale) ? 1.0f : std::clamp(scale, 1.0f, 2.0f);
}

float GuiContext::TextScale() {
    return text_scale;
}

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
