/*
 * Builds anchored rectangles and resolves them to screen points, each edge being its anchor times
 * the screen size plus its offset times the UI scale.
 */
#include "platform/ui/ui_rect.h"

#include <algorithm>

namespace platform::gfx {

UiRect UiRect::Centered(float anchor_x, float anchor_y, float width, float height) {
    return {anchor_x,      anchor_y,       anchor_x,     anchor_y,
            -width * 0.5f, -height * 0.5f, width * 0.5f, height * 0.5f};
}

UiRect UiRect::Stretched(float min_x, float min_y, float max_x, float max_y, float margin) {
    // Offsets are added, so the maximum corner needs a negative margin to move inwards.
    return {min_x, min_y, max_x, max_y, margin, margin, -margin, -margin};
}

ScreenRect UiRect::Resolve(float screen_width, float screen_height, float ui_scale) const {
    float left = anchor_min_x * screen_width + offset_min_x * ui_scale;
    float top = anchor_min_y * screen_height + offset_min_y * ui_scale;
    float right = anchor_max_x * screen_width + offset_max_x * ui_scale;
    float bottom = anchor_max_y * screen_height + offset_max_y * ui_scale;
    // Edges at left 300 and right 200 both become 250, giving width 0.
    if (right < left)
        left = right = (left + right) * 0.5f;
    if (bottom < top)
        top = bottom = (top + bottom) * 0.5f;
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

}  // namespace platform::gfx
