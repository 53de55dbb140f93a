/*
 * Drives the input state as a platform backend would: Push calls queue events, BeginFrame applies
 * them, and the Get calls then answer for that frame. Tests alternate these steps, because "down",
 * "up", wheel turns and touch phases hold for a single frame and change with the next BeginFrame
 * even when nothing new is pushed. Bad values are refused at the push itself. One test goes
 * through Engine instead, where a ScriptedInput added as a frame hook supplies the events and
 * RunFrame advances the frame.
 */
#include "platform/scene/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/base/errors.h"
#include "platform/input/scripted_input.h"
#include "platform/scene/engine.h"
#include "tests/support/assertions.h"

namespace {

using platform::Input;
using platform::Key;
using platform::TouchPhase;

TEST(Input, KeysAreHeldAndGoDownOrUpForOneFrame) {
    Input input;
    input.PushKeyDown(Key::TAB);
    EXPECT_FALSE(input.GetKey(Key::TAB));  // not before the frame applies it
    input.BeginFrame();
    EXPECT_TRUE(input.GetKey(Key::TAB));
    EXPECT_TRUE(input.GetKeyDown(Key::TAB));
    input.PushKeyDown(Key::TAB);  // a repeat while held is not a new press
    input.BeginFrame();
    EXPECT_TRUE(input.GetKey(Key::TAB));
    EXPECT_FALSE(input.GetKeyDown(Key::TAB));
    input.PushKeyUp(Key::TAB);
    input.BeginFrame();
    EXPECT_FALSE(input.GetKey(Key::TAB));
    EXPECT_TRUE(input.GetKeyUp(Key::TAB));
    // A tap inside one frame: down and up, not held.
    input.PushKeyDown(Key::F3);
    input.PushKeyUp(Key::F3);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(Key::F3));
    EXPECT_TRUE(input.GetKeyUp(Key::F3));
    EXPECT_FALSE(input.GetKey(Key::F3));
    EXPECT_EQ(platform::KeyName(Key::LEFT_CONTROL), "LeftControl");
    EXPECT_EQ(platform::KeyFromName("F12"), Key::F12);
    // COUNT is no key, and the throw comes from the push, before a frame could apply it.
    EXPECT_THROW(input.PushKeyDown(Key::COUNT), platform::Error);
}

TEST(Input, TouchesGoThroughTheirPhases) {
    Input input;
    // The 7 identifies the finger across events; GetTouch takes a position in the current list,
    // hence 0 below.
    input.PushTouch(7, {10, 20}, TouchPhase::BEGAN);
    input.BeginFrame();
    ASSERT_EQ(input.GetTouchCount(), 1u);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::BEGAN);
    input.BeginFrame();
    // No event came for the finger in this frame, so BEGAN turns into STATIONARY by itself.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::STATIONARY);
    input.PushTouch(7, {15, 20}, TouchPhase::MOVED);
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::MOVED);
    EXPECT_TRUE(input.GetTouch(0).position == platform::Vector2(15, 20));
    input.PushTouch(7, {15, 20}, TouchPhase::ENDED);
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::ENDED);
    // An ended touch stays visible for one frame, so that callers can react to it, and is gone in
    // the next.
    input.BeginFrame();
    EXPECT_EQ(input.GetTouchCount(), 0u);
    EXPECT_THROW(input.GetTouch(0), std::out_of_range);
}

TEST(InputDeathTest, AStationaryTouchIsDerivedAndNeverPushed) {
    // The check is an assertion, so the test means something only in builds that have them
    // enabled.
    SKIP_WITHOUT_ASSERTIONS();
    Input input;
    EXPECT_ASSERTION_FAILURE(input.PushTouch(1, {0, 0}, TouchPhase::STATIONARY),
                             "cannot be STATIONARY");
}

// A finger that comes down where the UI takes the pointer stays the UI's while it
// moves off it; one that comes down elsewhere is not, even when it moves onto it.
TEST(Input, ATouchThatBeginsOnTheUiStaysTheUisForItsWholeLife) {
    Input input;
    input.PushTouch(1, {5, 5}, TouchPhase::BEGAN);
    input.BeginFrame();
    EXPECT_FALSE(input.GetTouch(0).on_ui) << "without a hit test nothing is on the UI";
    input.PushTouch(1, {5, 5}, TouchPhase::ENDED);
    input.BeginFrame();

    // The UI: everything left of x = 100.
    input.SetUiHitTest([](platform::Vector2 position) { return position.x < 100.0f; });
    // Finger 1 lands at x = 50, on the UI side, and finger 2 at x = 300, off it. Below they swap
    // sides, and both must keep their first answer.
    input.PushTouch(1, {50, 10}, TouchPhase::BEGAN);
    input.PushTouch(2, {300, 10}, TouchPhase::BEGAN);
    input.BeginFrame();
    ASSERT_EQ(input.GetTouchCount(), 2u);
    EXPECT_TRUE(input.GetTouch(0).on_ui);
    EXPECT_FALSE(input.GetTouch(1).on_ui);
    input.PushTouch(1, {400, 10}, TouchPhase::MOVED);
    input.PushTouch(2, {20, 10}, TouchPhase::MOVED);
    input.BeginFrame();
    EXPECT_TRUE(input.GetTouch(0).on_ui);
    EXPECT_FALSE(input.GetTouch(1).on_ui);
    // The same finger down again, now off the UI, starts afresh.
    input.PushTouch(1, {400, 10}, TouchPhase::BEGAN);
    input.BeginFrame();
    EXPECT_FALSE(input.GetTouch(0).on_ui);
    input.SetUiHitTest(nullptr);
    input.PushTouch(3, {50, 10}, TouchPhase::BEGAN);
    input.BeginFrame();
    // Fingers 1 and 2 were never lifted, so the third touch has index 2. Its x = 50 would have
    // been on the UI under the hit test just removed.
    EXPECT_FALSE(input.GetTouch(2).on_ui);
}

TEST(Input, GamepadSticksAreClampedAndButtonsTracked) {
    Input input;
    input.PushGamepadConnected(true);
    input.PushGamepadStick(platform::GamepadStick::LEFT, {3.0f, -0.5f});
    input.PushGamepadButton(platform::GamepadButton::SOUTH, true);
    input.BeginFrame();
    EXPECT_TRUE(input.IsGamepadConnected());
    // Each axis is clamped on its own: 3.0 becomes 1.0 and -0.5 stays. Scaling the whole vector to
    // length 1 would have changed y as well.
    EXPECT_TRUE(input.GetGamepadStick(platform::GamepadStick::LEFT) ==
                platform::Vector2(1.0f, -0.5f));
    EXPECT_TRUE(input.GetGamepadButtonDown(platform::GamepadButton::SOUTH));
    input.BeginFrame();
    EXPECT_TRUE(input.GetGamepadButton(platform::GamepadButton::SOUTH));
    EXPECT_FALSE(input.GetGamepadButtonDown(platform::GamepadButton::SOUTH));
}

TEST(ScriptedInput, FeedsTheEngineFrameByFrame) {
    platform::Engine engine;
    platform::ScriptedInput script;
    // Frames count from 1, so the first RunFrame sees no key. The tap goes down in frame 2 and up
    // in frame 3; the hold includes both its ends, so W is down in frames 3 and 4 and released in
    // frame 5.
    script.TapAt(2, Key::TAB);
    script.HoldDuring(3, 4, Key::W);
    engine.AddFrameHooks(&script);
    Input& input = engine.GetInput();
    engine.RunFrame(0.02f);
    EXPECT_FALSE(input.GetKey(Key::TAB));
    engine.RunFrame(0.02f);
    EXPECT_TRUE(input.GetKeyDown(Key::TAB));
    engine.RunFrame(0.02f);
    EXPECT_TRUE(input.GetKeyUp(Key::TAB));
    EXPECT_TRUE(input.GetKey(Key::W));
    engine.RunFrame(0.02f);
    // Input::Current() must show the same state as the engine's own input.
    EXPECT_TRUE(Input::Current().GetKey(Key::W));
    engine.RunFrame(0.02f);
    EXPECT_FALSE(input.GetKey(Key::W));
}

}  // namespace

namespace {

TEST(InputWheel, TurnsAddUpWithinAFrameAndLastOneFrame) {
    platform::Input input;
    input.PushMouseWheel(1.0f);
    input.PushMouseWheel(2.0f);
    // Queued turns stay invisible until BeginFrame, which sums them: 1 + 2 gives 3.
    EXPECT_EQ(input.GetMouseWheel(), 0.0f);
    input.BeginFrame();
    EXPECT_EQ(input.GetMouseWheel(), 3.0f);
    input.BeginFrame();
    EXPECT_EQ(input.GetMouseWheel(), 0.0f);
    // A NaN would spoil any sum it entered, so it is rejected when pushed.
    EXPECT_THROW(input.PushMouseWheel(std::nanf("")), std::invalid_argument);
    EXPECT_EQ(platform::KeyFromName("BackQuote"), platform::Key::BACK_QUOTE);
}

}  // namespace
