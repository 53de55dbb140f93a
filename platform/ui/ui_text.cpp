/*
 * Passes the component's text, style and placed rectangle to ui_draw::Text, which does the
 * measuring and clipping; an alignment other than LEFT or RIGHT is centred.
 */
#include "platform/ui/ui_text.h"

#include "platform/ui/ui_draw.h"

namespace platform::gfx {

void UiText::DrawUi(const UiFrame& frame) {
    const auto align = alignment == Alignment::LEFT    ? ui_draw::Align::LEFT
                       : alignment == Alignment::RIGHT ? ui_draw::Align::RIGHT
                                                       : ui_draw::Align::CENTER;
    ui_draw::Text(frame, frame.Place(*this), text, font_size, color, align, shadow);
}

}  // namespace platform::gfx
