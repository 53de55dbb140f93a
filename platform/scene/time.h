// Time: the frame clock of the engine.
//
// Each frame the real time step (capped at max_delta_time, 1/3 s by default)
// gives the unscaled step; times the global time scale (1 by default; 0 stops
// scaled time) it gives the scaled step `delta_time`. Physics runs on a fixed
// step of scaled time (0.02 s by default): scaled time accumulates and is
// spent in whole fixed steps, several per frame when needed, at most
// GetMaxFixedStepsPerFrame() per frame (time beyond that is dropped). During a
// fixed step GetDeltaTime() answers the fixed step.
//
// Component code reaches the running engine's clock with Time::Current().
// Thread: the frame thread only.
#pragma once

#include <cstdint>

namespace platform {

class Time {
public:
    /// The clock of the running engine; std::logic_error when no Engine exists.
    static Time& Current();

    /// Scaled seconds of this frame (the fixed step inside a fixed step).
    float GetDeltaTime() const { return in_fixed_step_ ? fixed_delta_time_ : delta_time_; }
    /// Real seconds of this frame, after the cap, not scaled.
    float GetUnscaledDeltaTime() const { return unscaled_delta_time_; }
    float GetTimeScale() const { return time_scale_; }
    /// Sets the global time scale; platform::Error for a negative or non-finite value.
    void SetTimeScale(float scale);
    /// Frames begun so far; 1 during the first frame.
    std::uint64_t GetFrameCount() const { return frame_count_; }
    /// Scaled seconds since the start (sum of delta times).
    double GetTime() const { return time_; }
    double GetUnscaledTime() const { return unscaled_time_; }

    float GetFixedDeltaTime() const { return fixed_delta_time_; }
    /// platform::Error unless positive and finite.
    void SetFixedDeltaTime(float step);
    float GetMaxDeltaTime() const { return max_delta_time_; }
    /// The cap on one frame's step; platform::Error unless positive and finite.
    void SetMaxDeltaTime(float cap);
    /// ceil(max_delta_time / fixed_delta_time): enough steps for a capped frame.
    int GetMaxFixedStepsPerFrame() const;
    bool IsInFixedStep() const { return in_fixed_step_; }
    /// Fixed steps started so far in this frame (in the last one between frames).
    int GetFixedStepsThisFrame() const { return fixed_steps_this_frame_; }

    // Driven by the frame loop (public so that a clock can be tested alone).
    /// Starts a frame of `real_seconds` (platform::Error when negative or non-finite).
    void BeginFrame(float real_seconds);
    /// Starts the next fixed step of this frame if enough scaled time is due; answers
    /// whether one started. Pair each true answer with EndFixedStep.
    bool BeginFixedStep();
    void EndFixedStep() { in_fixed_step_ = false; }

private:
    float delta_time_ = 0.0f;
    float unscaled_delta_time_ = 0.0f;
    float time_scale_ = 1.0f;
    float fixed_delta_time_ = 0.02f;
    float max_delta_time_ = 1.0f / 3.0f;
    std::uint64_t frame_count_ = 0;
    double time_ = 0.0;
    double unscaled_time_ = 0.0;
    double accumulator_ = 0.0;
    int fixed_steps_this_frame_ = 0;
    bool in_fixed_step_ = false;
};

}  // namespace platform
