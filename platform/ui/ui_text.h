// UiText: a line (or lines) of text placed in its rectangle.
#pragma once

#include <string>
#include <utility>

#include "platform/math/color.h"
#include "platform/ui/ui_element.h"

namespace platform::gfx {

class UiText final : public CloneableComponent<UiText, UiElement> {
public:
    enum class Alignment { LEFT, CENTER, RIGHT };

    std::string text;
    Color color = Color::White();
    /// Size relative to the UI's base font (1 = body text, 3 = a big score).
    float font_size = 1.0f;
    Alignment alignment = Alignment::CENTER;
    /// A dark copy one pixel down and right, for text over the 3D view.
    bool shadow = true;

    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }

    void DrawUi(const UiFrame& frame) override;
};

}  // namespace platform::gfx
