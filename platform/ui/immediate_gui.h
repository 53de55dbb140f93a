// Immediate-mode widgets for the GUI pass: called every frame, they draw and
// answer at once (a button reports whether it was clicked in this pass).
//
// Widgets stack from the top left of the screen, one per line, in a borderless
// area that lies over the anchored screens. Call them between
// BeginImmediateArea and EndImmediateArea, which the runtime places around the
// scene's GUI pass; outside a GUI frame they draw nothing and answer false.
#pragma once

#include <string_view>

namespace platform::gfx::gui {

/// How a button takes the line's width.
enum class GuiLayout {
    EXPAND_WIDTH,  // as wide as the area allows
    FIT_LABEL,     // as wide as its label: the layout option that keeps it from expanding
};

/// Opens the stacking area; every widget below lands in it until EndImmediateArea.
void BeginImmediateArea();
void EndImmediateArea();

/// A push button with `label` (the text shown; distinct labels make distinct
/// buttons, equal labels share one state). Answers true in the pass in which it
/// was clicked (pressed and released over it).
bool Button(std::string_view label, GuiLayout layout = GuiLayout::EXPAND_WIDTH);
/// One line of text.
void Label(std::string_view text);

}  // namespace platform::gfx::gui
