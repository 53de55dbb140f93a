/*
 * Decides which elements are drawn and which one gets the pointer. PointerTargetAt walks the
 * draw-ordered list backwards, so of two overlapping elements the one drawn on top is hit first.
 */
#include "platform/ui/ui_element.h"

#include <algorithm>

#include "platform/scene/engine.h"

namespace platform::gfx {

ScreenRect UiFrame::Place(const UiElement& element) const {
    return Resolve(element.RectFor(screen_width, screen_height));
}

std::vector<Handle<UiElement>> UiElementsInDrawOrder(const Engine& engine) {
    std::vector<Handle<UiElement>> elements = engine.FindComponents<UiElement>();
    std::erase_if(elements, [](const Handle<UiElement>& e) { return !e.Get()->IsEnabled(); });
    // The sort must be stable: elements with equal sort_order keep the order FindComponents gave
    // them.
    std::stable_sort(elements.begin(), elements.end(),
                     [](const Handle<UiElement>& a, const Handle<UiElement>& b) {
                         return a.Get()->sort_order < b.Get()->sort_order;
                     });
    return elements;
}

const UiElement* PointerTargetAt(const std::vector<Handle<UiElement>>& elements,
                                 const UiFrame& frame, float x, float y) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const UiElement* element = it->Get();
        // State is checked again here, so an element hidden after the list was built gets no
        // pointer.
        if (element == nullptr || !element->IsActiveAndEnabled() || !element->TakesPointer())
            continue;
        if (frame.Place(*element).Contains(x, y))
            return element;
    }
    return nullptr;
}

}  // namespace platform::gfx
