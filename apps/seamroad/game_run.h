// Running the game: in a window until the player quits, or headless for a fixed
// number of frames with a report of what happened.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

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

/// RunHeadless one frame at a time, for a caller that owns the frame loop (a
/// browser's animation frames). `in_window` renders into the window the
/// platform gives (the page's canvas) and keeps its sound instead of going
/// offscreen and silent. Throws what the game throws.
class HeadlessRun {
public:
    explicit HeadlessRun(const SeamroadOptions& options, bool in_window = false);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    /// Runs one frame; false once the run has all its frames (or a quit was asked).
    bool Step();
    /// Stores what the game must and answers the report.
    nlohmann::json Finish();
    /// Wall-clock seconds from the press on Play to the end of the first frame
    /// of the game scene; none before that frame.
    std::optional<double> PlayToDrivingSeconds() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace seamroad_app
