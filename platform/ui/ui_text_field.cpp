/*
 * Shows a field as plain drawn text while it is idle, and as an ImGui input widget while it has
 * the pointer or the keyboard. DrawUi reads editing_ back from the widget, which decides whether
 * the next frame keeps it. All fields share typing_frame, from which AnyEditing answers.
 */
#include "platform/ui/ui_text_field.h"

#include <algorithm>
#include <vector>

#include "platform/ui/gui_context.h"
#include "platform/ui/ui_draw.h"

namespace platform::gfx {

namespace {
// The GUI frame in which a field last had the keyboard; a field that is no
// longer drawn (its panel closed) drops out after one frame.
int typing_frame = -2;
}  // namespace

bool UiTextField::AnyEditing() {
    // A field last active in frame 100 counts in frames 100 and 101, not in 102. The start value
    // -2 makes the answer false even at frame 0.
    return ImGui::GetCurrentContext() != nullptr && ImGui::GetFrameCount() - typing_frame <= 1;
}

void UiTextField::DrawUi(const UiFrame& frame) {
    const ScreenRect r = frame.Place(*this);
    if (r.width <= 0.0f || r.height <= 0.0f || frame.gui == nullptr)
        return;
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height),
                        ui_draw::Packed(color), ImGui::GetStyle().FrameRounding);
    const float size = frame.gui->BaseFontSize() * std::max(0.1f, font_size);
    // Only the element under the pointer takes a click; a field that has the
    // keyboard keeps it when the pointer moves away.
    if (!frame.HasPointer(*this) && !editing_) {
        // The side inset equals the widget's horizontal padding below, so the text stays put when
        // the widget takes over.
        const ScreenRect inner{r.x + size * 0.4f, r.y, r.width - size * 0.8f, r.height};
        if (text.empty())
            ui_draw::Text(frame, inner, placeholder, font_size,
                          {text_color.r, text_color.g, text_color.b, text_color.a * 0.45f},
                          ui_draw::Align::LEFT, false);
        else
            ui_draw::Text(frame, inner, text, font_size, text_color, ui_draw::Align::LEFT, false);
        return;
    }
    ImFont* font = frame.gui->FontFor(size);
    ImGui::PushID(this);
    ImGui::PushFont(font);
    // Scales the font to the wanted size: a 32-pixel font for size 24 gets 0.75.
    ImGui::SetWindowFontScale(size / font->FontSize);
    // The vertical padding makes the widget as tall as the rectangle: size 20 in height 50 gives
    // 15 above and below.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(size * 0.4f, std::max(0.0f, (r.height - size) * 0.5f)));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, ImVec4(1, 1, 1, 0.06f));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, ImVec4(1, 1, 1, 0.10f));
    ImGui::PushStyleColor(ImGuiCol_Text, ui_draw::Vector(text_color));
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
    ImGui::SetNextItemWidth(r.width);
    // One extra byte holds the terminating zero. Text longer than max_length is cut here, and the
    // cut copy is stored back below.
    std::vector<char> buffer(max_length + 1, '\0');
    std::copy_n(text.begin(), std::min(text.size(), max_length), buffer.begin());
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue;
    if (upper_case)
        flags |= ImGuiInputTextFlags_CharsUppercase;
    const bool submitted = ImGui::InputTextWithHint("##field", placeholder.c_str(), buffer.data(),
                                                    buffer.size(), flags);
    editing_ = ImGui::IsItemActive();
    if (editing_)
        typing_frame = ImGui::GetFrameCount();
    // Copied back on every pass, because with EnterReturnsTrue the call's result reports Return,
    // not edits.
    text = buffer.data();
    ImGui::PopStyleColor(4);
    ImGui::PopStyleVar();
    // The font scale belongs to the window and would otherwise carry over to elements drawn later.
    ImGui::SetWindowFontScale(1.0f);
    ImGui::PopFont();
    ImGui::PopID();
    // Called last, so the callback sees the new text and ImGui's stacks are already restored.
    if (submitted && on_submit)
        on_submit();
}

}  // namespace platform::gfx
