/*
 * Draws the bar and its fill, then lets ImGui track a drag if the slider is interactable. The fill
 * is drawn before the input is read, so a dragged value shows in the next frame's bar. dragging_
 * carries the drag from one frame to the next.
 */
#include "platform/ui/ui_slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_draw.h"

namespace platform::gfx {

float UiSlider::Fraction() const {
    if (!std::isfinite(value) || !std::isfinite(min_value) || !std::isfinite(max_value) ||
        max_value <= min_value) {
        return 0.0f;
    }
    return std::clamp((value - min_value) / (max_value - min_value), 0.0f, 1.0f);
}

void UiSlider::DrawUi(const UiFrame& frame) {
    const ScreenRect r = frame.Place(*this);
    // This also keeps the division by r.width below from dividing by zero.
    if (r.width <= 0.0f || r.height <= 0.0f)
        return;
    ImDrawList* list = ImGui::GetWindowDrawList();
    const float rounding = r.height * 0.5f;
    list->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height),
                        ui_draw::Packed(background_color), rounding);
    const float fraction = Fraction();
    if (fraction > 0.0f) {
        list->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width * fraction, r.y + r.height),
                            ui_draw::Packed(fill_color), rounding);
    }
    // A drag that started on the slider goes on when the pointer leaves it.
    if (!interactable || !(frame.HasPointer(*this) || dragging_)) {
        dragging_ = false;
        return;
    }
    // The object's address keeps the shared "##slider" label distinct for each slider.
    ImGui::PushID(this);
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
    ImGui::InvisibleButton("##slider", ImVec2(r.width, r.height));
    dragging_ = ImGui::IsItemActive();
    if (dragging_ && max_value > min_value) {
        const float x = ImGui::GetIO().MousePos.x;
        // With r.x 100, width 200 and the pointer at 150, t is 0.25; bounds 10 and 50 then give
        // 20. Beyond either end the value stays at that bound.
        const float t = std::clamp((x - r.x) / r.width, 0.0f, 1.0f);
        const float updated = min_value + t * (max_value - min_value);
        if (updated != value) {
            value = updated;
            if (on_value_changed)
                on_value_changed(value);
        }
    }
    ImGui::PopID();
}

}  // namespace platform::gfx
