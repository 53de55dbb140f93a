#include "platform/ui/immediate_gui.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

namespace platform::gfx::gui {
namespace {

constexpr const char* kAreaName = "##immediate";
int area_depth = 0;

bool WithinGuiFrame() {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    return context != nullptr && context->WithinFrameScope;
}

bool InArea() {
    return WithinGuiFrame() && area_depth > 0;
}

}  // namespace

// Not NoBringToFrontOnFocus: Dear ImGui puts such windows behind all others
// when it makes them, and the area must stay over the anchored screens.
void BeginImmediateArea() {
    if (!WithinGuiFrame())
        return;
    if (area_depth++ > 0)
        return;
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    // No frame of its own: only its widgets show.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin(kAreaName, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::PopStyleVar();
}

void EndImmediateArea() {
    if (!WithinGuiFrame() || area_depth == 0)
        return;
    if (--area_depth > 0)
        return;
    ImGui::End();
}

bool Button(std::string_view label, GuiLayout layout) {
    if (!InArea())
        return false;
    const std::string text(label);
    const ImVec2 size(layout == GuiLayout::EXPAND_WIDTH ? -FLT_MIN : 0.0f, 0.0f);
    return ImGui::Button(text.c_str(), size);
}

void Label(std::string_view text) {
    if (!InArea())
        return;
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

}  // namespace platform::gfx::gui
