/*
 * Converts colours to the forms Dear ImGui takes and fits a string into a rectangle. Text picks a
 * size and font, measures the string, shrinks it if the text scale made it too wide, and adds it
 * to the current window's draw list.
 */
#include "platform/ui/ui_draw.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/gui_context.h"

namespace platform::gfx::ui_draw {
namespace {

float Unit(float value) {
    // NaN is tested first because std::clamp would return it unchanged.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

ImU32 Packed(Color color) {
    return ImGui::ColorConvertFloat4ToU32(Vector(color));
}

ImVec4 Vector(Color color) {
    return ImVec4(Unit(color.r), Unit(color.g), Unit(color.b), Unit(color.a));
}

void Text(const UiFrame& frame, const ScreenRect& rect, std::string_view text, float relative_size,
          Color color, Align align, bool shadow) {
    if (text.empty() || frame.gui == nullptr)
        return;
    const float relative = std::isfinite(relative_size) ? std::max(0.1f, relative_size) : 1.0f;
    float size = frame.gui->BaseFontSize() * relative;
    ImFont* font = frame.gui->FontFor(size);
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end);
    // The player's larger text grows as far as its box allows.
    const float plain = size / GuiContext::TextScale();
    // With size 30 at text scale 1.5, plain is 20: text 400 wide in a 300 box shrinks to 22.5,
    // while text 900 wide stops at 20 and is clipped. At scale 1 or below nothing shrinks.
    if (size > plain && extent.x > rect.width && extent.x > 0.0f) {
        size = std::max(plain, size * rect.width / extent.x);
        font = frame.gui->FontFor(size);
        // The alignment below needs the extent at the final size.
        extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end);
    }
    float x = rect.x;
    if (align == Align::CENTER)
        x = rect.x + (rect.width - extent.x) * 0.5f;
    if (align == Align::RIGHT)
        x = rect.x + rect.width - extent.x;
    const float y = rect.y + (rect.height - extent.y) * 0.5f;
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec4 clip(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
    if (shadow) {
        // Drawn first to lie beneath the text; its alpha follows the text's, so both fade
        // together.
        const float offset = std::max(1.0f, frame.ui_scale);
        list->AddText(font, size, ImVec2(x + offset, y + offset),
                      Packed({0.0f, 0.0f, 0.0f, color.a * 0.7f}), begin, end, 0.0f, &clip);
    }
    list->AddText(font, size, ImVec2(x, y), Packed(color), begin, end, 0.0f, &clip);
}

}  // namespace platform::gfx::ui_draw
