// The time of day on the scene: the day light written into the environment and
// the sun, and the sky the renderer then draws.
#include "game/world_look.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/day_cycle.h"
#include "game/world_backdrop.h"
#include "platform/app/presentation.h"
#include "platform/math/quaternion.h"
#include "platform/render/camera.h"
#include "platform/render/screenshot.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/material.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/transform.h"
#include "tests/platform/render/gfx_test_support.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Handle;

// Shares of the day: morning, noon, dusk, midnight, dawn.
constexpr double kShares[] = {0.0, 0.3, 0.5, 0.62, 0.85};

TEST(WorldLook, TheDayLightGoesIntoTheSettingsAndThePaintGlowsByNight) {
    for (const double share : kShares) {
        SCOPED_TRACE(share);
        const DayLight light = DayLightAt(share * DAY_LENGTH);
        platform::gfx::RenderSettings settings;
        WorldLook::ApplyDayLight(light, 0.9f, settings);
        EXPECT_EQ(settings.sky_zenith_color, light.sky_zenith);
        EXPECT_EQ(settings.sky_horizon_color, light.sky_horizon);
        EXPECT_EQ(settings.fog_color, light.fog);
        EXPECT_EQ(settings.sky_ground_color, light.ground);
        EXPECT_EQ(settings.ambient_color, light.ambient);
        EXPECT_FLOAT_EQ(settings.road.paint_glow, 0.9f * light.night);
        // The fog ends before the nearer hills, so they stand out of it.
        EXPECT_LT(settings.fog_end, 800.0f);
    }
}

TEST(WorldLook, TheBackdropsShapesAreFixedBySeedAndTheHillRingCloses) {
    EXPECT_EQ(WorldBackdrop::GroundHeight(7, 120.0f, -40.0f),
              WorldBackdrop::GroundHeight(7, 120.0f, -40.0f));
    EXPECT_NE(WorldBackdrop::GroundHeight(7, 120.0f, -40.0f),
              WorldBackdrop::GroundHeight(8, 120.0f, -40.0f));
    const float two_pi = 6.28318531f;
    EXPECT_NEAR(WorldBackdrop::HillHeight(7, 0, 0.0f, 10.0f, 100.0f),
                WorldBackdrop::HillHeight(7, 0, two_pi, 10.0f, 100.0f), 1e-3f);
    for (float angle = 0.0f; angle < two_pi; angle += 0.3f) {
        const float h = WorldBackdrop::HillHeight(7, 1, angle, 10.0f, 100.0f);
        EXPECT_GE(h, 10.0f);
        EXPECT_LE(h, 100.0f);
    }
}

// The backdrop under a car that climbs, drives level and goes down at 40 units a
// second: lagging on the climb and leading on the descent, it stays below the car
// by the distance the car climbs or falls in the lag (3 s), and under it on the level.
TEST(WorldLook, TheBackdropLagsOnAClimbAndLeadsOnADescent) {
    platform::Engine engine;
    Handle<GameObject> car = GameObject::Create("Car");
    Handle<WorldBackdrop> backdrop = GameObject::Create("Backdrop")->AddComponent<WorldBackdrop>();
    backdrop->follow = car->GetTransformHandle();
    backdrop->hills = GameObject::Create("Hills")->GetTransformHandle();
    const float step = 1.0f / 60.0f;
    const struct {
        const char* name;
        float climb;  // units a second
        float least_below, most_below;
    } kStretches[] = {
        {"climbing", 40.0f, 100.0f, 125.0f},
        {"level", 0.0f, 0.0f, 2.0f},
        {"going down", -40.0f, 100.0f, 125.0f},
    };
    float height = 0.0f;
    for (const auto& stretch : kStretches) {
        SCOPED_TRACE(stretch.name);
        for (int frame = 0; frame < 20 * 60; ++frame) {
            height += stretch.climb * step;
            car->GetTransform().SetPosition({0.0f, height, 30.0f * frame * step});
            engine.RunFrame(step);
        }
        const float below = height - backdrop->hills->GetPosition().y;
        EXPECT_GE(below, stretch.least_below);
        EXPECT_LE(below, stretch.most_below);
    }
}

class WorldLookRenderTest : public ::testing::Test {
protected:
    WorldLookRenderTest() : presentation_(engine_, Options()) {
        Handle<GameObject> camera = GameObject::Create("Main Camera");
        camera->SetTag(platform::gfx::Camera::kMainCameraTag);
        camera->AddComponent<platform::gfx::Camera>()->clear_flags =
            platform::gfx::Camera::ClearFlags::SKY;
        camera_ = camera->GetTransformHandle();
        Handle<GameObject> sun = GameObject::Create("Sun");
        look_ = sun->AddComponent<WorldLook>();
        look_->environment = sun->AddComponent<platform::gfx::Environment>();
        look_->sun = sun->AddComponent<platform::gfx::Light>();
    }
    ~WorldLookRenderTest() override { RunOdometer::Reset(); }

    static platform::gfx::PresentationOptions Options() {
        gfx_test::UseHeadlessDrivers();
        platform::gfx::PresentationOptions options;
        options.window.width = 64;
        options.window.height = 480;
        options.window.headless = true;
        options.window.vsync = false;
        options.audio = false;
        return options;
    }

    // The colour at the centre of a frame seen with the camera at `pitch` degrees.
    Color CentreAt(float pitch) {
        camera_->SetEulerAngles({pitch, 0.0f, 0.0f});
        engine_.RunFrame(1.0f / 60.0f);  // WorldLook runs in the frame's late update
        presentation_.GetRenderer().Render(engine_, {64, 480});
        // Tall, so the centre row's ray lies within a thousandth of the middle.
        const platform::gfx::Image image = platform::gfx::ReadFramePixels({64, 480});
        const std::uint8_t* p = image.Pixel(32, 240);
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    }

    platform::Engine engine_;
    platform::gfx::Presentation presentation_;
    Handle<platform::Transform> camera_;
    Handle<WorldLook> look_;
};

TEST_F(WorldLookRenderTest, TheSkyShowsTheDaysColoursAtTheRunsDistance) {
    for (const double share : kShares) {
        SCOPED_TRACE(share);
        RunOdometer::Reset();
        RunOdometer::Add(share * DAY_LENGTH);
        const DayLight light = DayLightAt(share * DAY_LENGTH);
        // Level: the horizon at the centre; straight up: the zenith.
        const struct {
            float pitch;
            Color expected;
        } kViews[] = {{0.0f, light.sky_horizon}, {-90.0f, light.sky_zenith}};
        for (const auto& view : kViews) {
            const Color seen = CentreAt(view.pitch);
            EXPECT_NEAR(seen.r, view.expected.r, 5.0f / 255.0f) << "pitch " << view.pitch;
            EXPECT_NEAR(seen.g, view.expected.g, 5.0f / 255.0f) << "pitch " << view.pitch;
            EXPECT_NEAR(seen.b, view.expected.b, 5.0f / 255.0f) << "pitch " << view.pitch;
        }
        EXPECT_EQ(look_->sun->intensity, light.sun_intensity);
    }
}

// Looking towards the sun, the centre of the screen is its disc; it goes down with
// the sun at night.
TEST_F(WorldLookRenderTest, TheSunsDiscStandsWhereTheLightComesFrom) {
    Handle<GameObject> disc = GameObject::Create("SunDisc");
    disc->AddComponent<platform::MeshFilter>()->SetSharedMesh(WorldLook::CreateDiscMesh(48.0f, 20));
    look_->sun_disc = disc->AddComponent<platform::MeshRenderer>();
    look_->sun_disc->materials = {platform::Material::FromShaderName("Unlit/Color")};
    RunOdometer::Reset();
    engine_.RunFrame(1.0f / 60.0f);
    const platform::Vector3 travel = look_->sun->GetTransform().GetForward();
    camera_->SetRotation(platform::Quaternion::LookRotation(-travel));
    engine_.RunFrame(1.0f / 60.0f);
    presentation_.GetRenderer().Render(engine_, {64, 480});
    const platform::gfx::Image image = platform::gfx::ReadFramePixels({64, 480});
    const std::uint8_t* p = image.Pixel(32, 240);
    const platform::Color face = look_->sun_disc->materials[0].color;
    EXPECT_NEAR(p[0] / 255.0f, face.r, 3.0f / 255.0f);
    EXPECT_NEAR(p[1] / 255.0f, face.g, 3.0f / 255.0f);
    EXPECT_NEAR(p[2] / 255.0f, face.b, 3.0f / 255.0f);
    EXPECT_TRUE(disc->IsActiveSelf());

    RunOdometer::Add(0.62 * DAY_LENGTH);  // midnight
    engine_.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(disc->IsActiveSelf());
    platform::Destroy(disc);
}

}  // namespace
}  // namespace game
