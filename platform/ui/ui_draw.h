// Drawing helpers shared by the UI elements (inside a GUI frame only).
#pragma once

#include <imgui.h>

#include <string_view>

#include "platform/math/color.h"
#include "platform/ui/ui_element.h"

namespace platform::gfx::ui_draw {

/// A colour as Dear ImGui packs it; components are clamped to 0..1, NaN counts as 0.
ImU32 Packed(Color color);
ImVec4 Vector(Color color);

enum class Align { LEFT, CENTER, RIGHT };

/// Draws `text` at `relative_size` × the base font size, aligned in `rect`
/// horizontally and centred vertically, clipped to the rectangle.
void Text(const UiFrame& frame, const ScreenRect& rect, std::string_view text, float relative_size,
          Color color, Align align, bool shadow);

}  // namespace platform::gfx::ui_draw
