/*
 * Draws small scenes in a headless window and checks the resulting pixels and the renderer's
 * counters. Tests that look at pixels place the camera, request a screenshot, run one engine frame
 * and decode the written file, then compare chosen pixels with colours worked out by hand; tests
 * of uploads and culling run frames and read the counters of the last one. The fixture owns the
 * engine, the presentation, a tagged main camera and one block mesh. Tests that write images
 * remove their folder at the end. The last two tests need no window and check box sizes and the
 * projection matrix directly.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "platform/app/presentation.h"
#include "platform/base/errors.h"
#include "platform/render/camera.h"
#include "platform/render/primitive_meshes.h"
#include "platform/render/screenshot.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/material.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/transform.h"
#include "tests/platform/render/gfx_test_support.h"
#include "tests/support/assertions.h"

namespace platform::gfx {
namespace {

// The index is the numeric value of BoxFace and also the number of the sub-mesh and its material.
// This order, that of BoxFace and that of kFaceCenters have to agree.
const std::array<Color, 6> kFaceColors = {{
    {1, 0, 0, 1},  // right: red
    {0, 1, 0, 1},  // left: green
    {0, 0, 1, 1},  // up: blue
    {1, 1, 0, 1},  // down: yellow
    {0, 1, 1, 1},  // forward: cyan
    {1, 0, 1, 1},  // back: magenta
}};

// Index of the face colour nearest in direction to the pixel's colour.
int NearestFaceColor(const std::uint8_t* pixel) {
    // Comparing directions instead of values ignores brightness, so shading does not matter: a dim
    // red of (100, 0, 0) still has cosine 1 with red, but only 0.71 with yellow.
    const float r = pixel[0], g = pixel[1], b = pixel[2];
    const float length = std::sqrt(r * r + g * g + b * b);
    int best = -1;
    float best_cosine = -1.0f;
    for (int i = 0; i < 6; ++i) {
        const Color c = kFaceColors[static_cast<std::size_t>(i)];
        // The small addend keeps a black pixel, whose length is 0, from dividing by zero; its
        // cosine becomes 0 and it matches no face.
        const float cosine = (r * c.r + g * c.g + b * c.b) /
                             (length * std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b) + 1e-6f);
        if (cosine > best_cosine) {
            best_cosine = cosine;
            best = i;
        }
    }
    // 0.97 allows about 14 degrees between the directions. The grey background reaches only about
    // 0.82 with its nearest colour, so it yields -1 and cannot pass for a face.
    return best_cosine > 0.97f ? best : -1;
}

// Fixture for one window, one camera and at most one block. engine_ is declared before
// presentation_ because the latter is constructed from it, and so it also outlives it.
class RenderTest : public ::testing::Test {
protected:
    RenderTest() : presentation_(engine_, Options()) {
        camera_object_ = GameObject::Create("Main Camera");
        camera_object_->SetTag(Camera::kMainCameraTag);
        camera_ = camera_object_->AddComponent<Camera>();
        camera_->clear_flags = Camera::ClearFlags::SOLID_COLOR;
        camera_->background_color = {0.5f, 0.5f, 0.5f, 1.0f};
    }
    ~RenderTest() override { Destroy(mesh_); }

    static PresentationOptions Options() {
        PresentationOptions options;
        options.window = gfx_test::SmallWindow(320, 240);
        options.audio = false;
        return options;
    }

    // A unit block whose six faces carry six materials of six colours.
    Handle<GameObject> AddBlock(std::size_t materials = 6) {
        // Call this at most once in a test, since mesh_ remembers a single mesh for the
        // destructor. At most six materials may be asked for, the length of kFaceColors; with
        // fewer, the last sub-meshes have none, and with 0 the test fills the list itself.
        mesh_ = CreateBoxMesh(Vector3::One(), "test block");
        Handle<GameObject> block = GameObject::Create("block");
        block->AddComponent<MeshFilter>()->SetSharedMesh(mesh_);
        Handle<MeshRenderer> renderer = block->AddComponent<MeshRenderer>();
        for (std::size_t k = 0; k < materials; ++k) {
            Material material = Material::FromShaderName("Standard");
            material.color = kFaceColors[k];
            renderer->materials.push_back(material);
        }
        return block;
    }

    void LookFrom(Vector3 position) {
        // The position has to be set first, because the direction to the origin depends on it.
        camera_object_->GetTransform().SetPosition(position);
        camera_object_->GetTransform().LookAt(Vector3::Zero());
    }

    // The pixel (top row first) onto which the world point projects.
    std::pair<int, int> PixelOf(Vector3 world) {
        // The aspect ratio must be that of the 320 by 240 window, or the computed pixel drifts
        // away from the drawn one.
        const Matrix4x4 clip =
            camera_->GetProjectionMatrix(320.0f / 240.0f) * camera_->GetViewMatrix();
        const Vector3 ndc = clip.MultiplyPoint(world);
        // NDC runs from -1 to 1 with y up, while rows count downwards, hence the flipped sign for
        // y: (0, 0) gives pixel (160, 120) and y = 1 gives row 0. The point must lie inside the
        // view for the result to be a valid pixel.
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * 320.0f),
                static_cast<int>((0.5f - ndc.y * 0.5f) * 240.0f)};
    }

    // Runs a frame and reads it back before the swap through a screenshot file.
    Image Frame(const std::filesystem::path& file) {
        // The request has to come before the frame that is to be captured; the check after the
        // frame makes sure that this very file was written.
        presentation_.RequestScreenshot(file);
        engine_.RunFrame(1.0f / 60.0f);
        EXPECT_EQ(presentation_.LastScreenshot(), file);
        int w = 0, h = 0, n = 0;
        Image image;
        // The last argument asks for four channels whatever the file holds, which the size w * h *
        // 4 relies on. If the file cannot be read, the image stays as constructed, so tests assert
        // its size before they look at a pixel.
        if (std::uint8_t* data = stbi_load(file.c_str(), &w, &h, &n, 4)) {
            image = {w, h, std::vector<std::uint8_t>(data, data + w * h * 4)};
            stbi_image_free(data);
        }
        return image;
    }

    std::filesystem::path Folder() const {
        // The process id keeps test processes that run at the same time out of each other's files.
        return std::filesystem::temp_directory_path() /
               ("seamroad-render-test-" + std::to_string(getpid()));
    }

    Engine engine_;
    Presentation presentation_;
    Handle<GameObject> camera_object_;
    Handle<Camera> camera_;
    Handle<Mesh> mesh_;
};

TEST_F(RenderTest, EachFaceOfABlockShowsItsOwnMaterialColour) {
    AddBlock();
    // Two views that together see all six faces: (+x, +y, -z) and (-x, -y, +z).
    const struct {
        Vector3 eye;
        std::array<BoxFace, 3> faces;
    } kViews[] = {
        {{2.2f, 1.9f, -2.5f}, {BoxFace::RIGHT, BoxFace::UP, BoxFace::BACK}},
        {{-2.2f, -1.9f, 2.5f}, {BoxFace::LEFT, BoxFace::DOWN, BoxFace::FORWARD}},
    };
    // Indexed by BoxFace like kFaceColors, so face f is looked up at its own centre and must show
    // its own colour. A swapped material or a mirrored axis would fail.
    const Vector3 kFaceCenters[6] = {{0.5f, 0, 0},  {-0.5f, 0, 0}, {0, 0.5f, 0},
                                     {0, -0.5f, 0}, {0, 0, 0.5f},  {0, 0, -0.5f}};
    int view_index = 0;
    for (const auto& view : kViews) {
        LookFrom(view.eye);
        const Image image = Frame(Folder() / ("view" + std::to_string(view_index++) + ".png"));
        ASSERT_EQ(image.width, 320);
        ASSERT_EQ(image.height, 240);
        for (BoxFace face : view.faces) {
            const auto f = static_cast<std::size_t>(face);
            const auto [x, y] = PixelOf(kFaceCenters[f]);
            SCOPED_TRACE("face " + std::to_string(f) + " at " + std::to_string(x) + "," +
                         std::to_string(y));
            EXPECT_EQ(NearestFaceColor(image.Pixel(x, y)), static_cast<int>(f));
        }
        // A corner of the frame shows the camera's background.
        EXPECT_NEAR(image.Pixel(2, 2)[0], 128, 2);
        // All six faces are submitted although only three are in sight. Their materials differ, so
        // they cannot share a call.
        EXPECT_EQ(presentation_.GetRenderer().LastStats().draw_calls, 6);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the frame misused GL";
    }
    std::filesystem::remove_all(Folder());
}

TEST_F(RenderTest, MeshesUploadOnceAgainOnChangeAndFreeWhenDestroyed) {
    AddBlock(4);  // two sub-meshes without a material
    LookFrom({2, 2, -3});
    // The reference is kept across frames so that the counts before and after each step come from
    // the same cache.
    GpuMeshCache& cache = presentation_.GetRenderer().MeshCache();
    engine_.RunFrames(3, 1.0f / 60.0f);
    // Three frames drew the same unchanged mesh, yet it was uploaded once.
    EXPECT_EQ(cache.UploadCount(), 1u);
    EXPECT_EQ(presentation_.GetRenderer().LastStats().draw_calls, 4);
    // Changing the mesh must cause exactly one more upload over the next two frames, and it must
    // replace the old entry: the count rises to 2 while the size stays 1.
    mesh_->RecalculateNormals();
    engine_.RunFrames(2, 1.0f / 60.0f);
    EXPECT_EQ(cache.UploadCount(), 2u);
    EXPECT_EQ(cache.Size(), 1u);
    Destroy(mesh_);
    // The cache entry is expected to be gone after one more frame, while the block still has its
    // filter and renderer but nothing to draw.
    engine_.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(presentation_.GetRenderer().LastStats().draw_calls, 0);
}

TEST_F(RenderTest, ObjectsOutsideTheViewAreCulledAndHiddenOnesSkipped) {
    Handle<GameObject> block = AddBlock();
    LookFrom({0, 0, -4});
    engine_.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(presentation_.GetRenderer().LastStats().objects_drawn, 1);
    block->GetTransform().SetPosition({0, 0, -10});  // behind the camera
    engine_.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(presentation_.GetRenderer().LastStats().objects_culled, 1);
    EXPECT_EQ(presentation_.GetRenderer().LastStats().draw_calls, 0);
    // The block returns to the view before it is hidden, so the zeros below come from being
    // inactive and not from its position. An inactive object counts neither as drawn nor as
    // culled.
    block->GetTransform().SetPosition(Vector3::Zero());
    block->SetActive(false);
    engine_.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(presentation_.GetRenderer().LastStats().objects_drawn, 0);
    EXPECT_EQ(presentation_.GetRenderer().LastStats().objects_culled, 0);
}

TEST_F(RenderTest, TheShaderNamePicksLightingAndFog) {
    Handle<GameObject> block = AddBlock(0);
    LookFrom({0, 0, -1});
    // Looks straight along +z, so the centre of the frame meets the block's back face head-on.
    camera_object_->GetTransform().SetRotation(Quaternion::Identity());
    RenderSettings& settings = presentation_.GetRenderer().Settings();
    // Taken from the renderer's own settings, so the expected colours follow if the default
    // ambient light changes.
    const Color kAmbient = settings.ambient_color;
    // A face 5 units away lies before the fog begins and one at 200 lies beyond its end, so each
    // case is either free of fog or wholly fogged.
    settings.fog_start = 50.0f;
    settings.fog_end = 100.0f;
    settings.fog_color = {0.0f, 1.0f, 0.0f, 1.0f};
    const struct {
        const char* shader;
        float distance;  // from the camera to the lit face
        Color expected;
        int tolerance;
    } kCases[] = {
        {"Unlit/Color", 5.0f, {0.8f, 0.2f, 0.4f, 1}, 1},   // the colour as it is
        {"UI/Default", 200.0f, {0.8f, 0.2f, 0.4f, 1}, 1},  // a shader without fog
        {"Standard", 200.0f, {0.0f, 1.0f, 0.0f, 1}, 1},    // all fog past fog_end
        // Lit from behind: ambient light only.
        {"Standard", 5.0f, {0.8f * kAmbient.r, 0.2f * kAmbient.g, 0.4f * kAmbient.b, 1}, 2},
    };
    Handle<MeshRenderer> renderer = block->GetComponent<MeshRenderer>();
    // The block at distance 200 has to lie in front of the far plane to be drawn.
    camera_->far_clip_plane = 1000.0f;
    int index = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.shader) + " at " + std::to_string(c.distance));
        renderer->materials.assign(6, Material::FromShaderName(c.shader));
        for (Material& m : renderer->materials)
            m.color = {0.8f, 0.2f, 0.4f, 1.0f};
        // The back face (-z) looks at the camera; the sun lights the far side.
        settings.sun_direction = {0.0f, 0.0f, -1.0f};
        // The camera is at z = -1 and the near face lies half a unit before the block's centre.
        // For distance 5 the centre is at 4.5 and the face at 4, which is 5 from the camera.
        block->GetTransform().SetPosition({0, 0, c.distance + 0.5f - 1.0f});
        const Image image = Frame(Folder() / ("case" + std::to_string(index++) + ".png"));
        ASSERT_EQ(image.width, 320);
        // With a 60 degree view the unit face at distance 200 is only about 1.04 pixels wide, just
        // enough to cover the centre of this pixel. A larger distance would show the background
        // here.
        const std::uint8_t* centre = image.Pixel(160, 120);
        EXPECT_NEAR(centre[0], c.expected.r * 255.0f, c.tolerance);
        EXPECT_NEAR(centre[1], c.expected.g * 255.0f, c.tolerance);
        EXPECT_NEAR(centre[2], c.expected.b * 255.0f, c.tolerance);
    }
    std::filesystem::remove_all(Folder());
}

// A material whose colour has an alpha below 1 is drawn over what lies behind it,
// blended by that alpha, whatever order the objects were made in; opaque ones
// hide what lies behind them.
TEST_F(RenderTest, ATranslucentMaterialBlendsOverWhatLiesBehindIt) {
    // The front block is made before the wall. If it were drawn first, it would blend with the
    // grey background instead of the green wall.
    Handle<GameObject> front = AddBlock(0);
    // The fixture destroys only mesh_, so this second mesh is destroyed at the end of the test.
    Handle<Mesh> back_mesh = CreateBoxMesh({4.0f, 4.0f, 1.0f}, "back wall");
    Handle<GameObject> back = GameObject::Create("back");
    back->AddComponent<MeshFilter>()->SetSharedMesh(back_mesh);
    back->AddComponent<MeshRenderer>()->materials.assign(6,
                                                         Material::FromShaderName("Unlit/Color"));
    // Index 5 is the back face (-z), the side of the wall that the camera sees.
    back->GetComponent<MeshRenderer>()->materials[5].color = {0.0f, 1.0f, 0.0f, 1.0f};
    back->GetTransform().SetPosition({0, 0, 8});
    LookFrom({0, 0, -1});
    camera_object_->GetTransform().SetRotation(Quaternion::Identity());
    front->GetTransform().SetPosition({0, 0, 3});
    const struct {
        float alpha;
        Color expected;
    } kCases[] = {
        {1.0f, {0.0f, 0.0f, 1.0f, 1}},     // opaque: the front block alone
        {0.5f, {0.0f, 0.5f, 0.5f, 1}},     // half and half
        {0.25f, {0.0f, 0.75f, 0.25f, 1}},  // mostly the wall behind
    };
    int index = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.alpha);
        std::vector<Material>& materials = front->GetComponent<MeshRenderer>()->materials;
        // All six faces are translucent and the ray through the centre crosses two of them, yet
        // the expected colours hold a single layer of blue. The block's far face, turned away from
        // the camera, must therefore add nothing.
        materials.assign(6, Material::FromShaderName("Unlit/Color"));
        for (Material& m : materials)
            m.color = {0.0f, 0.0f, 1.0f, c.alpha};
        const Image image = Frame(Folder() / ("blend" + std::to_string(index++) + ".png"));
        ASSERT_EQ(image.width, 320);
        const std::uint8_t* centre = image.Pixel(160, 120);
        // For alpha 0.25 the pixel is a quarter blue and three quarters green, about 64 and 191 of
        // 255.
        EXPECT_NEAR(centre[0], c.expected.r * 255.0f, 2);
        EXPECT_NEAR(centre[1], c.expected.g * 255.0f, 2);
        EXPECT_NEAR(centre[2], c.expected.b * 255.0f, 2);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    Destroy(back_mesh);
    std::filesystem::remove_all(Folder());
}

TEST_F(RenderTest, TheSkyRunsFromTheGroundColourThroughTheHorizonToTheZenith) {
    camera_->clear_flags = Camera::ClearFlags::SKY;
    const RenderSettings& settings = presentation_.GetRenderer().Settings();
    // The factor turns degrees into radians; 30 degrees is half the vertical view angle.
    const float tan_half = std::tan(30.0f * 0.0174532924f);  // the default 60 degree view
    // The height of the view ray through a pixel, and the sky's colour for it.
    auto height_at = [&](Quaternion rotation, int x, int y) {
        // Half a pixel is added because a pixel is sampled at its centre: column 160 gives 0.003,
        // not 0. Row 0 is the top, so y is flipped and gives 0.996 there.
        const float ndc_x = (static_cast<float>(x) + 0.5f) / 160.0f - 1.0f;
        const float ndc_y = 1.0f - (static_cast<float>(y) + 0.5f) / 120.0f;
        // The ray ends on the plane one unit ahead, where the view is tan_half high to each side
        // and wider by the aspect ratio. After rotation and normalizing, its y is the sine of the
        // angle above the horizon.
        const Vector3 ray(ndc_x * tan_half * 320.0f / 240.0f, ndc_y * tan_half, 1.0f);
        return (rotation * ray).Normalized().y;
    };
    // Up to the zenith with the square root of the height; down to the ground
    // colour, reached at -sky_ground_fade, with no kink where it is reached.
    auto colour_of = [&](float height) {
        // Upwards, height 0.25 gives t = 0.5. Downwards, half of sky_ground_fade gives 1 - 0.5 *
        // 0.5 = 0.75, and from the full fade on t stays 1; the square makes the slope 0 at that
        // point.
        const Color beyond = height >= 0.0f ? settings.sky_zenith_color : settings.sky_ground_color;
        const float below = 1.0f - std::min(-height / settings.sky_ground_fade, 1.0f);
        const float t = height >= 0.0f ? std::sqrt(height) : 1.0f - below * below;
        const Color h = settings.sky_horizon_color;
        return Color{h.r + (beyond.r - h.r) * t, h.g + (beyond.g - h.g) * t,
                     h.b + (beyond.b - h.b) * t, 1.0f};
    };
    // Level, looking down at a road as the game's camera does, and looking up.
    for (const float pitch : {0.0f, 25.0f, -15.0f}) {
        SCOPED_TRACE("pitch " + std::to_string(pitch));
        const Quaternion rotation = Quaternion::Euler(pitch, 0.0f, 0.0f);
        // Only the rotation is set, as the expected colour depends on the direction of the ray and
        // not on where the camera stands.
        camera_object_->GetTransform().SetRotation(rotation);
        const Image image = Frame(Folder() / "sky.png");
        ASSERT_EQ(image.width, 320);
        for (int y = 0; y < 240; y += 7) {
            // Both edges are sampled besides the middle: in one row the rays near the edges are
            // longer before normalizing, so a sky computed from the row alone would fail there.
            for (const int x : {0, 97, 160, 319}) {
                // Within three levels of the exact colour, and five right next to
                // the horizon, where the gradient is steepest.
                const float height = height_at(rotation, x, y);
                const int tolerance = std::abs(height) < 0.02f ? 5 : 3;
                SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
                const Color c = colour_of(height);
                const std::uint8_t* pixel = image.Pixel(x, y);
                EXPECT_NEAR(pixel[0], c.r * 255.0f, tolerance);
                EXPECT_NEAR(pixel[1], c.g * 255.0f, tolerance);
                EXPECT_NEAR(pixel[2], c.b * 255.0f, tolerance);
            }
        }
    }
    std::filesystem::remove_all(Folder());
}

TEST(BoxMeshDeathTest, ANegativeOrNonFiniteSizeIsAProgrammingError) {
    SKIP_WITHOUT_ASSERTIONS();
    Engine engine;
    // NaN needs a case of its own because every ordered comparison with it is false, so a test for
    // size < 0 alone would let it through. The expected text contains the mesh's name, so the
    // message must tell which box was wrong.
    for (const Vector3 size : {Vector3(-1.0f, 1.0f, 1.0f), Vector3(1.0f, std::nanf(""), 1.0f)})
        EXPECT_ASSERTION_FAILURE(CreateBoxMesh(size, "bad box"), "box mesh 'bad box'");
}

TEST(Camera, ProjectionIsLeftHandedAndRejectsBadSettings) {
    // At 90 degrees and aspect 1 the view is as wide to each side as it is deep, so x = 1 at z = 1
    // lies exactly on the right edge. Points in front have positive z, and depth runs from -1 at
    // the near plane to 1 at the far plane.
    const Matrix4x4 p = PerspectiveLeftHanded(90.0f, 1.0f, 1.0f, 10.0f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 1}).z, -1.0f, 1e-5f);  // near plane
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 10}).z, 1.0f, 1e-5f);  // far plane
    EXPECT_NEAR(p.MultiplyPoint({1, 0, 1}).x, 1.0f, 1e-5f);   // right edge at 45 degrees
    EXPECT_NEAR(p.MultiplyPoint({0, 1, 1}).y, 1.0f, 1e-5f);   // y up
    Engine engine;
    Handle<Camera> camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->field_of_view = std::nanf("");
    EXPECT_THROW(camera->GetProjectionMatrix(1.0f), platform::Error);
    // The angle is made valid again, so the second error can only come from the clip planes, where
    // near (5) lies beyond far (1).
    camera->field_of_view = 60.0f;
    camera->near_clip_plane = 5.0f;
    camera->far_clip_plane = 1.0f;
    EXPECT_THROW(camera->GetProjectionMatrix(1.0f), platform::Error);
}

}  // namespace
}  // namespace platform::gfx
