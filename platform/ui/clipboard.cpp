/*
 * Passes text to and from SDL's clipboard, checking first that SDL's video is running.
 */
#include "platform/ui/clipboard.h"

#include <SDL.h>

#include "platform/base/log.h"

namespace platform::gfx {

bool CopyToClipboard(std::string_view text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        LogWarning("clipboard: no window is open, so nothing was copied");
        return false;
    }
    // A string_view need not end in a null, so the temporary string adds one.
    if (SDL_SetClipboardText(std::string(text).c_str()) != 0) {
        LogWarning(std::string("clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::optional<std::string> ClipboardText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_HasClipboardText() == SDL_FALSE)
        return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (text == nullptr)
        return std::nullopt;
    // SDL allocated this buffer, so it is copied before SDL_free releases it.
    std::string copy = text;
    SDL_free(text);
    return copy;
}

}  // namespace platform::gfx
