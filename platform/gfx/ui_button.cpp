/*
 * Draws a button from an invisible ImGui item, which supplies the hover and click state, and a
 * filled rectangle with a label on top. The rectangle is resolved anew on each pass, and an empty
 * one draws nothing.
 */
#include "platform/gfx/ui_button.h"

#include "platform/gfx/ui_draw.h"

namespace platform::gfx {

void UiButton::DrawUi(const UiFrame& frame) {
    const ScreenRect r = frame.Resolve(rect);
    if (r.width <= 0.0f || r.height <= 0.0f)
        return;
    Color fill = color;
    // The default alpha of 0.95 drops to 0.38.
    if (!interactable)
        fill.a *= 0.4f;
    // All buttons share the "##button" label, so the object's address keeps their ImGui ids apart.
    ImGui::PushID(this);
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
    ImGui::PushStyleColor(ImGuiCol_Button, ui_draw::Vector(fill));
    // Brightening may pass 1, as 0.95 × 1.15 does; ui_draw::Vector clamps it.
    Color hovered{fill.r * 1.15f, fill.g * 1.15f, fill.b * 1.15f, fill.a};
    Color active{fill.r * 0.8f, fill.g * 0.8f, fill.b * 0.8f, fill.a};
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ui_draw::Vector(interactable ? hovered : fill));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ui_draw::Vector(interactable ? active : fill));
    // The label is drawn by us, so that it can be as large as the button wants.
    const bool clicked = ImGui::InvisibleButton("##button", ImVec2(r.width, r.height));
    ImGui::GetWindowDrawList()->AddRectFilled(
        ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height),
        ImGui::GetColorU32(ImGui::IsItemActive()    ? ImGuiCol_ButtonActive
                           : ImGui::IsItemHovered() ? ImGuiCol_ButtonHovered
                                                    : ImGuiCol_Button),
        ImGui::GetStyle().FrameRounding);
    ImGui::PopStyleColor(3);
    ImGui::PopID();
    ui_draw::Text(frame, r, label, font_size, text_color, ui_draw::Align::CENTER, false);
    // Called last, when the ImGui stacks are balanced again, so the callback inherits none of this
    // button's colours or ids.
    if (clicked && interactable && on_click)
        on_click();
}

}  // namespace platform::gfx
