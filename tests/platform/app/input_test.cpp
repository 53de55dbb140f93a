/*
 * Turns hand-made SDL events into engine input and checks the keys and touches that come out. The
 * events go straight to the bridge, not through SDL's queue, and the bridge feeds the Input of the
 * fixture's engine. A frame has to run between sending an event and reading its effect, because
 * presses, releases and touch phases are reported per frame.
 */
#include <gtest/gtest.h>

#include "platform/app/sdl_input.h"
#include "platform/render/window.h"
#include "platform/scene/engine.h"
#include "tests/platform/render/gfx_test_support.h"

namespace platform::gfx {
namespace {

class SdlInputTest : public ::testing::Test {
protected:
    SdlInputTest() : window_(gfx_test::SmallWindow(320, 240)), bridge_(engine_.GetInput()) {}

    void Send(const SDL_Event& event) { bridge_.HandleEvent(event, window_); }
    // Fills in only the keycode, which is the key's label; the scancode, its place on the
    // keyboard, stays zero.
    void Key(Uint32 type, SDL_Keycode code) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = code;
        Send(event);
    }
    // The position is a fraction of the window from the top left, as SDL reports touches.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        Send(event);
    }
    Input& In() { return engine_.GetInput(); }
    void Frame() { engine_.RunFrame(1.0f / 60.0f); }

    // Declared before the bridge, which is built from this engine's Input and must not outlive it.
    Engine engine_;
    Window window_;
    SdlInput bridge_;
};

TEST_F(SdlInputTest, KeysMapByTheirLabel) {
    const struct {
        SDL_Keycode sdl;
        // Needs the namespace because the fixture's Key method hides the type here; Key::W still
        // works, as lookup before :: skips functions.
        platform::Key key;
    } kCases[] = {{SDLK_w, Key::W},         {SDLK_TAB, Key::TAB},
                  {SDLK_SPACE, Key::SPACE}, {SDLK_LCTRL, Key::LEFT_CONTROL},
                  {SDLK_F3, Key::F3},       {SDLK_7, Key::ALPHA_7},
                  {SDLK_UP, Key::UP_ARROW}};
    for (const auto& c : kCases)
        EXPECT_EQ(KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
    // A key without a counterpart gives an empty result, not some default key.
    EXPECT_FALSE(KeyFromSdl(SDLK_KP_ENTER).has_value());

    Key(SDL_KEYDOWN, SDLK_w);
    Frame();
    EXPECT_TRUE(In().GetKeyDown(Key::W));
    EXPECT_TRUE(In().GetKey(Key::W));
    Key(SDL_KEYUP, SDLK_w);
    Frame();
    EXPECT_TRUE(In().GetKeyUp(Key::W));
    EXPECT_FALSE(In().GetKey(Key::W));
}

TEST_F(SdlInputTest, TouchesBecomePixelsFromTheBottomLeftWithSmallIds) {
    Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(In().GetTouchCount(), 2u);
    // Ids follow the order of touching down, so SDL's 9001 becomes 0 and 42 becomes 1.
    EXPECT_EQ(In().GetTouch(0).id, 0);
    EXPECT_EQ(In().GetTouch(1).id, 1);
    // x is 0.25 * 320 = 80 and y is (1 - 0.25) * 240 = 180.
    EXPECT_EQ(In().GetTouch(0).position, Vector2(80.0f, 180.0f));
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::BEGAN);
    Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.75f);
    Frame();
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::MOVED);
    EXPECT_EQ(In().GetTouch(0).position, Vector2(160.0f, 60.0f));
    Finger(SDL_FINGERUP, 9001, 0.5f, 0.75f);
    Frame();
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::ENDED);
}

TEST_F(SdlInputTest, PausingReleasesWhatIsHeldAndDropsEventsUntilResumed) {
    Key(SDL_KEYDOWN, SDLK_a);
    Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f);
    Frame();
    ASSERT_TRUE(In().GetKey(Key::A));
    // No release events are sent, so pausing itself must let go of the key and cancel the touch.
    bridge_.SetPaused(true);
    Key(SDL_KEYDOWN, SDLK_d);  // dropped while away
    Frame();
    EXPECT_TRUE(In().GetKeyUp(Key::A));
    EXPECT_FALSE(In().GetKey(Key::A));
    EXPECT_FALSE(In().GetKey(Key::D));
    ASSERT_EQ(In().GetTouchCount(), 1u);
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::CANCELED);
    bridge_.SetPaused(false);
    Key(SDL_KEYDOWN, SDLK_d);
    Frame();
    EXPECT_TRUE(In().GetKey(Key::D));
}

}  // namespace
}  // namespace platform::gfx
