#include "platform/render/frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "platform/app/presentation.h"
#include "platform/base/errors.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "tests/platform/render/gfx_test_support.h"

namespace platform::gfx {
namespace {

TEST(FramePacing, WithoutVsyncFramesFollowTheDisplayAndCapsLowerThem) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        int display_hz, swap_interval, max_fps;
        double scene_cap, expected;
    } kCases[] = {
        {144, 0, 0, 0, 144},                        // no vsync: the display's rate
        {0, 0, 0, 0, 60},                           // an unknown rate counts as 60 Hz
        {-1, 0, 0, 0, 60},    {60, 1, 0, 0, 0},     // the swap waits for the display
        {60, -1, 0, 0, 0},                          // adaptive vsync too
        {144, 0, 90, 0, 90},                        // the player's cap lowers it
        {60, 0, 240, 0, 60},                        // and never raises it
        {60, 1, 30, 0, 30},                         // a cap holds with vsync as well
        {144, 0, 0, 30, 30},                        // a menu's cap
        {144, 0, 20, 30, 20},                       // the lowest cap wins
        {60, 1, 0, 30, 30},   {60, 0, 0, nan, 60},  // a cap that is not a number caps nothing
        {60, 0, 0, -5, 60},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(PacedFrameRate(c.display_hz, c.swap_interval, c.max_fps, c.scene_cap), c.expected)
            << c.display_hz << " Hz, interval " << c.swap_interval << ", max " << c.max_fps
            << ", scene " << c.scene_cap;
    }
}

TEST(FramePacing, TheNextFrameIsOnePeriodLaterOrAtOnceWhenLate) {
    using Clock = FramePacer::Clock;
    using std::chrono::milliseconds;
    const Clock::time_point due{milliseconds(1000)};
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 30.0));
    // In time: one period after the last due time, however early it is now.
    EXPECT_EQ(FramePacer::NextFrameTime(due, due + milliseconds(5), 30.0), due + period);
    EXPECT_EQ(FramePacer::NextFrameTime(due, due, 30.0), due + period);
    // Late: at once, and counted from now (no burst of frames to catch up).
    const Clock::time_point late = due + milliseconds(100);
    EXPECT_EQ(FramePacer::NextFrameTime(due, late, 30.0), late);
}

class PacedPresentation : public ::testing::Test {
protected:
    static PresentationOptions Options(int max_fps) {
        PresentationOptions options;
        options.window = gfx_test::SmallWindow();
        options.audio = false;
        options.max_fps = max_fps;
        return options;
    }
    Engine engine_;
};

TEST_F(PacedPresentation, TheActiveScreensCapAndThePlayersCapHold) {
    Presentation presentation(engine_, Options(45));
    ASSERT_EQ(presentation.GetWindow().SwapInterval(), 0);
    EXPECT_LE(presentation.FrameRate(engine_), 45.0);
    Handle<GameObject> menu = GameObject::Create("menu");
    menu->AddComponent<FrameRateCap>();
    EXPECT_EQ(presentation.FrameRate(engine_), 30.0);
    menu->SetActive(false);
    EXPECT_NE(presentation.FrameRate(engine_), 30.0) << "a hidden screen caps nothing";
}

TEST_F(PacedPresentation, ANegativeCapIsRefusedByName) {
    try {
        Presentation presentation(engine_, Options(-1));
        FAIL() << "a negative max_fps was taken";
    } catch (const platform::Error& error) {
        EXPECT_NE(std::string(error.what()).find("max_fps"), std::string::npos);
    }
}

}  // namespace
}  // namespace platform::gfx
