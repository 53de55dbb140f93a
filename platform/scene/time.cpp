/*
 * Turns real frame durations into scaled and unscaled time and meters out fixed steps. BeginFrame
 * adds the scaled step to accumulator_; the frame loop then calls BeginFixedStep until it answers
 * false, closing each step with EndFixedStep. A remainder shorter than a step carries over to the
 * next frame.
 */
#include "platform/scene/time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/errors.h"

namespace platform {

namespace {

void RequirePositive(float value, const char* what) {
    if (!std::isfinite(value) || value <= 0.0f) {
        throw Error(std::string(what) + " must be positive and finite, not " +
                    std::to_string(value));
    }
}

}  // namespace

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        throw Error("the time scale must be finite and >= 0, not " + std::to_string(scale));
    }
    time_scale_ = scale;
}

void Time::SetFixedDeltaTime(float step) {
    RequirePositive(step, "the fixed time step");
    fixed_delta_time_ = step;
}

void Time::SetMaxDeltaTime(float cap) {
    RequirePositive(cap, "the cap on a frame's time step");
    max_delta_time_ = cap;
}

int Time::GetMaxFixedStepsPerFrame() const {
    const double steps = static_cast<double>(max_delta_time_) / fixed_delta_time_;
    // The default 1/3 over 0.02 gives 16.67, so 17 steps. Subtracting 1e-6 absorbs float error:
    // 0.1f / 0.02f is about 5.0000002 and must give 5, not 6.
    return std::max(1, static_cast<int>(std::ceil(steps - 1e-6)));
}

void Time::BeginFrame(float real_seconds) {
    if (!std::isfinite(real_seconds) || real_seconds < 0.0f) {
        throw Error("a frame's time step must be finite and >= 0, not " +
                    std::to_string(real_seconds));
    }
    // The cap applies before scaling, so with the defaults a 2 s stall advances both clocks by 1/3
    // s.
    unscaled_delta_time_ = std::min(real_seconds, max_delta_time_);
    delta_time_ = unscaled_delta_time_ * time_scale_;
    ++frame_count_;
    time_ += delta_time_;
    unscaled_time_ += unscaled_delta_time_;
    accumulator_ += delta_time_;
    fixed_steps_this_frame_ = 0;
    in_fixed_step_ = false;
}

bool Time::BeginFixedStep() {
    const double step = fixed_delta_time_;
    // A sliver of tolerance keeps float rounding of the frame steps from pushing a
    // due step into the next frame.
    if (accumulator_ < step * (1.0 - 1e-6))
        return false;
    if (fixed_steps_this_frame_ >= GetMaxFixedStepsPerFrame()) {
        // Drops the whole steps still owed and keeps the fraction. At time scale 2 a capped frame
        // adds 0.667 s; 17 steps spend 0.34, and of the 0.327 left about 0.007 remains.
        accumulator_ = std::fmod(accumulator_, step);
        return false;
    }
    // The tolerance can admit a step that is slightly short, which would leave a negative
    // remainder.
    accumulator_ = std::max(0.0, accumulator_ - step);
    ++fixed_steps_this_frame_;
    in_fixed_step_ = true;
    return true;
}

}  // namespace platform
