#include "platform/ui/ui_button.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/ui/ui_draw.h"

namespace platform::gfx {

namespace {
struct ClickListenerEntry {
    std::uint64_t id = 0;
    UiButton::ClickListener listener;
};
std::vector<ClickListenerEntry>& ClickListeners() {
    static std::vector<ClickListenerEntry> listeners;
    return listeners;
}
std::uint64_t next_click_listener = 1;

void TellClickListeners(UiButton& button) {
    // From a copy of the ids: a listener may add or remove listeners.
    std::vector<std::uint64_t> ids;
    for (const ClickListenerEntry& entry : ClickListeners())
        ids.push_back(entry.id);
    for (const std::uint64_t id : ids) {
        const auto& listeners = ClickListeners();
        const auto it = std::find_if(listeners.begin(), listeners.end(),
                                     [id](const ClickListenerEntry& e) { return e.id == id; });
        if (it != listeners.end()) {
            const UiButton::ClickListener listener = it->listener;
            listener(button);
        }
    }
}
}  // namespace

std::uint64_t UiButton::AddClickListener(ClickListener listener) {
    const std::uint64_t id = next_click_listener++;
    ClickListeners().push_back({id, std::move(listener)});
    return id;
}

void UiButton::RemoveClickListener(std::uint64_t id) {
    std::erase_if(ClickListeners(), [id](const ClickListenerEntry& e) { return e.id == id; });
}

void UiButton::DrawUi(const UiFrame& frame) {
    const ScreenRect r = frame.Place(*this);
    if (r.width <= 0.0f || r.height <= 0.0f)
        return;
    Color fill = color;
    if (!interactable)
        fill.a *= 0.4f;
    // Only the element under the pointer submits an item, so a button beneath a
    // panel or another button is neither hovered nor clicked.
    bool clicked = false;
    bool held = false;
    bool hovered = false;
    if (frame.HasPointer(*this)) {
        ImGui::PushID(this);
        ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
        clicked = ImGui::InvisibleButton("##button", ImVec2(r.width, r.height));
        held = ImGui::IsItemActive();
        hovered = ImGui::IsItemHovered();
        ImGui::PopID();
    }
    if (interactable) {
        if (held)
            fill = {fill.r * 0.8f, fill.g * 0.8f, fill.b * 0.8f, fill.a};
        else if (hovered)
            fill = {fill.r * 1.15f, fill.g * 1.15f, fill.b * 1.15f, fill.a};
    }
    // The label is drawn by us, so that it can be as large as the button wants.
    ImGui::GetWindowDrawList()->AddRectFilled(
        ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), ui_draw::Packed(fill),
        ImGui::GetStyle().FrameRounding);
    ui_draw::Text(frame, r, label, font_size, text_color, ui_draw::Align::CENTER, false);
    if (clicked && interactable) {
        TellClickListeners(*this);
        if (on_click)
            on_click();
    }
}

}  // namespace platform::gfx
