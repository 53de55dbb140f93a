// The size of the screen the game draws on, for components that lay out by it.
#pragma once

#include "platform/math/vector2.h"

namespace game {

/// The current window's drawable size in pixels; 1280 × 720 when there is no
/// window (headless runs without rendering, tests).
platform::Vector2 DrawableSize();

}  // namespace game
