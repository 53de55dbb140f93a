/*
 * Fills the panel's placed rectangle with its colour through the current window's draw list.
 */
#include "platform/ui/ui_panel.h"

#include <cmath>

#include "platform/ui/ui_draw.h"

namespace platform::gfx {

void UiPanel::DrawUi(const UiFrame& frame) {
    const ScreenRect r = frame.Place(*this);
    // A NaN or infinite radius gives square corners.
    const float radius = std::isfinite(corner_radius) ? corner_radius * frame.ui_scale : 0.0f;
    ImGui::GetWindowDrawList()->AddRectFilled(
        ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), ui_draw::Packed(color), radius);
}

}  // namespace platform::gfx
