// Shared set-up of the presentation tests: no display and no sound card.
#pragma once

#include <cstdlib>

#include "platform/gfx/window.h"

namespace gfx_test {

/// Points SDL at its offscreen video and dummy audio drivers; call before SDL starts.
inline void UseHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

/// A small headless window without vsync, for tests that need a GL context.
inline platform::gfx::WindowOptions SmallWindow(int width = 320, int height = 240) {
    UseHeadlessDrivers();
    platform::gfx::WindowOptions options;
    options.title = "gfx test";
    options.width = width;
    options.height = height;
    options.headless = true;
    options.vsync = false;
    return options;
}

}  // namespace gfx_test
