// Input scripts: what a bad file is told, and a script played through a real
// (offscreen) window arriving as a player's input and recorded back unchanged.
#include "platform/app/input_script.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/app/presentation.h"
#include "platform/scene/engine.h"
#include "tests/platform/render/gfx_test_support.h"

namespace platform::gfx {
namespace {

// Each message is a fragment to be found in the error text. Entries are numbered from 0, so a
// fault in the second one, such as a time of 1 after a time of 2, is reported as entry 1.
TEST(InputScript, BadEntriesAreRefusedNamingTheEntryAndTheFault) {
    const struct {
        const char* text;
        const char* message;
    } kCases[] = {
        {"{}", "expected a JSON list"},
        {"[1,", "not valid JSON"},
        {R"([{"t": 1, "key": "Escape"}, 7])", "entry 1: expected an object"},
        {R"([{"key": "Escape"}])", "entry 0: \"t\""},
        {R"([{"t": -1, "key": "Escape"}])", "entry 0: \"t\" must be"},
        {R"([{"t": 1, "key": "Nope"}])", "entry 0: unknown key \"Nope\""},
        {R"([{"t": 1, "key": "A", "down": 1}])", "entry 0: \"down\" must be"},
        {R"([{"t": 1}])", "entry 0: expected exactly one of"},
        {R"([{"t": 1, "key": "A", "click": [1, 2]}])", "entry 0: expected exactly one of"},
        {R"([{"t": 1, "click": [1]}])", "entry 0: \"click\": expected a point"},
        {R"([{"t": 1, "mouse": [1, 2]}])", "entry 0: \"mouse\" needs \"down\""},
        {R"([{"t": 1, "touch": [1, 2], "phase": "pressed"}])", "entry 0: \"phase\" must be"},
        {R"([{"t": 1, "touch": [1, 2], "phase": "began", "finger": 12}])", "entry 0: \"finger\""},
        {R"([{"t": 2, "key": "A"}, {"t": 1, "key": "A"}])", "entry 1: \"t\" goes back in time"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        try {
            // Getting past this call means that the text was accepted. An exception of another
            // type is not caught here and fails the test as well.
            ParseInputScript(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const InputScriptError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// Leaving out "down" sets the tap flag, while giving it makes the entry a plain press or release.
// Two entries may share a time: only going back is refused.
TEST(InputScript, KeysAreNamedInAnyCaseAndAKeyWithoutDownIsATap) {
    const std::vector<InputScriptEvent> events = ParseInputScript(
        R"([{"t": 0.5, "key": "escape", "down": true}, {"t": 0.5, "key": "LEFTARROW"}])");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].key, Key::ESCAPE);
    EXPECT_FALSE(events[0].tap);
    EXPECT_EQ(events[1].key, Key::LEFT_ARROW);
    EXPECT_TRUE(events[1].tap);
}

// Plays one fixed script into a 320 by 240 window while a recorder listens on the same engine. The
// player works as a frame hook, so script time moves only when a test runs frames.
class InputScriptPlayTest : public ::testing::Test {
protected:
    InputScriptPlayTest() {
        // Has to come before the Presentation is built, because that is when the window is opened
        // with the chosen drivers.
        gfx_test::UseHeadlessDrivers();
        engine_.AddFrameHooks(&player_);
        PresentationOptions options;
        options.window = gfx_test::SmallWindow(320, 240);
        options.audio = false;
        presentation_ = std::make_unique<Presentation>(engine_, options);
        recorder_ = std::make_unique<InputScriptRecorder>(engine_, presentation_->GetWindow());
    }
    ~InputScriptPlayTest() override {
        // The recorder was given the presentation's window, so it goes first, and both go while
        // the engine is still there.
        recorder_.reset();
        presentation_.reset();
    }

    /// Runs frames of `step` until the frame that starts at `t` has run.
    void RunUntil(double t, float step = 0.01f) {
        // The small slack absorbs rounding in the summed steps. Without it, a clock a hair above t
        // would end the loop before the frame meant to start at t has run.
        while (engine_.GetTime().GetUnscaledTime() <= t + 1e-9)
            engine_.RunFrame(step);
    }

    Engine engine_;
    InputScriptPlayer player_{ParseInputScript(R"([
        {"t": 0.1, "key": "D", "down": true},
        {"t": 0.3, "key": "D", "down": false},
        {"t": 0.3, "click": [80, 60]},
        {"t": 0.5, "touch": [240, 120], "phase": "began", "finger": 0},
        {"t": 0.6, "touch": [240, 120], "phase": "ended", "finger": 0}])")};
    std::unique_ptr<Presentation> presentation_;
    std::unique_ptr<InputScriptRecorder> recorder_;
};

TEST_F(InputScriptPlayTest, EventsArriveInTheFrameThatStartsAtTheirTimeThroughTheWindow) {
    RunUntil(0.09);
    EXPECT_FALSE(engine_.GetInput().GetKey(Key::D));
    RunUntil(0.1);
    EXPECT_TRUE(engine_.GetInput().GetKeyDown(Key::D));
    RunUntil(0.3);
    EXPECT_TRUE(engine_.GetInput().GetKeyUp(Key::D));
    EXPECT_TRUE(engine_.GetInput().GetMouseButtonDown(MouseButton::LEFT));
    // Window coordinates from the top left become drawable pixels from the bottom left.
    EXPECT_FLOAT_EQ(engine_.GetInput().GetMousePosition().x, 80.0f);
    // The click was at y = 60 from the top of a window 240 high, which is 240 - 60 = 180 from the
    // bottom.
    EXPECT_FLOAT_EQ(engine_.GetInput().GetMousePosition().y, 180.0f);
    // A click is a press in one frame and a release in the next, so the button is up again in the
    // frame at 0.31.
    RunUntil(0.31);
    EXPECT_FALSE(engine_.GetInput().GetMouseButton(MouseButton::LEFT));
    RunUntil(0.5);
    ASSERT_EQ(engine_.GetInput().GetTouchCount(), 1u);
    EXPECT_NEAR(engine_.GetInput().GetTouch(0).position.x, 240.0f, 0.5f);
    // The touch lies on the middle row, 240 - 120 = 120, so the flip does not change it.
    EXPECT_NEAR(engine_.GetInput().GetTouch(0).position.y, 120.0f, 0.5f);
    RunUntil(0.7);
    EXPECT_TRUE(player_.IsDone());
}

TEST_F(InputScriptPlayTest, WhatIsRecordedPlaysBackAsTheSameScript) {
    // Runs past the last entry, at 0.6, so that the whole script has been recorded.
    RunUntil(0.7);
    const std::string recorded = FormatInputScript(recorder_->Events());
    const std::vector<InputScriptEvent> again = ParseInputScript(recorded);
    ASSERT_EQ(again.size(), 6u) << recorded;  // a key down and up, a click as two, two touches
    EXPECT_NEAR(again[0].t, 0.1, 1e-5);
    EXPECT_EQ(again[0].key, Key::D);
    EXPECT_EQ(again[2].kind, InputScriptEvent::Kind::MOUSE);
    EXPECT_TRUE(again[2].down);
    EXPECT_FLOAT_EQ(again[2].point.x, 80.0f);
    // The recorder writes window coordinates from the top left: 60 as in the script, not the 180
    // that the engine's input reports.
    EXPECT_FLOAT_EQ(again[2].point.y, 60.0f);
    EXPECT_FALSE(again[3].down);
    // The release has the time of the frame after the press, 0.3 + 0.01.
    EXPECT_NEAR(again[3].t, 0.31, 1e-5);
    EXPECT_EQ(again[4].kind, InputScriptEvent::Kind::TOUCH);
    EXPECT_NEAR(again[4].point.x, 240.0f, 0.5f);
    EXPECT_EQ(again[5].phase, TouchPhase::ENDED);
}

}  // namespace
}  // namespace platform::gfx
