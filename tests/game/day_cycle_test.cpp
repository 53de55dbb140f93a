// The time of day over a run's distance.
#include "game/day_cycle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace game {
namespace {

// Each case pairs a share of DAY_LENGTH with the band night must fall in: none up to 0.3, partly
// risen at 0.5, full at 0.62, partly fallen at 0.85 and none again at 1.0.
TEST(DayCycle, ARunGoesFromDayThroughNightBackToDayOverOneDayLength) {
    const struct {
        double share;
        float night_at_least;
        float night_at_most;
    } kCases[] = {
        {0.0, 0.0f, 0.0f},  {0.3, 0.0f, 0.0f},    {0.5, 0.3f, 0.4f},
        {0.62, 1.0f, 1.0f}, {0.85, 0.35f, 0.45f}, {1.0, 0.0f, 0.0f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.share);
        const DayLight light = DayLightAt(c.share * DAY_LENGTH);
        // The slack absorbs rounding where both bounds are equal: at share 0.62 night may lie
        // between 0.9999 and 1.0001.
        EXPECT_GE(light.night, c.night_at_least - 1e-4f);
        EXPECT_LE(light.night, c.night_at_most + 1e-4f);
    }
    // The fog is the sky at the horizon by day, and night is darker than day.
    const DayLight noon = DayLightAt(0.3 * DAY_LENGTH);
    const DayLight midnight = DayLightAt(0.62 * DAY_LENGTH);
    EXPECT_FLOAT_EQ(noon.fog.g, noon.sky_horizon.g);
    EXPECT_LT(midnight.sky_horizon.r + midnight.sky_horizon.g + midnight.sky_horizon.b,
              noon.sky_horizon.r + noon.sky_horizon.g + noon.sky_horizon.b);
}

TEST(DayCycle, TheLightChangesSmoothlyAndBadDistancesAreTheStart) {
    // The last step's second sample lies at or past DAY_LENGTH, so a jump where the day ends would
    // fail here too.
    for (double at = 0.0; at < DAY_LENGTH; at += 50.0) {
        const DayLight a = DayLightAt(at);
        const DayLight b = DayLightAt(at + 50.0);
        EXPECT_LT(std::abs(a.sky_horizon.r - b.sky_horizon.r), 0.03f) << at;
        EXPECT_LT(std::abs(a.night - b.night), 0.03f) << at;
    }
    EXPECT_FLOAT_EQ(DayLightAt(-5.0).night, DayLightAt(0.0).night);
    // A NaN that leaked into the colour would fail, since it compares equal to nothing.
    EXPECT_FLOAT_EQ(DayLightAt(std::nan("")).sky_zenith.b, DayLightAt(0.0).sky_zenith.b);
}

TEST(DayCycle, TheOdometerCountsOnlyForwardDistance) {
    RunOdometer::Reset();
    RunOdometer::Add(12.5);
    RunOdometer::Add(-3.0);
    // Infinity is positive, so a test for negative steps alone would let it through, and no later
    // Add could make the total finite again.
    RunOdometer::Add(std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(RunOdometer::Distance(), 12.5);
    RunOdometer::Reset();
    EXPECT_DOUBLE_EQ(RunOdometer::Distance(), 0.0);
}

}  // namespace
}  // namespace game
