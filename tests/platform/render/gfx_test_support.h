// Shared set-up of the presentation tests: no display and no sound card.
#pragma once

#include <dlfcn.h>

#include <cstdlib>

#include "platform/render/window.h"

namespace gfx_test {

/// Keeps Mesa's EGL and software driver mapped after SDL and EGL unload them,
/// so that LeakSanitizer can still read their frames when it checks at exit;
/// a library that is not there is skipped.
inline void KeepGlDriversLoaded() {
    static const bool kept = [] {
        for (const char* library :
             {"libEGL.so.1", "libEGL_mesa.so.0", "libGLdispatch.so.0", "libglapi.so.0",
              "libgbm.so.1", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
            dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        }
        return true;
    }();
    (void)kept;
}

/// Points SDL at its offscreen video and dummy audio drivers; call before SDL starts.
inline void UseHeadlessDrivers() {
    KeepGlDriversLoaded();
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
