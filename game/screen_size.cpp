/*
 * Asks SDL for the current GL window's drawable size, falling back to a fixed size also when SDL
 * reports a zero dimension.
 */
#include "game/screen_size.h"

#include <SDL.h>

namespace game {

platform::Vector2 DrawableSize() {
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(window, &width, &height);
        if (width > 0 && height > 0)
            return {static_cast<float>(width), static_cast<float>(height)};
    }
    return {1280.0f, 720.0f};
}

}  // namespace game
