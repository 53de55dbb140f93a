// The system clipboard (through SDL; SDL keeps its own copy where the video
// driver has none, as the offscreen driver).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::gfx {

/// Puts `text` on the clipboard. Answers false (and logs a warning with SDL's
/// reason) when SDL's video is not running or refuses it.
bool CopyToClipboard(std::string_view text);

/// The clipboard's text; none when SDL's video is not running or it holds none.
std::optional<std::string> ClipboardText();

}  // namespace platform::gfx
