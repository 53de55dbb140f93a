// The log console: which lines it shows, how it opens and closes, and that it
// leaves the game's keys alone.
#include "game/log_console.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/car_steering.h"
#include "game/scenes/common_screens.h"
#include "platform/app/presentation.h"
#include "platform/scene/engine.h"
#include "platform/scene/input.h"
#include "tests/game/game_test_support.h"
#include "tests/platform/render/gfx_test_support.h"

namespace {

using platform::Key;
using platform::LogLevel;

// The ring holds ten entries, so none of the four pushed here is dropped. Each row asks for a
// lowest level and a greatest number of lines, and the answer comes oldest first.
TEST(ConsoleLines, ShowTheNewestLinesWithTheirLevelsFromTheFilterUp) {
    platform::LogRing ring(10);
    ring.Push(LogLevel::INFO, "started");
    ring.Push(LogLevel::WARNING, "settings: odd value");
    // The line break inside this message must come out as the four characters \x0a, so that one
    // log entry stays one console line.
    ring.Push(LogLevel::ERROR, "broke\nacross lines");
    ring.Push(LogLevel::INFO, "still going");
    const struct {
        LogLevel lowest;
        // When more lines pass the filter than this, the newest are kept: with 2 of the four,
        // "started" and the warning go.
        std::size_t most;
        std::vector<std::string> lines;
    } kCases[] = {
        {LogLevel::INFO,
         10,
         {"info: started", "warning: settings: odd value", "error: broke\\x0aacross lines",
          "info: still going"}},
        {LogLevel::INFO, 2, {"error: broke\\x0aacross lines", "info: still going"}},
        {LogLevel::WARNING, 10, {"warning: settings: odd value", "error: broke\\x0aacross lines"}},
        {LogLevel::ERROR, 10, {"error: broke\\x0aacross lines"}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(game::ConsoleLines(ring, c.lowest, c.most), c.lines);
    // The filter goes round in a ring, so three steps lead back to showing everything.
    EXPECT_EQ(game::NextConsoleFilter(LogLevel::INFO), LogLevel::WARNING);
    EXPECT_EQ(game::NextConsoleFilter(LogLevel::WARNING), LogLevel::ERROR);
    EXPECT_EQ(game::NextConsoleFilter(LogLevel::ERROR), LogLevel::INFO);
}

// An engine with the common screens and the console found among them. The screens are built
// without being handed an engine; world_ is a member, so it already exists when the constructor's
// body runs.
class ConsoleInScene : public ::testing::Test {
protected:
    ConsoleInScene() {
        game::scenes::BuildCommonScreens();
        world_.engine.RunFrame(1.0f / 60.0f);
        console_ = world_.engine.FindComponents<game::LogConsole>().front();
    }

    // The key goes down in one frame and up in the next, so a frame runs with it held, and the
    // following press of the same key is a new one.
    void Press(Key key) {
        world_.engine.GetInput().PushKeyDown(key);
        world_.engine.RunFrame(1.0f / 60.0f);
        world_.engine.GetInput().PushKeyUp(key);
        world_.engine.RunFrame(1.0f / 60.0f);
    }

    game_test::EngineWithPhysics world_;
    platform::Handle<game::LogConsole> console_;
};

TEST_F(ConsoleInScene, BackQuoteOrThreeFingersToggleItAndGameKeysPassThrough) {
    EXPECT_FALSE(console_->IsOpen());
    for (Key key : {Key::A, Key::D, Key::P, Key::SPACE, Key::ESCAPE, Key::TAB})
        Press(key);
    EXPECT_FALSE(console_->IsOpen()) << "only its own key opens it";
    Press(Key::BACK_QUOTE);
    EXPECT_TRUE(console_->IsOpen());
    // Open, it reads no key of the game's: they still steer, and do not close it.
    world_.engine.GetInput().PushKeyDown(Key::D);
    // Key D is held over this frame instead of going through Press, because the steering is read
    // while the key is still down.
    world_.engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(game::CarSteering::ReadKeyboardSteering(), 1.0f);
    world_.engine.GetInput().PushKeyUp(Key::D);
    Press(Key::ESCAPE);
    EXPECT_TRUE(console_->IsOpen());
    Press(Key::BACK_QUOTE);
    EXPECT_FALSE(console_->IsOpen());

    // Three fingers: the third landing opens it, lifting them changes nothing,
    // three again close it.
    platform::Input& input = world_.engine.GetInput();
    // The first round must open the console and the second close it. Each finger lands in a frame
    // of its own, and the state is checked after the third.
    for (bool open : {true, false}) {
        for (int finger = 0; finger < 3; ++finger) {
            input.PushTouch(finger, {100.0f + 50.0f * static_cast<float>(finger), 200.0f},
                            platform::TouchPhase::BEGAN);
            world_.engine.RunFrame(1.0f / 60.0f);
        }
        EXPECT_EQ(console_->IsOpen(), open);
        for (int finger = 0; finger < 3; ++finger)
            input.PushTouch(finger, {100.0f, 200.0f}, platform::TouchPhase::ENDED);
        // Two frames pass after the fingers lift, so a toggle caused by the release would show in
        // the check below.
        world_.engine.RunFrames(2, 1.0f / 60.0f);
        EXPECT_EQ(console_->IsOpen(), open);
    }
}

TEST_F(ConsoleInScene, TheFilterButtonCyclesTheLevelsItShows) {
    console_->Open();
    // The loop reads through this handle, so the test stops here if the view is gone.
    ASSERT_TRUE(console_->view.IsLive());
    const struct {
        LogLevel lowest;
        const char* label;
    } kSteps[] = {{LogLevel::WARNING, "Show: warnings"},
                  {LogLevel::ERROR, "Show: errors"},
                  {LogLevel::INFO, "Show: all"}};
    // The console starts by showing everything, so the first step gives warnings and the third
    // comes back to all.
    for (const auto& step : kSteps) {
        console_->CycleFilter();
        EXPECT_EQ(console_->view->lowest, step.lowest);
        EXPECT_EQ(console_->filter_button->label, step.label);
    }
}

// The clipboard belongs to SDL's video side, so this test needs a real presentation with a window,
// unlike the scene tests above. Audio stays off because nothing here plays a sound.
TEST(ConsoleCopy, PutsTheShownLinesOnTheClipboard) {
    game_test::EngineWithPhysics world;
    platform::gfx::PresentationOptions options;
    options.window = gfx_test::SmallWindow();
    options.audio = false;
    platform::gfx::Presentation presentation(world.engine, options);
    game::scenes::BuildCommonScreens();
    world.engine.RunFrame(1.0f / 60.0f);
    const platform::Handle<game::LogConsole> console =
        world.engine.FindComponents<game::LogConsole>().front();
    platform::LogError("console copy test line");
    console->Open();
    console->CycleFilter();
    console->CycleFilter();  // errors only
    const bool copied = console->Copy();
    // A video driver may offer no clipboard. The button must say so, and the test is then skipped,
    // not failed.
    if (!copied) {
        EXPECT_EQ(console->copy_button->label, "No clipboard");
        GTEST_SKIP() << "this video driver has no clipboard: " << SDL_GetError();
    }
    EXPECT_EQ(console->copy_button->label, "Copied");
    // SDL hands over a buffer that the caller must release with SDL_free, so the text is copied
    // into a string first. The null check matters because a std::string cannot be built from a
    // null pointer.
    char* text = SDL_GetClipboardText();
    const std::string clipboard = text != nullptr ? text : "";
    SDL_free(text);
    EXPECT_NE(clipboard.find("error: console copy test line\n"), std::string::npos);
    EXPECT_EQ(clipboard.find("info: "), std::string::npos) << "only the shown levels";
}

}  // namespace
