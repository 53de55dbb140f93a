// UiSlider: a value between min_value and max_value, shown as a filled bar
// (the loading progress) or, when interactable, dragged by the player.
#pragma once

#include <functional>

#include "platform/math/color.h"
#include "platform/ui/ui_element.h"

namespace platform::gfx {

class UiSlider final : public CloneableComponent<UiSlider, UiElement> {
public:
    float value = 0.0f;
    float min_value = 0.0f;
    float max_value = 1.0f;
    bool interactable = false;
    /// Called with the new value when the player moves the slider.
    std::function<void(float)> on_value_changed;
    Color background_color{0.1f, 0.1f, 0.14f, 0.9f};
    Color fill_color{0.25f, 0.8f, 0.45f, 1.0f};

    /// `value` within the bounds as a fraction 0..1 (NaN and inverted bounds give 0).
    float Fraction() const;

    void DrawUi(const UiFrame& frame) override;
    bool TakesPointer() const override { return true; }

private:
    bool dragging_ = false;
};

}  // namespace platform::gfx
