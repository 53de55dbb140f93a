// UiElement: the base of the anchored UI components (panels, texts, buttons,
// sliders). Each sits on a scene object: showing or hiding the object (and so
// a whole panel with everything below it) shows or hides the element.
//
// In the GUI pass the runtime draws every enabled element whose object is
// active in the hierarchy, in order of sort_order and then of creation, so a
// panel made before its contents lies beneath them.
//
// The pointer goes to one element only: the topmost shown element under it that
// takes the pointer (panels, buttons, sliders; texts let it through). So a panel
// takes every click inside it, and only the buttons drawn over it get theirs.
#pragma once

#include <optional>
#include <vector>

#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_rect.h"

struct ImFont;

namespace platform {
class Engine;
}

namespace platform::gfx {

class GuiContext;
class UiElement;

/// What an element needs to draw itself in the current GUI frame.
struct UiFrame {
    float screen_width = 0.0f;  // UI coordinates (window points)
    float screen_height = 0.0f;
    float ui_scale = 1.0f;
    const GuiContext* gui = nullptr;
    /// The element the pointer is over this frame (see PointerTargetAt); null: none.
    const UiElement* pointer_target = nullptr;

    ScreenRect Resolve(const UiRect& rect) const {
        return rect.Resolve(screen_width, screen_height, ui_scale);
    }
    /// Whether the screen is taller than wide (a phone held upright).
    bool IsPortrait() const { return screen_height > screen_width; }
    /// Where `element` sits on this frame's screen (see UiElement::portrait_rect).
    ScreenRect Place(const UiElement& element) const;
    /// Whether `element` may react to the pointer (hover, press, click) this frame.
    bool HasPointer(const UiElement& element) const { return pointer_target == &element; }
};

class UiElement : public Component {
public:
    UiRect rect;
    /// Where the element sits on a screen taller than wide; `rect` when unset.
    /// One scene then holds both a landscape and a portrait layout, and turning
    /// the phone re-lays the screen in the next frame.
    std::optional<UiRect> portrait_rect;

    /// The rectangle for a screen of `screen_width` × `screen_height`.
    const UiRect& RectFor(float screen_width, float screen_height) const {
        return screen_height > screen_width && portrait_rect ? *portrait_rect : rect;
    }
    /// Elements with a higher order draw later, over the others.
    int sort_order = 0;

    /// Draws the element; called inside the GUI frame by the runtime.
    virtual void DrawUi(const UiFrame& frame) = 0;
    /// Whether a click inside the element stops at it (nothing beneath gets it).
    virtual bool TakesPointer() const { return false; }

protected:
    UiElement() = default;
    UiElement(const UiElement&) = default;
};

/// The shown elements of the running scene (enabled, on objects active in the
/// hierarchy), in the order they are drawn: by sort_order, then by creation.
std::vector<Handle<UiElement>> UiElementsInDrawOrder(const Engine& engine);

/// The element that gets the pointer at (`x`, `y`) in UI coordinates: the last
/// of `elements` (in draw order) that takes the pointer and whose rectangle on
/// `frame`'s screen contains the point. Null when there is none.
const UiElement* PointerTargetAt(const std::vector<Handle<UiElement>>& elements,
                                 const UiFrame& frame, float x, float y);

}  // namespace platform::gfx
