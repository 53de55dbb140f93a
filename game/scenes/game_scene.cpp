// The game scene "Game".
//
// Sections:
//   [road]     the template registry with the track piece template, the spawner
//              (it lays the first pieces in front of the car when the scene
//              starts), the start pad the car stands on behind them
//   [car]      body, colliders, the trigger volume, steering, the camera rig
//   [score]    the score ball and the score keeper
//   [screens]  HUD, pause button and menu, crash screen
//   [services] music, the engine linker
#include <memory>
#include <string>
#include <vector>

#include "framework/engine_linker/vp_engine_linker.h"
#include "game/camera_control.h"
#include "game/car_steering.h"
#include "game/changebody.h"
#include "game/crash_menu.h"
#include "game/error_line.h"
#include "game/game_settings.h"
#include "game/highscresteer.h"
#include "game/ima_dumb_car.h"
#include "game/pausee.h"
#include "game/real_time_track.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/ui_layout.h"
#include "game/scoreball.h"
#include "game/shop_menu.h"
#include "game/trigger_driver.h"
#include "platform/gfx/audio_source.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/frame_pacer.h"
#include "platform/gfx/game_music.h"
#include "platform/gfx/primitive_meshes.h"
#include "platform/material.h"
#include "platform/mesh_filter.h"
#include "platform/mesh_renderer.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene.h"
#include "track/default_track_template.h"
#include "track/track_piece_editor.h"

namespace game::scenes {

using platform::GameObject;
using platform::Handle;
using platform::Vector3;
using platform::gfx::UiRect;

namespace {

/// Where the first piece lies (the template's placement) and the car's start.
constexpr float kCarStartZ = -35.0f;
constexpr float kRoadTop = ROAD_HEIGHT * 0.5f;

std::shared_ptr<const platform::gfx::AudioClip> Music() {
    // Synthesised once per process; every load of the scene plays the same clip.
    static const std::shared_ptr<const platform::gfx::AudioClip> clip =
        platform::gfx::SynthesizeGameMusic();
    return clip;
}

/// A drawn box of `size` on `object`, its mesh owned by `scene`.
void AddBoxLook(platform::Scene& scene, GameObject& object, Vector3 size, platform::Color color,
                const std::string& name) {
    Handle<platform::Mesh> mesh = platform::gfx::CreateBoxMesh(size, name);
    scene.AdoptMesh(mesh);
    object.AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
    platform::Material material = platform::Material::FromShaderName("Standard");
    material.color = color;
    // One material per face: the box has a sub-mesh for each.
    object.AddComponent<platform::MeshRenderer>()->materials =
        std::vector<platform::Material>(6, material);
}

Handle<GameObject> MakeChild(const std::string& name, const Handle<GameObject>& parent,
                             Vector3 local_position) {
    Handle<GameObject> child = GameObject::Create(name);
    child->GetTransform().SetParent(parent->GetTransformHandle(), false);
    child->GetTransform().SetLocalPosition(local_position);
    return child;
}

}  // namespace

void BuildGameScene(platform::Scene& scene, const GameSceneOptions& options) {
    MakeSun({45.0f, -35.0f, 0.0f});
    const platform::Color paint = ChosenBallColour().color;

    // [road]
    Handle<GameObject> piece_template = Pavix::CreateTrackPieceTemplate();
    piece_template->GetComponent<Pavix::TrackPieceEditor>()->size = {ROAD_WIDTH, ROAD_HEIGHT,
                                                                     ROAD_LENGTH};
    {
        platform::Material road = platform::Material::FromShaderName("Standard");
        road.color = {0.32f, 0.33f, 0.36f, 1.0f};
        piece_template->AddComponent<platform::MeshRenderer>()->materials =
            std::vector<platform::Material>(6, road);
    }
    Pavix::CreateTrackController(piece_template);
    Handle<GameObject> track = GameObject::Create("Track");
    track->AddComponent<RealTimeTrack>()->seed = options.seed;

    Handle<GameObject> start_pad = GameObject::Create("StartPad");
    constexpr float kPadLength = 40.0f;
    start_pad->GetTransform().SetPosition({0.0f, 0.0f, -ROAD_LENGTH * 0.5f - kPadLength * 0.5f});
    const Vector3 pad_size{ROAD_WIDTH, ROAD_HEIGHT, kPadLength};
    start_pad->AddComponent<platform::BoxCollider>()->size = pad_size;
    AddBoxLook(scene, *start_pad, pad_size, {0.30f, 0.31f, 0.34f, 1.0f}, "start pad");

    // [car]
    const Vector3 car_size{2.0f, 1.0f, 4.0f};
    Handle<GameObject> car = GameObject::Create("Car");
    car->SetTag("Player");
    // The steering keeps the car riding above the road; its hull clears the surface.
    constexpr float kRideHeight = 0.8f;
    car->GetTransform().SetPosition({0.0f, kRoadTop + kRideHeight, kCarStartZ});
    Handle<platform::Rigidbody> body = car->AddComponent<platform::Rigidbody>();
    body->mass = 800.0f;
    body->use_gravity = false;
    body->freeze_rotation = {true, true, true};
    car->AddComponent<platform::BoxCollider>()->size = car_size;

    Handle<GameObject> car_body = MakeChild("CarBody", car, {0.0f, 0.0f, 0.0f});
    AddBoxLook(scene, *car_body, car_size, paint, "car body");
    Handle<GameObject> cabin = MakeChild("Cabin", car, {0.0f, 0.75f, -0.3f});
    AddBoxLook(scene, *cabin, {1.6f, 0.5f, 2.0f}, {0.12f, 0.14f, 0.18f, 1.0f}, "cabin");
    // The sport body the car shows once changebody has run (kept as scene data).
    Handle<GameObject> sport_body = GameObject::CreateTemplate("SportBody");
    {
        Handle<platform::Mesh> mesh =
            platform::gfx::CreateBoxMesh({2.0f, 0.8f, 4.4f}, "sport body");
        scene.AdoptMesh(mesh);
        sport_body->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
    }
    Handle<changebody> swap = car->AddComponent<changebody>();
    swap->initialObject = car_body;
    swap->swapObject = sport_body;

    // The volume just below the car's floor: in contact while the car is on the road.
    Handle<GameObject> trigger_volume = MakeChild("TriggerVolume", car, {0.0f, -kRideHeight, 0.0f});
    Handle<platform::BoxCollider> volume = trigger_volume->AddComponent<platform::BoxCollider>();
    volume->is_trigger = true;
    volume->size = {1.6f, 1.0f, 3.6f};
    trigger_volume->AddComponent<triggerDriver>();

    Handle<CarSteering> steering = car->AddComponent<CarSteering>();
    steering->autopilot = options.autopilot;
    steering->steer_off_after = options.steer_off_after;
    steering->road_width = ROAD_WIDTH;
    steering->road_length = ROAD_LENGTH;
    steering->road_height = ROAD_HEIGHT;
    steering->ride_height = kRideHeight;

    Handle<GameObject> camera = MakeChild("Main Camera", car, {0.0f, 4.5f, -12.0f});
    camera->SetTag(platform::gfx::Camera::kMainCameraTag);
    camera->AddComponent<platform::gfx::Camera>()->far_clip_plane = 1500.0f;
    camera->AddComponent<CameraControl>();
    camera->AddComponent<CameraSpring>();

    // [score] The ball floats free of gravity: one push, then a steady climb of one
    // unit per second (power × fixed step ÷ mass), so the score rises one a second.
    Handle<GameObject> ball = GameObject::Create("ScoreBall");
    ball->GetTransform().SetPosition({-40.0f, 0.0f, kCarStartZ});
    Handle<platform::Rigidbody> ball_body = ball->AddComponent<platform::Rigidbody>();
    ball_body->mass = 1.0f;
    ball_body->use_gravity = false;
    ball_body->linear_damping = 0.0f;
    ball_body->angular_damping = 0.0f;
    ball->AddComponent<platform::SphereCollider>()->radius = 1.0f;
    AddBoxLook(scene, *ball, {2.0f, 2.0f, 2.0f}, paint, "score ball");
    Handle<scoreball> push = ball->AddComponent<scoreball>();
    push->rb = ball_body;
    push->power = 50.0f;

    // [screens]
    Handle<GameObject> hud = MakeUiObject("HUD", {});
    AddText(hud, "SpeedLabel", "SPEED", UiRect::Centered(0.1f, 0.05f, 200, 24), 0.8f);
    Handle<platform::gfx::UiText> speed_text =
        AddText(hud, "SpeedText", "30.0", UiRect::Centered(0.1f, 0.1f, 220, 44), 1.8f);
    AddText(hud, "ScoreLabel", "SCORE", UiRect::Centered(0.5f, 0.05f, 200, 24), 0.8f);
    Handle<platform::gfx::UiText> score_text =
        AddText(hud, "ScoreText", "0", UiRect::Centered(0.5f, 0.11f, 240, 60), 2.6f);
    AddText(hud, "BestLabel", "BEST", UiRect::Centered(0.78f, 0.05f, 160, 24), 0.8f);
    Handle<platform::gfx::UiText> best_text =
        AddText(hud, "BestText", "0", UiRect::Centered(0.78f, 0.1f, 160, 44), 1.8f);

    {
        Handle<platform::gfx::UiText> error_text =
            AddText(hud, "ErrorText", "", UiRect::Centered(0.5f, 0.96f, 1200, 24), 0.8f, 20);
        error_text->color = {1.0f, 0.45f, 0.4f, 1.0f};
        GameObject::Create("ErrorLine")->AddComponent<ErrorLine>()->text = error_text;
    }
    Handle<GameObject> score_keeper = GameObject::Create("ScoreKeeper");
    Handle<highscresteer> keeper = score_keeper->AddComponent<highscresteer>();
    keeper->scoreball = ball->GetTransformHandle();
    keeper->highscore = best_text;
    keeper->scoretext = score_text;

    Handle<GameObject> pause_control = GameObject::Create("PauseControl");
    Handle<pausee> pause = pause_control->AddComponent<pausee>();
    AddButton(hud, "PauseButton", "II", UiRect::Centered(0.95f, 0.07f, 64, 56), [pause] {
        // After a crash the crash screen's buttons lead on; a pause menu would
        // only open behind it.
        if (!IMADumbCar::IsCrashed())
            pause->pausegame();
    });
    Handle<GameObject> pause_menu = MakeUiObject("PauseMenu", {});
    // Time stands still behind the pause menu and the crash screen: fewer frames do.
    pause_menu->AddComponent<platform::gfx::FrameRateCap>();
    AddPanel(pause_menu, "PausePanel", UiRect::Centered(0.5f, 0.5f, 420, 300), 10);
    AddText(pause_menu, "PauseTitle", "Paused", UiRect::Centered(0.5f, 0.36f, 380, 50), 2.0f, 11);
    AddButton(
        pause_menu, "ResumeButton", "Resume", UiRect::Centered(0.5f, 0.5f, 240, 50),
        [pause] { pause->Resume(); }, 11);
    AddButton(
        pause_menu, "MenuButton", "Menu", UiRect::Centered(0.5f, 0.6f, 240, 50),
        [pause] { pause->LoadMenu(); }, 11);
    pause_menu->SetActive(false);
    pause->PauseMenuUI = pause_menu;

    Handle<GameObject> crash_screen = MakeUiObject("CrashScreen", {});
    Handle<crashmenu> crash = crash_screen->AddComponent<crashmenu>();
    crash_screen->AddComponent<platform::gfx::FrameRateCap>();
    AddPanel(crash_screen, "CrashPanel", UiRect::Centered(0.5f, 0.5f, 460, 320), 12)->color = {
        0.25f, 0.05f, 0.05f, 0.85f};
    AddText(crash_screen, "CrashTitle", "Off the road!", UiRect::Centered(0.5f, 0.36f, 420, 50),
            2.0f, 13);
    AddButton(
        crash_screen, "RetryButton", "Retry", UiRect::Centered(0.5f, 0.5f, 240, 50),
        [crash] { crash->Retry(); }, 13);
    AddButton(
        crash_screen, "CrashMenuButton", "Menu", UiRect::Centered(0.5f, 0.6f, 240, 50),
        [crash] { crash->BackToMenu(); }, 13);

    // [services]
    Handle<GameObject> music = GameObject::Create("Music");
    Handle<platform::gfx::AudioSource> song = music->AddComponent<platform::gfx::AudioSource>();
    song->clip = Music();
    song->loop = true;
    song->volume = 0.6f;
    pause->music = song;

    Handle<IMADumbCar> driver = car->AddComponent<IMADumbCar>();
    driver->CrashScreen = crash_screen;
    driver->scoreballl = ball->GetTransformHandle();
    driver->seeddial = speed_text;
    driver->Car = body;
    driver->TheSong = song;

    GameObject::Create("EngineLinker")->AddComponent<vexaPLY::vPEngineLinker>();
}

}  // namespace game::scenes
