/*
 * Opens real windows on the test drivers and checks the context, size, full screen state and focus
 * they report, then compiles shaders in such a context. Requests and pushed SDL events are
 * followed by PollEvents before the outcome is read. Each test keeps its window in a local
 * variable, so the window and its context are gone before the next test starts.
 */
#include "platform/render/window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/base/log.h"
#include "platform/render/builtin_shaders.h"
#include "platform/render/shader_program.h"
#include "tests/platform/render/gfx_test_support.h"

namespace platform::gfx {
namespace {

TEST(Window, OffscreenGivesACoreContextOfAtLeast33) {
    Window window(gfx_test::SmallWindow(320, 200));
    EXPECT_TRUE(window.IsOffscreen());
    EXPECT_EQ(window.VideoDriver(), "offscreen");
    EXPECT_EQ(window.Flavour(), GlFlavour::DESKTOP_CORE_33);
    EXPECT_GE(epoxy_gl_version(), 33) << window.GlVersion();
    EXPECT_EQ(window.DrawableSize(), (PixelSize{320, 200}));
    EXPECT_EQ(window.SwapInterval(), 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 200);
}

TEST(Window, AFailingDefaultDriverFallsBackToOffscreenWithAWarning) {
    WindowOptions options = gfx_test::SmallWindow();
    options.headless = false;
    // The environment belongs to the whole process: the bad driver name would outlast this test if
    // nothing set the variable again.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    // The capture has to exist before the window, because the fallback and its warning happen
    // inside the constructor.
    CapturedLog log;
    Window window(options);
    gfx_test::UseHeadlessDrivers();
    EXPECT_TRUE(window.IsOffscreen());
    EXPECT_GE(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::WARNING);
    EXPECT_NE(log.Entries()[0].line.find("falling back to the offscreen driver"),
              std::string::npos);
}

TEST(Window, ResizeKeepsTheViewportOnTheDrawable) {
    Window window(gfx_test::SmallWindow(320, 200));
    PixelSize reported;
    window.on_resize = [&](PixelSize size) { reported = size; };
    window.Resize(400, 300);
    window.PollEvents();
    EXPECT_EQ(window.DrawableSize(), (PixelSize{400, 300}));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 400);
    EXPECT_EQ(viewport[3], 300);
}

TEST(Window, FullscreenTogglesBackAndForth) {
    Window window(gfx_test::SmallWindow(320, 200));
    // The first toggle enters full screen and the second leaves it, so the two expected states
    // come in this order.
    for (bool expected : {true, false}) {
        window.ToggleFullscreen();
        window.PollEvents();
        EXPECT_EQ(window.IsFullscreen(), expected);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        // The full screen size depends on the display, so the viewport is compared with the
        // drawable and not with fixed numbers.
        EXPECT_EQ((PixelSize{viewport[2], viewport[3]}), window.DrawableSize());
    }
}

// The game reaches the window through Current() when Play asks for full screen;
// on the desktop that request leaves the window as the player set it.
TEST(Window, CurrentIsTheOpenWindowAndPlayLeavesADesktopWindowAsItIs) {
    // Holds only while no other window is alive in the process; the block below then shows that
    // Current() follows the window's lifetime.
    EXPECT_EQ(Window::Current(), nullptr);
    {
        Window window(gfx_test::SmallWindow(320, 200));
        ASSERT_EQ(Window::Current(), &window);
        window.RequestFullscreen();
        window.PollEvents();
        EXPECT_FALSE(window.IsFullscreen());
        EXPECT_EQ(window.WindowSize(), (PixelSize{320, 200}));
    }
    EXPECT_EQ(Window::Current(), nullptr);
}

TEST(Window, FocusLossAndReturnCallTheirHooksOnce) {
    Window window(gfx_test::SmallWindow());
    int lost = 0;
    int gained = 0;
    window.on_focus_lost = [&] { ++lost; };
    window.on_focus_gained = [&] { ++gained; };
    SDL_Event event{};
    event.type = SDL_APP_WILLENTERBACKGROUND;
    // SDL copies the event into its queue, so the same struct can be changed and pushed again.
    SDL_PushEvent(&event);
    event.type = SDL_APP_DIDENTERBACKGROUND;
    SDL_PushEvent(&event);
    // Both background events wait in the queue for this one poll. They tell of a single loss, so
    // the second must not call the hook again.
    window.PollEvents();
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(window.HasFocus());
    event.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&event);
    window.PollEvents();
    EXPECT_EQ(gained, 1);
    EXPECT_TRUE(window.HasFocus());
}

TEST(Shaders, EveryBuiltinShaderCompilesForDesktopAndForGlslEs) {
    // Compiling needs a current GL context, which the window supplies though nothing is drawn.
    Window window(gfx_test::SmallWindow());
    for (const BuiltinShader& shader : BuiltinShaders()) {
        SCOPED_TRACE(std::string(shader.name));
        EXPECT_NO_THROW(ShaderProgram(std::string(shader.name), shader.vertex, shader.fragment,
                                      GlFlavour::DESKTOP_CORE_33));
        // Mesa's desktop contexts also take GLSL ES 3.00, which checks the ES subset.
        if (epoxy_has_gl_extension("GL_ARB_ES3_compatibility")) {
            EXPECT_NO_THROW(ShaderProgram(std::string(shader.name), shader.vertex, shader.fragment,
                                          GlFlavour::ES_30));
        }
    }
    ASSERT_NE(FindBuiltinShader("Standard"), nullptr);
    EXPECT_EQ(FindBuiltinShader("standard"), nullptr) << "names are exact";
}

TEST(Shaders, ABrokenShaderThrowsWithItsNameAndStage) {
    Window window(gfx_test::SmallWindow());
    try {
        // The vertex stage is valid GLSL, so the error has to come from the fragment stage, and
        // the message must say so.
        ShaderProgram("Broken", "void main() { gl_Position = vec4(0.0); }",
                      "void main() { this is not glsl; }", GlFlavour::DESKTOP_CORE_33);
        FAIL() << "compiled";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("\"Broken\""), std::string::npos) << message;
        EXPECT_NE(message.find("fragment"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace platform::gfx
