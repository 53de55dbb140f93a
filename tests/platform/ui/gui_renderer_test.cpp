// The interface's own GL renderer: what a UI frame puts on the screen, that it
// reads no GL state back, and that it hands the scene renderer its state back.
#include "platform/ui/gui_renderer.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/gl.h"
#include "platform/render/primitive_meshes.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/material.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/transform.h"
#include "platform/ui/gui_context.h"
#include "tests/platform/render/gfx_test_support.h"

namespace platform::gfx {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

// The GL state the scene renderer relies on, read back (here, in a test only).
std::vector<std::pair<std::string, GLint>> ReadSceneState() {
    std::vector<std::pair<std::string, GLint>> state;
    const std::pair<const char*, GLenum> kEnables[] = {
        {"blend", GL_BLEND},           {"scissor test", GL_SCISSOR_TEST},
        {"depth test", GL_DEPTH_TEST}, {"stencil test", GL_STENCIL_TEST},
        {"cull face", GL_CULL_FACE},
    };
    for (const auto& [name, cap] : kEnables)
        state.emplace_back(name, glIsEnabled(cap));
    const std::pair<const char*, GLenum> kIntegers[] = {
        {"program", GL_CURRENT_PROGRAM},
        {"vertex array", GL_VERTEX_ARRAY_BINDING},
        {"array buffer", GL_ARRAY_BUFFER_BINDING},
        {"texture 2D", GL_TEXTURE_BINDING_2D},
        {"active texture", GL_ACTIVE_TEXTURE},
        {"blend src rgb", GL_BLEND_SRC_RGB},
        {"blend dst rgb", GL_BLEND_DST_RGB},
        {"blend src alpha", GL_BLEND_SRC_ALPHA},
        {"blend dst alpha", GL_BLEND_DST_ALPHA},
        {"blend equation rgb", GL_BLEND_EQUATION_RGB},
        {"blend equation alpha", GL_BLEND_EQUATION_ALPHA},
    };
    for (const auto& [name, parameter] : kIntegers) {
        GLint value = -1;
        glGetIntegerv(parameter, &value);
        state.emplace_back(name, value);
    }
    for (const auto& [name, parameter] : {std::pair<const char*, GLenum>{"viewport", GL_VIEWPORT},
                                          {"scissor box", GL_SCISSOR_BOX}}) {
        GLint box[4] = {-1, -1, -1, -1};
        glGetIntegerv(parameter, box);
        for (int i = 0; i < 4; ++i)
            state.emplace_back(std::string(name) + "[" + std::to_string(i) + "]", box[i]);
    }
    return state;
}

// Counts every call that reads GL state while it is installed, passing each on.
class GlReadCounter {
public:
    GlReadCounter() {
        // Resolve epoxy's entries first, so that a first call cannot put the
        // driver's function back over ours.
        GLint integer = 0;
        GLboolean boolean = GL_FALSE;
        GLfloat number = 0.0f;
        glGetIntegerv(GL_VIEWPORT, &integer);
        glGetBooleanv(GL_BLEND, &boolean);
        glGetFloatv(GL_LINE_WIDTH, &number);
        glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 0, &integer);
        (void)glIsEnabled(GL_BLEND);
        (void)glGetError();
        get_integer_ = epoxy_glGetIntegerv;
        get_boolean_ = epoxy_glGetBooleanv;
        get_float_ = epoxy_glGetFloatv;
        get_integer_indexed_ = epoxy_glGetIntegeri_v;
        is_enabled_ = epoxy_glIsEnabled;
        get_error_ = epoxy_glGetError;
        epoxy_glGetIntegerv = [](GLenum p, GLint* v) { ++reads_, get_integer_(p, v); };
        epoxy_glGetBooleanv = [](GLenum p, GLboolean* v) { ++reads_, get_boolean_(p, v); };
        epoxy_glGetFloatv = [](GLenum p, GLfloat* v) { ++reads_, get_float_(p, v); };
        epoxy_glGetIntegeri_v = [](GLenum p, GLuint i, GLint* v) {
            ++reads_, get_integer_indexed_(p, i, v);
        };
        epoxy_glIsEnabled = [](GLenum cap) { return ++reads_, is_enabled_(cap); };
        epoxy_glGetError = [] { return ++reads_, get_error_(); };
        reads_ = 0;
    }
    ~GlReadCounter() {
        epoxy_glGetIntegerv = get_integer_;
        epoxy_glGetBooleanv = get_boolean_;
        epoxy_glGetFloatv = get_float_;
        epoxy_glGetIntegeri_v = get_integer_indexed_;
        epoxy_glIsEnabled = is_enabled_;
        epoxy_glGetError = get_error_;
    }
    GlReadCounter(const GlReadCounter&) = delete;
    GlReadCounter& operator=(const GlReadCounter&) = delete;

    int Reads() const { return reads_; }

private:
    static inline int reads_ = 0;
    static inline PFNGLGETINTEGERVPROC get_integer_ = nullptr;
    static inline PFNGLGETBOOLEANVPROC get_boolean_ = nullptr;
    static inline PFNGLGETFLOATVPROC get_float_ = nullptr;
    static inline PFNGLGETINTEGERI_VPROC get_integer_indexed_ = nullptr;
    static inline PFNGLISENABLEDPROC is_enabled_ = nullptr;
    static inline PFNGLGETERRORPROC get_error_ = nullptr;
};

// A window of widgets: a frame, a button clipped by the window, text.
void DrawClippedWindow() {
    ImGui::SetNextWindowPos({10, 10});
    ImGui::SetNextWindowSize({200, 120});
    ImGui::Begin("clipped");
    ImGui::Button("A button wider than the window it sits in, so that it is clipped");
    ImGui::Text("Some text");
    ImGui::End();
}

class GuiRendererTest : public ::testing::Test {
protected:
    GuiRendererTest()
        : window_(gfx_test::SmallWindow(kWidth, kHeight)),
          fresh_state_(ReadSceneState()),
          gui_(window_) {}
    ~GuiRendererTest() override {
        if (texture_ != 0)
            glDeleteTextures(1, &texture_);
    }

    void ClearToBlack() {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // A 2×2 texture of four colours, drawn texel for texel.
    ImTextureID QuadrantTexture() {
        static constexpr std::uint8_t kTexels[] = {
            255, 255, 0,   255, /**/ 0,   255, 255, 255,  // top row: yellow, cyan
            255, 0,   255, 255, /**/ 255, 255, 255, 255,  // bottom row: magenta, white
        };
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, kTexels);
        glBindTexture(GL_TEXTURE_2D, 0);
        return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture_));
    }

    Window window_;
    std::vector<std::pair<std::string, GLint>> fresh_state_;
    GuiContext gui_;
    GLuint texture_ = 0;
};

void ExpectPixel(const Image& image, int x, int y, std::array<int, 3> rgb, int tolerance = 2) {
    SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
    const std::uint8_t* pixel = image.Pixel(x, y);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(pixel[c], rgb[static_cast<std::size_t>(c)], tolerance) << "channel " << c;
}

TEST_F(GuiRendererTest, AFrameDrawsRectanglesClipsTextAndImagesWhereTheyBelong) {
    ClearToBlack();
    gui_.BeginFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    list.AddRectFilled({20, 20}, {120, 80}, IM_COL32(255, 0, 0, 255));
    list.AddRectFilled({60, 40}, {160, 100}, IM_COL32(0, 255, 0, 128));  // half over the red
    list.PushClipRect({200, 20}, {260, 80});
    list.AddRectFilled({180, 0}, {300, 120}, IM_COL32(0, 0, 255, 255));
    list.PopClipRect();
    list.AddImage(QuadrantTexture(), {20, 200}, {100, 280});
    ImFont* font = gui_.FontFor(48.0f);
    const ImVec2 text_at{320, 200};
    const ImVec2 text_size = font->CalcTextSizeA(48.0f, FLT_MAX, 0.0f, "Seamroad");
    list.AddText(font, 48.0f, text_at, IM_COL32_WHITE, "Seamroad");
    gui_.EndFrame();
    const Image image = ReadFramePixels(window_.DrawableSize());
    ASSERT_EQ(image.width, kWidth);

    const struct {
        int x, y;
        std::array<int, 3> rgb;
    } kPixels[] = {
        {30, 30, {255, 0, 0}},     // the red rectangle alone
        {90, 60, {127, 128, 0}},   // the green at half alpha over the red
        {150, 90, {0, 128, 0}},    // the green at half alpha over black
        {10, 10, {0, 0, 0}},       // beside them
        {230, 50, {0, 0, 255}},    // the blue inside its clip rectangle
        {190, 50, {0, 0, 0}},      // the blue outside it, left
        {230, 10, {0, 0, 0}},      // and above
        {270, 100, {0, 0, 0}},     // and below right
        {40, 220, {255, 255, 0}},  // the image's four texels
        {80, 220, {0, 255, 255}}, {40, 260, {255, 0, 255}}, {80, 260, {255, 255, 255}},
    };
    for (const auto& p : kPixels)
        ExpectPixel(image, p.x, p.y, p.rgb);

    // The text: white ink inside its box, some of it solid, nothing around it.
    int inked = 0, solid = 0, outside = 0, box = 0;
    for (int y = static_cast<int>(text_at.y) - 6; y < text_at.y + text_size.y + 6; ++y) {
        for (int x = static_cast<int>(text_at.x) - 6; x < text_at.x + text_size.x + 6; ++x) {
            const std::uint8_t* pixel = image.Pixel(x, y);
            const bool inside = x >= text_at.x && x < text_at.x + text_size.x && y >= text_at.y &&
                                y < text_at.y + text_size.y;
            EXPECT_TRUE(pixel[0] == pixel[1] && pixel[1] == pixel[2]) << x << "," << y;
            if (!inside) {
                outside += pixel[0] != 0 ? 1 : 0;
                continue;
            }
            ++box;
            inked += pixel[0] > 128 ? 1 : 0;
            solid += pixel[0] == 255 ? 1 : 0;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inked, box / 20);
    EXPECT_LT(inked, box / 2);
    EXPECT_GT(solid, 0);
}

// A window with widgets, text and clipping: the frame reads no GL state at all
// (in the browser each read waits for the GPU), and leaves the state as a fresh
// context has it, which is what the scene renderer's frame starts from.
TEST_F(GuiRendererTest, AFrameReadsNoGlStateAndHandsBackTheFreshState) {
    for (int frame = 0; frame < 3; ++frame) {
        GlReadCounter counter;
        gui_.BeginFrame();
        DrawClippedWindow();
        gui_.EndFrame();
        EXPECT_EQ(counter.Reads(), 0) << "frame " << frame;
    }
    EXPECT_EQ(ReadSceneState(), fresh_state_);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// More vertices in one list than 16-bit indices reach: Dear ImGui starts a new
// command at a vertex offset, and its shapes still land where they were put.
TEST_F(GuiRendererTest, ALongListIsDrawnAcrossItsVertexOffsets) {
    ClearToBlack();
    gui_.BeginFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    // Nearly transparent black: invisible on the black screen, but vertices all the same.
    for (int i = 0; i < 20000; ++i)
        list.AddRectFilled({0, 0}, {1, 1}, IM_COL32(0, 0, 0, 1));
    list.AddRectFilled({300, 300}, {340, 340}, IM_COL32(0, 255, 0, 255));
    ASSERT_GT(list.VtxBuffer.Size, 1 << 16);
    ASSERT_GT(list.CmdBuffer.back().VtxOffset, 0u);
    gui_.EndFrame();
    const Image image = ReadFramePixels(window_.DrawableSize());
    ExpectPixel(image, 320, 320, {0, 255, 0});
    ExpectPixel(image, 290, 320, {0, 0, 0});
}

// A user callback runs in its place with its own data; it may change the GL
// state, and the reset callback after it brings the interface's state back.
TEST_F(GuiRendererTest, CallbacksRunInOrderAndTheResetRestoresTheInterfaceState) {
    struct Calls {
        int count = 0;
        bool after_first_rect = false;
        const ImDrawList* list = nullptr;
    };
    static Calls calls;
    calls = Calls{};
    ClearToBlack();
    gui_.BeginFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    list.AddRectFilled({20, 20}, {120, 80}, IM_COL32(255, 0, 0, 255));
    list.AddCallback(
        [](const ImDrawList* parent, const ImDrawCmd* command) {
            Calls& c = *static_cast<Calls*>(command->UserCallbackData);
            ++c.count;
            c.list = parent;
            c.after_first_rect = parent->CmdBuffer[0].ElemCount == 6;
            glDisable(GL_BLEND);
            glDisable(GL_SCISSOR_TEST);
            glUseProgram(0);
            glBindVertexArray(0);
            glBindTexture(GL_TEXTURE_2D, 0);
        },
        &calls);
    list.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
    list.AddRectFilled({60, 40}, {160, 100}, IM_COL32(0, 255, 0, 128));
    const ImDrawList* drawn = &list;
    gui_.EndFrame();
    const Image image = ReadFramePixels(window_.DrawableSize());
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(calls.list, drawn);
    EXPECT_TRUE(calls.after_first_rect);
    ExpectPixel(image, 30, 30, {255, 0, 0});
    ExpectPixel(image, 90, 60, {127, 128, 0});
    ExpectPixel(image, 150, 90, {0, 128, 0});
}

// On a high-density screen Dear ImGui's points are scaled to the drawable's
// pixels, clip rectangles with them.
TEST_F(GuiRendererTest, ClipRectanglesFollowTheFramebufferScale) {
    gui_.BeginFrame();
    ImGui::EndFrame();
    GuiRenderer& renderer = gui_.Renderer();
    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    list.PushClipRect({10, 10}, {60, 40});
    list.AddRectFilled({0, 0}, {320, 180}, IM_COL32(0, 0, 255, 255));
    list.PopClipRect();
    list.PopTextureID();
    ImDrawList* lists[] = {&list};
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 1;
    data.TotalVtxCount = list.VtxBuffer.Size;
    data.TotalIdxCount = list.IdxBuffer.Size;
    data.DisplayPos = {0, 0};
    data.DisplaySize = {kWidth / 2.0f, kHeight / 2.0f};
    data.FramebufferScale = {2, 2};
    ClearToBlack();
    renderer.Draw(data, window_.DrawableSize());
    const Image image = ReadFramePixels(window_.DrawableSize());
    ExpectPixel(image, 21, 21, {0, 0, 255});
    ExpectPixel(image, 118, 78, {0, 0, 255});
    ExpectPixel(image, 18, 50, {0, 0, 0});
    ExpectPixel(image, 122, 50, {0, 0, 0});
    ExpectPixel(image, 70, 82, {0, 0, 0});
}

// A 3D scene (sky, opaque and translucent meshes), then a UI frame, then the
// same scene again: the scene's pixels are the same as before, bit for bit.
TEST(GuiRendererScene, TheSceneAfterAUiFrameIsTheSceneBeforeIt) {
    Window window(gfx_test::SmallWindow(kWidth, kHeight));
    Engine engine;
    SceneRenderer scene(window.Flavour());
    GuiContext gui(window);

    Handle<GameObject> camera_object = GameObject::Create("Main Camera");
    camera_object->SetTag(Camera::kMainCameraTag);
    camera_object->AddComponent<Camera>()->clear_flags = Camera::ClearFlags::SKY;
    camera_object->GetTransform().SetPosition({0, 1, -6});
    camera_object->GetTransform().LookAt(Vector3::Zero());
    Handle<Mesh> mesh = CreateBoxMesh(Vector3::One(), "block");
    const struct {
        Vector3 at;
        Color color;
    } kBlocks[] = {
        {{-1.0f, 0.0f, 0.0f}, {0.8f, 0.2f, 0.1f, 1.0f}},
        {{0.5f, 0.0f, -1.0f}, {0.1f, 0.3f, 0.9f, 0.5f}},  // translucent, in front
    };
    for (const auto& b : kBlocks) {
        Handle<GameObject> block = GameObject::Create("block");
        block->GetTransform().SetPosition(b.at);
        block->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        Material material = Material::FromShaderName("Standard");
        material.color = b.color;
        block->AddComponent<MeshRenderer>()->materials.assign(6, material);
    }

    const PixelSize size = window.DrawableSize();
    scene.Render(engine, size);
    const Image before = ReadFramePixels(size);
    gui.BeginFrame();
    DrawClippedWindow();
    gui.EndFrame();
    const Image with_ui = ReadFramePixels(size);
    scene.Render(engine, size);
    const Image after = ReadFramePixels(size);
    EXPECT_NE(with_ui.rgba, before.rgba);  // the interface was drawn
    EXPECT_TRUE(after.rgba == before.rgba);
    Destroy(mesh);
}

}  // namespace
}  // namespace platform::gfx
