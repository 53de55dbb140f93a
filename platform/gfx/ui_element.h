// UiElement: the base of the anchored UI components (panels, texts, buttons,
// sliders). Each sits on a scene object: showing or hiding the object (and so
// a whole panel with everything below it) shows or hides the element.
//
// In the GUI pass the runtime draws every enabled element whose object is
// active in the hierarchy, in order of sort_order and then of creation, so a
// panel made before its contents lies beneath them.
#pragma once

#include "platform/component.h"
#include "platform/gfx/ui_rect.h"

struct ImFont;

namespace platform::gfx {

class GuiContext;

/// What an element needs to draw itself in the current GUI frame.
struct UiFrame {
    float screen_width = 0.0f;  // UI coordinates (window points)
    float screen_height = 0.0f;
    float ui_scale = 1.0f;
    const GuiContext* gui = nullptr;

    ScreenRect Resolve(const UiRect& rect) const {
        return rect.Resolve(screen_width, screen_height, ui_scale);
    }
};

class UiElement : public Component {
public:
    UiRect rect;
    /// Elements with a higher order draw later, over the others.
    int sort_order = 0;

    /// Draws the element; called inside the GUI frame by the runtime.
    virtual void DrawUi(const UiFrame& frame) = 0;

protected:
    UiElement() = default;
    UiElement(const UiElement&) = default;
};

}  // namespace platform::gfx
