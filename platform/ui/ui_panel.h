// UiPanel: a filled rectangle behind other elements, e.g. a menu or the crash screen.
#pragma once

#include "platform/math/color.h"
#include "platform/ui/ui_element.h"

namespace platform::gfx {

class UiPanel final : public CloneableComponent<UiPanel, UiElement> {
public:
    Color color{0.05f, 0.07f, 0.12f, 0.78f};
    /// Corner radius in reference pixels.
    float corner_radius = 10.0f;

    void DrawUi(const UiFrame& frame) override;
    bool TakesPointer() const override { return true; }
};

}  // namespace platform::gfx
