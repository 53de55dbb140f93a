// Running the game: in a window until the player quits, or headless for a fixed
// number of frames with a report of what happened.
#pragma once

#include <nlohmann/json.hpp>

#include "apps/seamroad/seamroad_options.h"

namespace seamroad_app {

/// Exit status when a window was asked for but no display could be opened.
inline constexpr int NO_DISPLAY_STATUS = 3;

/// Opens the window and plays from the menu until the player quits. Answers the
/// exit status (NO_DISPLAY_STATUS when only the offscreen driver was available).
int RunWindowed(const SeamroadOptions& options);

/// Runs the game headless as `options` say and answers its report (see
/// README.md for the fields). Throws what the game throws.
nlohmann::json RunHeadless(const SeamroadOptions& options);

}  // namespace seamroad_app
