// Frame pacing of the window's loop: how many frames a second it runs, and the
// wait until the next frame's time.
//
// With vsync the buffer swap waits for the display. Without it (or when the
// driver took a swap interval of 0) nothing would, and the loop would draw as
// fast as the processor lets it; so the loop sleeps until the next frame's time
// on the steady clock instead, at the display's refresh rate. A frame cap (the
// player's setting) and the scene's FrameRateCap components lower the rate
// further.
#pragma once

#include <chrono>

#include "platform/scene/component.h"

namespace platform::gfx {

/// While its object is active in the hierarchy of the running scene, the window
/// shows at most `frames_per_second` frames a second: a screen of buttons over a
/// still scene (a menu, the crash screen) needs no more. The lowest of several
/// caps holds; values that are not positive and finite cap nothing.
class FrameRateCap final : public CloneableComponent<FrameRateCap> {
public:
    float frames_per_second = 30.0f;
};

/// Frames a second the loop waits for; 0 means it does not wait (the swap does).
/// `display_refresh_hz` is the display's rate (not positive: unknown, 60 is used);
/// it paces the loop when `swap_interval` is 0. `max_fps` and `scene_cap` lower
/// the rate when positive (a cap also paces a loop whose swap waits).
double PacedFrameRate(int display_refresh_hz, int swap_interval, int max_fps, double scene_cap);

/// Sleeps until the next frame's time on the steady clock (no busy wait).
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// When the frame after one due at `due` may start at `frames_per_second`,
    /// seen at `now`: one period after `due`, or `now` when that time has passed
    /// (a late frame starts the count afresh instead of hurrying to catch up).
    static Clock::time_point NextFrameTime(Clock::time_point due, Clock::time_point now,
                                           double frames_per_second);

    /// Waits until the next frame's time at `frames_per_second`; a rate that is
    /// not positive waits for nothing and restarts the count.
    void WaitForNextFrame(double frames_per_second);

private:
    Clock::time_point due_{};
    bool counting_ = false;
};

}  // namespace platform::gfx
