#include "platform/scene/time.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/base/errors.h"

namespace {

using platform::Time;

// Fixed steps the clock starts in a frame of `seconds`.
int FixedSteps(Time& time, float seconds) {
    time.BeginFrame(seconds);
    int steps = 0;
    while (time.BeginFixedStep()) {
        EXPECT_FLOAT_EQ(time.GetDeltaTime(), 0.02f);
        time.EndFixedStep();
        ++steps;
    }
    return steps;
}

TEST(Time, FixedStepsSpendScaledTimeInWholeSteps) {
    Time time;
    EXPECT_EQ(FixedSteps(time, 0.1f), 5);
    EXPECT_EQ(time.GetFixedStepsThisFrame(), 5);
    EXPECT_FLOAT_EQ(time.GetDeltaTime(), 0.1f);
    EXPECT_EQ(FixedSteps(time, 0.01f), 0);
    EXPECT_EQ(time.GetFixedStepsThisFrame(), 0);
    EXPECT_EQ(FixedSteps(time, 0.01f), 1);  // the two halves add up
    int total = 0;
    for (int i = 0; i < 600; ++i)
        total += FixedSteps(time, 1.0f / 60.0f);
    EXPECT_NEAR(total, 500, 1);
    EXPECT_EQ(time.GetFrameCount(), 603u);
}

TEST(Time, TimeScaleZeroStopsScaledTimeAndFixedStepsButNotUnscaledTime) {
    Time time;
    time.SetTimeScale(0.0f);
    EXPECT_EQ(FixedSteps(time, 0.1f), 0);
    EXPECT_EQ(time.GetDeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(time.GetUnscaledDeltaTime(), 0.1f);
    EXPECT_EQ(time.GetTime(), 0.0);
    time.SetTimeScale(0.5f);
    EXPECT_EQ(FixedSteps(time, 0.1f), 2);  // 0.05 s scaled: two steps, 0.01 carried
    EXPECT_FLOAT_EQ(time.GetDeltaTime(), 0.05f);
    EXPECT_THROW(time.SetTimeScale(-1.0f), platform::Error);
    EXPECT_THROW(time.BeginFrame(-0.1f), platform::Error);
}

TEST(Time, ALongFrameIsCappedAndSoAreItsFixedSteps) {
    Time time;
    EXPECT_EQ(FixedSteps(time, 5.0f), 16);  // 1/3 s: 16 steps, the rest carried
    EXPECT_FLOAT_EQ(time.GetUnscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_EQ(time.GetMaxFixedStepsPerFrame(), 17);
    time.SetTimeScale(4.0f);
    EXPECT_EQ(FixedSteps(time, 5.0f), 17);  // 1.33 s of scaled time due, 17 steps allowed
    EXPECT_EQ(FixedSteps(time, 0.0f), 0);   // the excess was dropped, not carried
}

}  // namespace
