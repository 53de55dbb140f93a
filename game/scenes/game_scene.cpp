// The game scene "Game".
//
// Sections:
//   [road]     the template registry with the track piece template, the spawner
//              (it lays the first pieces in front of the car when the scene
//              starts), the start pad the car stands on behind them
//   [car]      body, colliders, the trigger volume, steering, the camera rig
//   [score]    the score ball and the score keeper
//   [screens]  HUD, pause button and menu, crash screen
//   [services] music, the engine's sound, the engine linker
#include <memory>
#include <string>
#include <vector>

#include "framework/engine_linker/vp_engine_linker.h"
#include "game/camera_control.h"
#include "game/car_lights.h"
#include "game/car_model.h"
#include "game/car_steering.h"
#include "game/changebody.h"
#include "game/crash_effect.h"
#include "game/crash_menu.h"
#include "game/engine_sound.h"
#include "game/error_line.h"
#include "game/first_run_hint.h"
#include "game/game_settings.h"
#include "game/ghost_car.h"
#include "game/highscresteer.h"
#include "game/ima_dumb_car.h"
#include "game/low_poly_meshes.h"
#include "game/mouse_look.h"
#include "game/music.h"
#include "game/pausee.h"
#include "game/player_settings.h"
#include "game/quality.h"
#include "game/real_time_track.h"
#include "game/road_choice.h"
#include "game/roadside_scenery.h"
#include "game/run_archive.h"
#include "game/run_record.h"
#include "game/scenes/common_screens.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/ui_layout.h"
#include "game/score_ball_view.h"
#include "game/scoreball.h"
#include "game/shop_menu.h"
#include "game/sound_effects.h"
#include "game/speed_streaks.h"
#include "game/touch_joystick.h"
#include "game/trigger_driver.h"
#include "game/world_backdrop.h"
#include "game/world_look.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/frame_pacer.h"
#include "platform/render/primitive_meshes.h"
#include "platform/render/road_shader.h"
#include "platform/scene/material.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"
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
// Half the road's height above y 0: 3.0 * 0.5 = 1.5. The car's start height is counted from here.
constexpr float kRoadTop = ROAD_HEIGHT * 0.5f;

std::shared_ptr<const platform::gfx::AudioClip> Music() {
    // Synthesised once per process; every load of the scene plays the same clip.
    static const std::shared_ptr<const platform::gfx::AudioClip> clip = SynthesizeRunMusic();
    return clip;
}

/// A drawn box of `size` on `object`, its mesh owned by `scene`.
void AddBoxLook(platform::Scene& scene, GameObject& object, Vector3 size, platform::Color color,
                const std::string& name) {
    Handle<platform::Mesh> mesh = platform::gfx::CreateBoxMesh(size, name);
    // The scene takes ownership here; the filter below only shares the mesh, so the object itself
    // does not have to release it.
    scene.AdoptMesh(mesh);
    object.AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
    platform::Material material = platform::Material::FromShaderName("Standard");
    // The colour has to be set before the vector is built, because the vector holds six copies and
    // a later change to this local would not reach them.
    material.color = color;
    // One material per face: the box has a sub-mesh for each.
    object.AddComponent<platform::MeshRenderer>()->materials =
        std::vector<platform::Material>(6, material);
}

// Attaches the child first and places it afterwards, so local_position is measured from the
// parent: the cabin's {0, 0.75, -0.3} stays just above the car's centre wherever the car drives.
// The parent must be live, since its transform is read without a check.
Handle<GameObject> MakeChild(const std::string& name, const Handle<GameObject>& parent,
                             Vector3 local_position) {
    Handle<GameObject> child = GameObject::Create(name);
    child->GetTransform().SetParent(parent->GetTransformHandle(), false);
    child->GetTransform().SetLocalPosition(local_position);
    return child;
}

}  // namespace

void BuildGameScene(platform::Scene& scene, const GameSceneOptions& options) {
    const std::uint64_t seed = ChosenRoad().seed;
    // The sun, the sky and the world below follow the time of day (WorldLook).
    Handle<GameObject> sun = MakeSun({45.0f, -35.0f, 0.0f});
    const Handle<platform::gfx::Environment> environment =
        sun->AddComponent<platform::gfx::Environment>();
    {
        Handle<WorldLook> look = sun->AddComponent<WorldLook>();
        look->sun = sun->GetComponent<platform::gfx::Light>();
        look->environment = environment;
        const WorldBackdropParts world = MakeWorldBackdrop(scene, seed);
        look->ground = world.ground;
        look->near_hills = world.near_hills;
        look->far_hills = world.far_hills;
        Handle<GameObject> disc = GameObject::Create("SunDisc");
        Handle<platform::Mesh> disc_mesh = WorldLook::CreateDiscMesh(48.0f, 20);
        scene.AdoptMesh(disc_mesh);
        disc->AddComponent<platform::MeshFilter>()->SetSharedMesh(disc_mesh);
        look->sun_disc = disc->AddComponent<platform::MeshRenderer>();
        look->sun_disc->materials = {platform::Material::FromShaderName("Unlit/Color")};
    }
    const platform::Color paint = ChosenBallColour().color;

    // [road]
    Handle<GameObject> piece_template = Pavix::CreateTrackPieceTemplate();
    piece_template->GetComponent<Pavix::TrackPieceEditor>()->size = {ROAD_WIDTH, ROAD_HEIGHT,
                                                                     ROAD_LENGTH};
    {
        // The top face (sub-mesh 4 of a block) carries the asphalt and its
        // markings; the ends and sides of the slab are bare concrete.
        platform::Material side = platform::Material::FromShaderName("Standard");
        side.color = {0.46f, 0.45f, 0.43f, 1.0f};
        std::vector<platform::Material> materials(6, side);
        materials[4] = platform::Material(platform::gfx::RoadShader());
        materials[4].color = {0.13f, 0.135f, 0.15f, 1.0f};
        piece_template->AddComponent<platform::MeshRenderer>()->materials = std::move(materials);
    }
    piece_template->AddComponent<RoadsideScenery>()->look = CreateSceneryLook(scene);
    Pavix::CreateTrackController(piece_template);
    Handle<GameObject> track = GameObject::Create("Track");
    track->AddComponent<RealTimeTrack>()->seed = seed;

    Handle<GameObject> start_pad = GameObject::Create("StartPad");
    constexpr float kPadLength = 40.0f;
    start_pad->GetTransform().SetPosition({0.0f, 0.0f, -ROAD_LENGTH * 0.5f - kPadLength * 0.5f});
    const Vector3 pad_size{ROAD_WIDTH, ROAD_HEIGHT, kPadLength};
    start_pad->AddComponent<platform::BoxCollider>()->size = pad_size;
    AddBoxLook(scene, *start_pad, pad_size, {0.16f, 0.165f, 0.18f, 1.0f}, "start pad");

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

    Handle<CarSteering> steering = car->AddComponent<CarSteering>();
    steering->autopilot = options.autopilot;
    steering->steer_off_after = options.steer_off_after;
    steering->road_width = ROAD_WIDTH;
    steering->road_length = ROAD_LENGTH;
    steering->road_height = ROAD_HEIGHT;
    steering->ride_height = kRideHeight;

    const CarModel model = BuildCarModel(scene, car, paint, kRideHeight);
    model.look->GetComponent<CarLights>()->environment = environment;
    // The sport body the car shows once changebody has run (kept as scene data).
    Handle<GameObject> sport_body = GameObject::CreateTemplate("SportBody");
    {
        Handle<platform::Mesh> mesh = CreateCarBodyMesh(CarBodyShape::SPORT);
        scene.AdoptMesh(mesh);
        sport_body->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
    }
    Handle<changebody> swap = car->AddComponent<changebody>();
    swap->initialObject = model.body;
    swap->swapObject = sport_body;

    // The volume just below the car's floor: in contact while the car is on the road.
    Handle<GameObject> trigger_volume = MakeChild("TriggerVolume", car, {0.0f, -kRideHeight, 0.0f});
    Handle<platform::BoxCollider> volume = trigger_volume->AddComponent<platform::BoxCollider>();
    volume->is_trigger = true;
    volume->size = {1.6f, 1.0f, 3.6f};
    trigger_volume->AddComponent<triggerDriver>();

    // The camera chases the car from behind on a spring of its own, in the world's
    // axes rather than the car's, so the road's bank never turns the horizon over.
    Handle<GameObject> camera = GameObject::Create("Main Camera");
    camera->SetTag(platform::gfx::Camera::kMainCameraTag);
    camera->GetTransform().SetPosition({0.0f, kRoadTop + 5.0f, kCarStartZ - 11.0f});
    camera->AddComponent<platform::gfx::Camera>()->far_clip_plane = 1500.0f;
    Handle<ChaseCamera> chase = camera->AddComponent<ChaseCamera>();
    chase->target = car->GetTransformHandle();
    // Pause (or the node view with the right button) frees the view; after the
    // chase camera, so it has the last word while it looks.
    camera->AddComponent<MouseLook>()->target = car->GetTransformHandle();
    MakeUiObject("SpeedStreaks", {})->AddComponent<SpeedStreaks>()->camera = chase;
    // Auto quality: the first second of the first run measures this machine.
    GameObject::Create("QualityProbe")->AddComponent<QualityProbe>();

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
    Handle<scoreball> push = ball->AddComponent<scoreball>();
    push->rb = ball_body;
    push->power = 50.0f;
    // What the player sees of it: a ball in the same paint beside the road ahead.
    {
        Handle<GameObject> shown = GameObject::Create("ScoreBallLook");
        shown->GetTransform().SetPosition({-9.0f, kRoadTop + 2.0f, kCarStartZ + 30.0f});
        Handle<platform::Mesh> mesh = CreateSphereMesh(1.4f, 8, 14, "score ball");
        scene.AdoptMesh(mesh);
        shown->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
        platform::Material material = platform::Material::FromShaderName("Standard");
        material.color = paint;
        shown->AddComponent<platform::MeshRenderer>()->materials = {material};
        Handle<ScoreBallView> view = shown->AddComponent<ScoreBallView>();
        view->scoreball = ball->GetTransformHandle();
        view->car = car->GetTransformHandle();
    }

    // [screens] The HUD keeps to the edges, clear of the road ahead: speed at the
    // left, score in the middle, best at the right and the pause button in the
    // corner in landscape; in portrait the best goes under the score.
    Handle<GameObject> hud = MakeUiObject("HUD", {});
    AddText(hud, "SpeedLabel", "SPEED",
            {UiRect::Centered(0.1f, 0.05f, 200, 24),
             {0, 0.5f, 0, 0.5f, SAFE_SIDE, SAFE_TOP - 640, SAFE_SIDE + 140, SAFE_TOP + 26 - 640}},
            0.8f);
    Handle<platform::gfx::UiText> speed_text = AddText(
        hud, "SpeedText", "30.0",
        {UiRect::Centered(0.1f, 0.1f, 220, 44),
         {0, 0.5f, 0, 0.5f, SAFE_SIDE, SAFE_TOP + 28 - 640, SAFE_SIDE + 140, SAFE_TOP + 78 - 640}},
        1.8f);
    AddText(hud, "ScoreLabel", "SCORE",
            {UiRect::Centered(0.5f, 0.05f, 200, 24), PortraitBox(SAFE_TOP, 200, 26)}, 0.8f);
    Handle<platform::gfx::UiText> score_text = AddText(
        hud, "ScoreText", "0",
        {UiRect::Centered(0.5f, 0.11f, 240, 60), PortraitBox(SAFE_TOP + 28, 200, 64)}, 2.6f);
    AddText(hud, "BestLabel", "BEST",
            {UiRect::Centered(0.78f, 0.05f, 160, 24), PortraitBox(SAFE_TOP + 96, 200, 26)}, 0.8f);
    Handle<platform::gfx::UiText> best_text = AddText(
        hud, "BestText", "0",
        {UiRect::Centered(0.78f, 0.1f, 160, 44), PortraitBox(SAFE_TOP + 122, 200, 48)}, 1.8f);

    // The gap to the ghost, under the speed.
    Handle<platform::gfx::UiText> gap_text = AddText(
        hud, "GhostGap", "",
        {UiRect::Centered(0.1f, 0.16f, 220, 30),
         {0, 0.5f, 0, 0.5f, SAFE_SIDE, SAFE_TOP + 84 - 640, SAFE_SIDE + 160, SAFE_TOP + 114 - 640}},
        1.0f);
    gap_text->color = {0.65f, 0.9f, 1.0f, 1.0f};
    {
        Handle<platform::gfx::UiText> error_text = AddText(
            hud, "ErrorText", "",
            {UiRect::Centered(0.5f, 0.96f, 1200, 24), PortraitRow(1280 - SAFE_BOTTOM - 40, 40)},
            0.8f, 20);
        error_text->color = WarningAccentOf(CurrentPlayerSettings().palette);
        GameObject::Create("ErrorLine")->AddComponent<ErrorLine>()->text = error_text;
    }
    {
        // Above the car, below the road's horizon, for the first seconds of the
        // first runs.
        Handle<platform::gfx::UiText> hint_text =
            AddText(hud, "SteerHint", "Hold left or right to steer",
                    {UiRect::Centered(0.5f, 0.62f, 640, 44), PortraitRow(780, 60)}, 1.4f, 5);
        hint_text->color = {1.0f, 0.95f, 0.7f, 1.0f};
        GameObject::Create("SteerHint Keeper")->AddComponent<FirstRunHint>()->hint =
            hint_text->GetGameObjectHandle();
    }
    // The thumb-stick, when the player chose it: a screen of its own at the bottom.
    MakeUiObject("TouchStick", {})->AddComponent<TouchJoystick>()->sort_order = 6;
    Handle<GameObject> score_keeper = GameObject::Create("ScoreKeeper");
    Handle<highscresteer> keeper = score_keeper->AddComponent<highscresteer>();
    keeper->scoreball = ball->GetTransformHandle();
    keeper->highscore = best_text;
    keeper->scoretext = score_text;
    Handle<RunRecord> record = score_keeper->AddComponent<RunRecord>();
    // The run's ghost: recorded from the car, and the kept best run of this road
    // replayed beside it as a translucent car.
    Handle<GhostRecorder> recorder = score_keeper->AddComponent<GhostRecorder>();
    recorder->car = car->GetTransformHandle();
    recorder->autopilot = options.autopilot;
    Handle<RunArchive> archive = score_keeper->AddComponent<RunArchive>();
    archive->score = keeper;
    archive->record = record;
    archive->recorder = recorder;
    {
        Handle<GameObject> ghost_look = GameObject::Create("GhostLook");
        platform::Material glass = platform::Material::FromShaderName("Standard");
        glass.color = {0.6f, 0.85f, 1.0f, 0.4f};
        for (const auto& [name, mesh] : {std::pair{"GhostBody", CreateCarBodyMesh()},
                                         std::pair{"GhostCabin", CreateCarCabinMesh()}}) {
            Handle<GameObject> part = MakeChild(name, ghost_look, {});
            scene.AdoptMesh(mesh);
            part->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
            part->AddComponent<platform::MeshRenderer>()->materials =
                std::vector<platform::Material>(std::max<std::size_t>(1, mesh->GetSubMeshCount()),
                                                glass);
        }
        Handle<GhostCar> ghost = GameObject::Create("Ghost")->AddComponent<GhostCar>();
        ghost->look = ghost_look;
        ghost->gap_text = gap_text;
    }

    Handle<GameObject> pause_control = GameObject::Create("PauseControl");
    Handle<pausee> pause = pause_control->AddComponent<pausee>();
    AddButton(hud, "PauseButton", "II",
              {UiRect::Centered(0.95f, 0.07f, 64, 56),
               {1, 0.5f, 1, 0.5f, -SAFE_SIDE - TOUCH_ROW, SAFE_TOP - 640, -SAFE_SIDE,
                SAFE_TOP + TOUCH_ROW - 640}},
              [pause] {
                  // After a crash the crash screen's buttons lead on; a pause menu
                  // would only open behind it.
                  if (!IMADumbCar::IsCrashed())
                      pause->pausegame();
              });
    Handle<GameObject> pause_menu = MakeUiObject("PauseMenu", {});
    // Time stands still behind the pause menu and the crash screen: fewer frames do.
    pause_menu->AddComponent<platform::gfx::FrameRateCap>();
    AddPanel(pause_menu, "PausePanel",
             {UiRect::Centered(0.5f, 0.5f, 420, 300), PortraitRow(400, 440, 16)}, 10);
    AddText(pause_menu, "PauseTitle", "Paused",
            {UiRect::Centered(0.5f, 0.36f, 380, 50), PortraitRow(440, 80, 40)}, 2.0f, 11);
    AddButton(
        pause_menu, "ResumeButton", "Resume",
        {UiRect::Centered(0.5f, 0.5f, 240, 50), PortraitRow(560, TOUCH_ROW, 72)},
        [pause] { pause->Resume(); }, 11);
    AddButton(
        pause_menu, "MenuButton", "Menu",
        {UiRect::Centered(0.5f, 0.6f, 240, 50), PortraitRow(680, TOUCH_ROW, 72)},
        [pause, archive] {
            // A run left for the menu is a run driven: it counts in the records.
            archive->RecordLeftRun();
            pause->LoadMenu();
        },
        11);
    pause_menu->SetActive(false);
    pause->PauseMenuUI = pause_menu;

    // The crash screen: the effect (shake, sparks, fade) first, then the panel
    // with the run's figures and the two ways on.
    Handle<GameObject> crash_screen = MakeUiObject("CrashScreen", {});
    Handle<crashmenu> crash = crash_screen->AddComponent<crashmenu>();
    crash_screen->AddComponent<platform::gfx::FrameRateCap>();
    Handle<CrashEffect> effect = crash_screen->AddComponent<CrashEffect>();
    effect->sort_order = 11;
    Handle<GameObject> details = MakeUiObject("CrashDetails", crash_screen);
    AddPanel(details, "CrashPanel", {FromCentre(0, 520, 460), PortraitRow(240, 820, 16)}, 12)
        ->color = {0.25f, 0.05f, 0.05f, 0.88f};
    AddText(details, "CrashTitle", "Off the road!",
            {FromCentre(-190, 460, 50), PortraitRow(270, 70, 40)}, 2.0f, 13);
    Handle<platform::gfx::UiText> banner =
        AddText(details, "NewBest", "New best!",
                {FromCentre(-143, 300, 40), PortraitRow(345, 50, 40)}, 1.5f, 13);
    banner->color = {1.0f, 0.84f, 0.3f, 1.0f};
    // The figures, two by two: a small label over each value, with air between
    // them and the road's code below.
    const char* const kFigures[] = {"SCORE", "DISTANCE", "TIME", "TOP SPEED"};
    Handle<platform::gfx::UiText> values[4];
    for (int i = 0; i < 4; ++i) {
        const float column = static_cast<float>(i % 2);
        const float line = static_cast<float>(i / 2);
        const float dx = (column - 0.5f) * 230.0f;
        const float dy = -103.0f + line * 66.0f;
        const float top = 420.0f + line * 110.0f;
        const platform::gfx::UiRect wide_label{0.5f,     0.5f,    0.5f,     0.5f,
                                               dx - 105, dy - 12, dx + 105, dy + 10};
        const platform::gfx::UiRect wide_value{0.5f,     0.5f,    0.5f,     0.5f,
                                               dx - 105, dy + 10, dx + 105, dy + 44};
        const std::string name = kFigures[i];
        AddText(details, name + " Label", name,
                {wide_label, PortraitCell(top, 30, i % 2, 2, 48, 24)}, 0.75f, 13)
            ->color = {1.0f, 0.8f, 0.75f, 1.0f};
        values[i] = AddText(details, name + " Value", "0",
                            {wide_value, PortraitCell(top + 30, 60, i % 2, 2, 48, 24)}, 1.6f, 13);
    }
    // The road's code, to share or to drive again from the menu.
    AddText(details, "RoadCode", "ROAD " + ChosenRoad().Code(),
            {UiRect{0.5f, 0.5f, 0.5f, 0.5f, -240, 24, 70, 56},
             PortraitCell(640, TOUCH_ROW, 0, 2, 48, 24)},
            1.1f, 13);
    crash->copy_button = AddButton(
        details, "CopyCodeButton", "Copy",
        {UiRect{0.5f, 0.5f, 0.5f, 0.5f, 80, 20, 230, 60},
         PortraitCell(640, TOUCH_ROW, 1, 2, 48, 24)},
        [crash] { crash->CopyCode(); }, 13);
    crash->copy_button->font_size = 1.0f;
    crash->copy_button->color = {0.30f, 0.32f, 0.40f, 0.95f};
    AddButton(
        details, "RetryButton", "Retry", {FromCentre(102, 300, 64), PortraitRow(760, 120, 64)},
        [crash] { crash->Retry(); }, 13);
    AddButton(
        details, "CrashMenuButton", "Menu",
        {FromCentre(175, 240, 50), PortraitRow(900, TOUCH_ROW, 96)},
        [crash] { crash->BackToMenu(); }, 13)
        ->color = {0.30f, 0.32f, 0.40f, 0.95f};
    // The retry key is the player's (Space unless rebound); Return always retries.
    const std::string retry_key(platform::KeyName(CurrentPlayerSettings().KeyFor(Action::RETRY)));
    AddText(details, "RetryKeyHint", retry_key + " or Return to retry",
            {FromCentre(214, 300, 24), PortraitRow(1010, 30, 40)}, 0.75f, 13)
        ->color = {1.0f, 0.8f, 0.75f, 0.9f};
    details->SetActive(false);
    effect->details = details;
    effect->new_best = banner->GetGameObjectHandle();
    effect->score_value = values[0];
    effect->distance_value = values[1];
    effect->time_value = values[2];
    effect->top_speed_value = values[3];
    effect->score = keeper;
    effect->record = record;
    effect->camera = camera->GetTransformHandle();
    effect->menu = crash;

    // [services]
    Handle<platform::gfx::AudioSource> song = AddSceneSound(Music());
    pause->music = song;

    Handle<IMADumbCar> driver = car->AddComponent<IMADumbCar>();
    driver->CrashScreen = crash_screen;
    driver->scoreballl = ball->GetTransformHandle();
    driver->seeddial = speed_text;
    driver->Car = body;
    driver->TheSong = song;
    car->AddComponent<EngineSound>()->car = driver;
    record->car = driver;

    GameObject::Create("EngineLinker")->AddComponent<vexaPLY::vPEngineLinker>();
    BuildCommonScreens();
}

}  // namespace game::scenes
