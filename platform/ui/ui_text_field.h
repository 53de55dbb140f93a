// UiTextField: a one-line text entry filling its rectangle. A click (or touch)
// on it takes the keyboard; typed characters go into `text` (at most
// `max_length` bytes), Return calls on_submit.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/math/color.h"
#include "platform/ui/ui_element.h"

namespace platform::gfx {

class UiTextField final : public CloneableComponent<UiTextField, UiElement> {
public:
    std::string text;
    /// Shown dimmed while `text` is empty.
    std::string placeholder;
    std::size_t max_length = 32;
    /// Letters typed in lower case are kept in upper case.
    bool upper_case = false;
    float font_size = 1.2f;
    Color color{0.10f, 0.12f, 0.18f, 0.95f};
    Color text_color = Color::White();
    /// Called when Return is pressed in the field; a clone copies the callable.
    std::function<void()> on_submit;

    void DrawUi(const UiFrame& frame) override;
    bool TakesPointer() const override { return true; }
    /// Whether the field has the keyboard.
    bool IsEditing() const { return editing_; }
    /// Whether any field had the keyboard in the last GUI pass: keys typed then
    /// are text, not commands (the console's key, shortcuts).
    static bool AnyEditing();

private:
    bool editing_ = false;
};

}  // namespace platform::gfx
