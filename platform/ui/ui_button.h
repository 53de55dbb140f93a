// UiButton: a push button filling its rectangle; a click (press and release
// over it, by mouse or touch) calls on_click in that GUI pass. Click listeners
// hear every click of every button, made before them or after (a click sound).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/math/color.h"
#include "platform/ui/ui_element.h"

namespace platform::gfx {

class UiButton final : public CloneableComponent<UiButton, UiElement> {
public:
    std::string label;
    /// Called once per click; a clone shares the callable (copies it).
    std::function<void()> on_click;
    Color color{0.16f, 0.42f, 0.85f, 0.95f};
    Color text_color = Color::White();
    float font_size = 1.2f;
    /// A button that is not interactable is drawn dimmed and ignores clicks.
    bool interactable = true;

    void DrawUi(const UiFrame& frame) override;
    bool TakesPointer() const override { return true; }

    using ClickListener = std::function<void(UiButton& button)>;
    /// Adds `listener`, called on each click of any interactable button, before
    /// that button's on_click; answers the id that removes it. Frame thread only.
    static std::uint64_t AddClickListener(ClickListener listener);
    /// Removes the listener `id`; unknown ids are ignored. A listener removed while
    /// a click is told is not called for it.
    static void RemoveClickListener(std::uint64_t id);
};

}  // namespace platform::gfx
