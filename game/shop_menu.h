// shopmenu: the ball shop — pick the colour of the ball and the car's paint; the
// choice is stored under "ball_colour" and the game scene paints with it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_text.h"

namespace game {

struct BallColour {
    std::string_view name;
    platform::Color color;
};

/// The colours on offer; index 0 is the default.
inline constexpr std::array<BallColour, 4> BALL_COLOURS = {{
    {"Ember", {0.90f, 0.30f, 0.18f, 1.0f}},
    {"Ocean", {0.15f, 0.45f, 0.90f, 1.0f}},
    {"Lime", {0.45f, 0.85f, 0.20f, 1.0f}},
    {"Gold", {0.95f, 0.78f, 0.20f, 1.0f}},
}};

/// The stored choice (an out-of-range value gives the default).
const BallColour& ChosenBallColour();

class shopmenu final : public platform::CloneableComponent<shopmenu> {
public:
    /// Shows the colour chosen now.
    platform::Handle<platform::gfx::UiText> selection;

    void Start() override;
    /// Escape goes back to the menu, as the back button does.
    void Update() override;
    /// Stores colour `index` (ignored past the end) and shows it.
    void Choose(std::size_t index);
    /// Loads "Menu" at once.
    void Back();

private:
    void ShowSelection();
};

}  // namespace game
