/*
 * Picks a frame rate from the display, the swap interval and the caps, and sleeps until each frame
 * is due. The pacer carries the due time from call to call, so small oversleeps do not add up.
 */
#include "platform/render/frame_pacer.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace platform::gfx {
namespace {

constexpr int kUnknownRefreshHz = 60;

bool Caps(double rate) {
    return std::isfinite(rate) && rate > 0.0;
}

}  // namespace

double PacedFrameRate(int display_refresh_hz, int swap_interval, int max_fps, double scene_cap) {
    double rate = 0.0;
    if (swap_interval == 0)
        rate = display_refresh_hz > 0 ? display_refresh_hz : kUnknownRefreshHz;
    // At swap interval 0, a 144 Hz display with max_fps 60 and a scene cap of 30 gives 30. While
    // rate is still 0, the first valid cap sets it.
    for (double cap : {static_cast<double>(max_fps), scene_cap}) {
        if (Caps(cap))
            rate = rate > 0.0 ? std::min(rate, cap) : cap;
    }
    return rate;
}

FramePacer::Clock::time_point FramePacer::NextFrameTime(Clock::time_point due,
                                                        Clock::time_point now,
                                                        double frames_per_second) {
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / frames_per_second));
    const Clock::time_point next = due + period;
    return next < now ? now : next;
}

void FramePacer::WaitForNextFrame(double frames_per_second) {
    const Clock::time_point now = Clock::now();
    if (!Caps(frames_per_second)) {
        counting_ = false;
        return;
    }
    // After a break the old due time is stale, so counting starts from now and this call waits one
    // full period.
    if (!counting_) {
        due_ = now;
        counting_ = true;
    }
    due_ = NextFrameTime(due_, now, frames_per_second);
    std::this_thread::sleep_until(due_);
}

}  // namespace platform::gfx
