// The road shader's markings, drawn on two road tops welded end to end and
// seen from straight above.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/app/presentation.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/road_shader.h"
#include "platform/render/screenshot.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/material.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/transform.h"
#include "tests/platform/render/gfx_test_support.h"

namespace platform::gfx {
namespace {

constexpr PixelSize kSize{320, 240};
constexpr float kWidth = 10.0f;
constexpr float kLength = 50.0f;
constexpr Color kAsphalt{0.13f, 0.13f, 0.15f, 1.0f};

enum class Surface { ASPHALT, PAINT, KERB, KERB_ALTERNATE, OTHER };

const char* Name(Surface s) {
    switch (s) {
        case Surface::ASPHALT:
            return "asphalt";
        case Surface::PAINT:
            return "paint";
        case Surface::KERB:
            return "kerb";
        case Surface::KERB_ALTERNATE:
            return "kerb (alternate)";
        case Surface::OTHER:
            break;
    }
    return "other";
}

class RoadRenderTest : public ::testing::Test {
protected:
    RoadRenderTest() : presentation_(engine_, Options()) {
        Handle<GameObject> camera = GameObject::Create("Main Camera");
        camera->SetTag(Camera::kMainCameraTag);
        camera_ = camera->AddComponent<Camera>();
        camera_->clear_flags = Camera::ClearFlags::SOLID_COLOR;
        camera_->background_color = {0.0f, 0.0f, 1.0f, 1.0f};
        // Straight down onto the weld at z = kLength.
        camera->GetTransform().SetPosition({0.0f, 24.0f, kLength});
        camera->GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        // Unshaded and unfogged, so a pixel shows the surface's own colour.
        RenderSettings& settings = presentation_.GetRenderer().Settings();
        settings.ambient_color = Color::White();
        settings.sun_color = Color::Black();
        settings.fog = false;
        for (int piece = 0; piece < 2; ++piece)
            AddTop(static_cast<float>(piece) * kLength);
    }
    ~RoadRenderTest() override {
        for (const Handle<Mesh>& mesh : meshes_)
            Destroy(mesh);
    }

    static PresentationOptions Options() {
        PresentationOptions options;
        options.window = gfx_test::SmallWindow(kSize.width, kSize.height);
        options.audio = false;
        return options;
    }

    // A road piece's top face from z0 to z0 + kLength, with its texture
    // coordinates as a block's top face has them: u across from the left edge,
    // v along from the back end, so v starts again at 0 at the weld.
    void AddTop(float z0) {
        Handle<Mesh> mesh = Mesh::Create("road top");
        const float h = 0.5f * kWidth;
        mesh->SetVertices({{-h, 0, z0 + kLength}, {-h, 0, z0}, {h, 0, z0}, {h, 0, z0 + kLength}});
        mesh->SetNormals(std::vector<Vector3>(4, Vector3::Up()));
        mesh->SetUv({{0, 1}, {0, 0}, {1, 0}, {1, 1}});
        mesh->SetTriangles({2, 1, 0, 0, 3, 2});
        meshes_.push_back(mesh);
        Handle<GameObject> top = GameObject::Create("road");
        top->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        Material road(RoadShader());
        road.color = kAsphalt;
        top->AddComponent<MeshRenderer>()->materials = {road};
    }

    Image Frame() {
        presentation_.GetRenderer().Render(engine_, kSize);
        return ReadFramePixels(kSize);
    }

    // The pixel that shows the road's point (x, 0, z).
    const std::uint8_t* PixelAt(const Image& image, float x, float z) {
        const Matrix4x4 clip =
            camera_->GetProjectionMatrix(320.0f / 240.0f) * camera_->GetViewMatrix();
        const Vector3 ndc = clip.MultiplyPoint({x, 0.0f, z});
        return image.Pixel(static_cast<int>((ndc.x * 0.5f + 0.5f) * 320.0f),
                           static_cast<int>((0.5f - ndc.y * 0.5f) * 240.0f));
    }

    // An environment of a dark night: little ambient light, no sun, no fog.
    static Handle<Environment> DarkNight() {
        Handle<Environment> environment =
            GameObject::Create("environment")->AddComponent<Environment>();
        environment->settings.ambient_color = {0.1f, 0.1f, 0.1f, 1.0f};
        environment->settings.sun_color = Color::Black();
        environment->settings.fog = false;
        return environment;
    }

    Surface At(const Image& image, float x, float z) {
        const std::uint8_t* p = PixelAt(image, x, z);
        const int r = p[0], g = p[1], b = p[2];
        if (r < 60 && g < 60 && b < 70)
            return Surface::ASPHALT;
        if (r > 200 && g > 200 && b > 190)
            return (x < -4.6f || x > 4.6f) ? Surface::KERB_ALTERNATE : Surface::PAINT;
        if (r > 150 && g < 80 && b < 80)
            return Surface::KERB;
        return Surface::OTHER;
    }

    Engine engine_;
    Presentation presentation_;
    Handle<Camera> camera_;
    std::vector<Handle<Mesh>> meshes_;
};

TEST_F(RoadRenderTest, MarkingsLieWhereExpectedAndRunOnAcrossTheWeld) {
    const Image image = Frame();
    ASSERT_EQ(image.width, kSize.width);
    // Five dashes of 4 units in every 50: a dash about each z = 10k + 5.
    const struct {
        float x, z;
        Surface expected;
    } kCases[] = {
        {0.0f, 45.0f, Surface::PAINT},           {0.0f, 55.0f, Surface::PAINT},
        {0.0f, 50.0f, Surface::ASPHALT},         {0.0f, 41.5f, Surface::ASPHALT},
        {0.0f, 58.5f, Surface::ASPHALT},         {2.0f, 50.0f, Surface::ASPHALT},
        {-2.0f, 45.0f, Surface::ASPHALT},        {-4.0f, 49.5f, Surface::PAINT},
        {-4.0f, 50.5f, Surface::PAINT},          {4.0f, 49.5f, Surface::PAINT},
        {4.0f, 50.5f, Surface::PAINT},           {-4.85f, 49.0f, Surface::KERB},
        {-4.85f, 51.0f, Surface::KERB},          {4.85f, 47.5f, Surface::KERB_ALTERNATE},
        {4.85f, 52.5f, Surface::KERB_ALTERNATE},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE("at x " + std::to_string(c.x) + ", z " + std::to_string(c.z));
        EXPECT_STREQ(Name(At(image, c.x, c.z)), Name(c.expected));
    }
    // The pattern repeats every 10 units along the centre and every 5 along
    // the kerb, so a point and the point one period on, across the weld, look
    // alike (points near a dash's or a block's end are left out).
    for (float z = 40.25f; z < 50.0f; z += 0.5f) {
        const float phase = z - 40.0f;
        if ((phase > 2.7f && phase < 3.3f) || (phase > 6.7f && phase < 7.3f))
            continue;
        SCOPED_TRACE("centre at z " + std::to_string(z));
        EXPECT_EQ(At(image, 0.0f, z), At(image, 0.0f, z + 10.0f));
    }
    for (float z = 45.25f; z < 50.0f; z += 0.5f) {
        const float phase = z - 45.0f;
        if ((phase > 1.0f && phase < 1.5f) || (phase > 3.5f && phase < 4.0f))
            continue;
        SCOPED_TRACE("kerb at z " + std::to_string(z));
        EXPECT_EQ(At(image, -4.85f, z), At(image, -4.85f, z + 5.0f));
    }
}

TEST_F(RoadRenderTest, AnEnvironmentsPaintGlowBrightensTheMarkingsOnly) {
    // A dark night: little ambient light. The glow lifts the paint, not the asphalt.
    Handle<Environment> environment = DarkNight();
    environment->settings.road.paint_glow = 0.0f;
    const Image dark = Frame();
    environment->settings.road.paint_glow = 0.9f;
    const Image glowing = Frame();
    auto red = [&](const Image& image, float x, float z) {
        return static_cast<int>(PixelAt(image, x, z)[0]);
    };
    EXPECT_LT(red(dark, 0.0f, 45.0f), 40);
    EXPECT_GT(red(glowing, 0.0f, 45.0f), 200);
    EXPECT_LT(red(glowing, 2.0f, 50.0f), 10);
    // Without the environment the renderer's own settings hold again.
    environment->SetEnabled(false);
    EXPECT_EQ(At(Frame(), 0.0f, 45.0f), Surface::PAINT);
}

// The car's headlights at night: a pool of light on the asphalt ahead of the
// lamps, none beside the beam or behind it; by day (strength 0) the picture is
// the same as with no headlights at all.
TEST_F(RoadRenderTest, HeadlightsLightThePoolAheadAtNightOnly) {
    Handle<Environment> environment = DarkNight();
    const Image without = Frame();
    RoadHeadlights& head = environment->settings.headlights;
    head.position = {0.0f, 0.6f, 40.0f};
    head.direction = {0.0f, -0.02f, 1.0f};
    head.strength = 0.0f;
    const Image day = Frame();
    EXPECT_EQ(day.rgba, without.rgba) << "headlights at strength 0 changed the picture";
    head.strength = 1.0f;
    const Image night = Frame();

    auto green = [&](const Image& image, float x, float z) {
        return static_cast<int>(PixelAt(image, x, z)[1]);
    };
    // Points on bare asphalt (off the centre dashes and the edge lines).
    const float ahead[][2] = {{1.5f, 47.0f}, {-1.5f, 52.0f}, {2.0f, 57.5f}};
    const float elsewhere[][2] = {{1.5f, 38.0f}, {-2.0f, 36.5f}, {3.2f, 42.5f}, {-3.2f, 42.5f}};
    for (const auto& a : ahead) {
        SCOPED_TRACE("ahead at x " + std::to_string(a[0]) + ", z " + std::to_string(a[1]));
        EXPECT_GT(green(night, a[0], a[1]), 3 * green(day, a[0], a[1]) + 10);
        for (const auto& e : elsewhere) {
            SCOPED_TRACE("beside or behind at x " + std::to_string(e[0]) + ", z " +
                         std::to_string(e[1]));
            EXPECT_GT(green(night, a[0], a[1]), 2 * green(night, e[0], e[1]) + 10);
        }
    }
    for (const auto& e : elsewhere)
        EXPECT_LE(green(night, e[0], e[1]), green(day, e[0], e[1]) + 3);

    // A beam that cannot be drawn is off rather than a road lit or blackened whole.
    head.reach = std::nanf("");
    EXPECT_EQ(Frame().rgba, without.rgba);
}

}  // namespace
}  // namespace platform::gfx
