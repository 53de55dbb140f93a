/*
 * Drives the engine frame by frame with small recording components and checks which hooks run, in
 * what order and from which frame on. Components and frame hooks write to a shared journal through
 * Note, and the tests compare its lines with the expected sequence or read counters kept in the
 * components. The fixture supplies one engine per test; tests that need to see the engine come and
 * go build their own, since two cannot exist at once. The last test runs 1000 frames with clones
 * and scene switches and compares live object counts.
 */
#include "platform/scene/engine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/scene/mesh.h"
#include "platform/scene/mesh_collider.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/mesh_renderer.h"

namespace {

using platform::CloneableComponent;
using platform::Engine;
using platform::GameObject;
using platform::Handle;
using platform::Mesh;

// Points at the running fixture's lines and is null outside EngineTest, where Note does nothing.
// The pointer owns nothing, so it must be cleared before the vector goes away.
std::vector<std::string>* journal = nullptr;
void Note(const std::string& line) {
    if (journal != nullptr)
        journal->push_back(line);
}

struct Recorder : CloneableComponent<Recorder> {
    void Awake() override {
        Note("Awake");
        // The routine takes its first step inside this call, so \"Routine\" follows \"Awake\"
        // before any frame has run. By returning CONTINUE it asks to be run again, and its next
        // step comes after Update.
        StartRoutine([]() {
            Note("Routine");
            return platform::RoutineStep::CONTINUE;
        });
    }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    // Asks for its own destruction and for a scene switch in the middle of the GUI phase. Both are
    // put off: EndGui still comes first, then OnDestroy, then the build of the next scene.
    void OnGUI() override {
        Note("OnGUI");
        platform::Destroy(GetGameObjectHandle());
        Engine::Instance().GetSceneManager().LoadScene("next");
    }
    void OnDestroy() override { Note("OnDestroy"); }
};

struct Hooks : platform::FrameHooks {
    void PollInput(Engine&) override { Note("PollInput"); }
    void PhysicsStep(Engine&, float step) override {
        // Writes the step in whole milliseconds, rounded by adding a half before the cast: 0.02
        // gives 20.5, cut to 20. A plain cast could turn 19.9999 into 19.
        Note("PhysicsStep " + std::to_string(static_cast<int>(step * 1000.0f + 0.5f)));
    }
    void Render(Engine&) override { Note("Render"); }
    void BeginGui(Engine&) override { Note("BeginGui"); }
    void EndGui(Engine&) override { Note("EndGui"); }
    void EndFrame(Engine&) override { Note("EndFrame"); }
};

class EngineTest : public testing::Test {
protected:
    void SetUp() override { journal = &lines; }
    // Runs before the fixture's members are destroyed, so hooks called while the engine shuts down
    // add no lines.
    void TearDown() override { journal = nullptr; }
    // Declared before the engine, so it is destroyed after it.
    std::vector<std::string> lines;
    Engine engine;
};

TEST_F(EngineTest, OneFrameRunsItsPhasesInOrder) {
    Hooks hooks;
    engine.AddFrameHooks(&hooks);
    engine.GetSceneManager().RegisterScene("next", [](platform::Scene&) { Note("Build next"); });
    engine.GetSceneManager().AddSwitchListener(
        [](const platform::Scene& scene) { Note("Switched to " + scene.GetName()); });
    GameObject::Create("recorder")->AddComponent<Recorder>();
    EXPECT_EQ(lines, (std::vector<std::string>{"Awake", "Routine"}));
    lines.clear();

    // A frame of 0.04 s holds two fixed steps of 20 ms, hence the two pairs of FixedUpdate and
    // PhysicsStep ahead of the single Update.
    engine.RunFrame(0.04f);
    const std::vector<std::string> expected{
        "PollInput",        "Start",   "FixedUpdate", "PhysicsStep 20", "FixedUpdate",
        "PhysicsStep 20",   "Update",  "Routine",     "LateUpdate",     "Render",
        "BeginGui",         "OnGUI",   "EndGui",      "OnDestroy",      "Build next",
        "Switched to next", "EndFrame"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(engine.GetSceneManager().GetActiveScene().GetName(), "next");
}

// Adds another Spawner to its own object on its first update and keeps the handle. The new one
// does the same on its own first update, so the object gains one Spawner a frame.
struct Spawner : CloneableComponent<Spawner> {
    int updates = 0;
    Handle<platform::Component> spawned;
    void Update() override {
        if (++updates == 1)
            spawned = GetGameObject().AddComponent<Spawner>();
    }
};

struct Failing : CloneableComponent<Failing> {
    int updates = 0;
    void Update() override {
        ++updates;
        throw std::runtime_error("no road here");
    }
};

TEST_F(EngineTest, ComponentsJoinFromTheNextFrameAndFailuresAreReported) {
    Handle<GameObject> object = GameObject::Create("spawner");
    Handle<Spawner> first = object->AddComponent<Spawner>();
    Handle<Failing> failing = object->AddComponent<Failing>();
    Handle<Spawner> disabled = object->AddComponent<Spawner>();
    // Switched off before the first frame, so it never gets an update and spawns nothing.
    disabled->SetEnabled(false);
    platform::CapturedLog log;
    engine.RunFrame(0.02f);
    Handle<Spawner> second = platform::HandleCast<Spawner>(first->spawned);
    ASSERT_TRUE(second.IsLive());
    // The second Spawner was added during this frame's Update phase and has to wait for the next
    // frame. After that frame the counts are 2 for the first and 1 for the second.
    EXPECT_EQ(second->updates, 0);
    engine.RunFrame(0.02f);
    EXPECT_EQ(first->updates, 2);
    EXPECT_EQ(second->updates, 1);
    EXPECT_EQ(disabled->updates, 0);
    EXPECT_EQ(failing->updates, 2);  // the failure does not stop later frames
    // The report names the hook, the class, the object and the exception's text; one is expected
    // for each of the two frames.
    EXPECT_EQ(log.Count(platform::LogLevel::ERROR,
                        "Update of (anonymous namespace)::Failing on 'spawner': no road here"),
              2u);

    object->SetActive(false);
    engine.RunFrame(0.02f);
    EXPECT_EQ(first->updates, 2);

    // Under the default policy the exception was logged and the frame went on. With RETHROW it
    // leaves RunFrame.
    engine.SetHookErrorPolicy(platform::HookErrorPolicy::RETHROW);
    object->SetActive(true);
    EXPECT_THROW(engine.RunFrame(0.02f), std::runtime_error);
    // A frame cut short by an exception must still reset the phase, or the engine would look as if
    // it were in the middle of a frame.
    EXPECT_EQ(engine.GetPhase(), platform::FramePhase::NONE);
    EXPECT_THROW(engine.RunFrame(-1.0f), platform::Error);
}

// Notes the per-frame hooks it takes, under its name.
struct Joiner : CloneableComponent<Joiner> {
    void Start() override { Note("Joiner Start"); }
    void FixedUpdate() override { Note("Joiner FixedUpdate"); }
    void Update() override { Note("Joiner Update"); }
    void LateUpdate() override { Note("Joiner LateUpdate"); }
    void OnGUI() override { Note("Joiner OnGUI"); }
};

// Adds one Joiner to its object from the hook named by `phase`, the first time
// that hook runs.
struct JoinerAdder : CloneableComponent<JoinerAdder> {
    std::string phase;
    bool added = false;
    // Compares the hook's name with the chosen phase by content. The flag is set before the
    // component is added, so one adder adds at most one Joiner.
    void AddIn(const char* hook) {
        if (phase == hook && !added) {
            added = true;
            GetGameObject().AddComponent<Joiner>();
        }
    }
    void Start() override { AddIn("Start"); }
    void FixedUpdate() override { AddIn("FixedUpdate"); }
    void Update() override { AddIn("Update"); }
    void LateUpdate() override { AddIn("LateUpdate"); }
    void OnGUI() override { AddIn("OnGUI"); }
};

// A Joiner added during Start is started in that same phase and takes the whole frame. One added
// in a later phase notes nothing in that frame, not even the hooks still to come, and starts in
// the next.
TEST_F(EngineTest, AComponentAddedDuringAPhaseJoinsAtTheNextStartPhase) {
    const std::vector<std::string> whole_frame{
        "Joiner Start", "Joiner FixedUpdate", "Joiner Update", "Joiner LateUpdate", "Joiner OnGUI"};
    const struct {
        const char* phase;
        bool joins_this_frame;
    } kCases[] = {{"Start", true},
                  {"FixedUpdate", false},
                  {"Update", false},
                  {"LateUpdate", false},
                  {"OnGUI", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.phase);
        Handle<GameObject> object = GameObject::Create(c.phase);
        object->AddComponent<JoinerAdder>()->phase = c.phase;
        lines.clear();
        // 0.02 s is one fixed step, which is why whole_frame lists FixedUpdate once.
        engine.RunFrame(0.02f);
        EXPECT_EQ(lines, c.joins_this_frame ? whole_frame : std::vector<std::string>{});
        lines.clear();
        engine.RunFrame(0.02f);
        // Start runs once in a component's life. A Joiner that started in the first frame
        // therefore skips the first entry now; the others show all five.
        const std::vector<std::string> next_frame(
            whole_frame.begin() + (c.joins_this_frame ? 1 : 0), whole_frame.end());
        EXPECT_EQ(lines, next_frame);
        // Clears the object away at once, so that its Joiner adds no lines to the next case.
        platform::Destroy(object);
        engine.DestroyPending();
    }
}

// A hook overridden by a base class between Component and the class itself.
struct UpdatingBase : platform::Component {
    int updates = 0;
    void Update() override { ++updates; }
};
// The second template argument puts UpdatingBase between this class and Component, so Update is
// inherited and not overridden here.
struct BelowUpdatingBase : CloneableComponent<BelowUpdatingBase, UpdatingBase> {};
struct StartOnly : CloneableComponent<StartOnly> {
    void Start() override {}
};
struct GuiOnly : CloneableComponent<GuiOnly> {
    int guis = 0;
    void OnGUI() override { ++guis; }
};

TEST_F(EngineTest, APhaseCallsTheClassesThatOverrideItsHookThemselvesOrThroughABase) {
    EXPECT_EQ(Recorder().GetFrameHooks(), platform::ALL_FRAME_HOOKS);
    // Start is not counted among the per-frame hooks, so overriding it alone leaves the mask
    // empty.
    EXPECT_EQ(StartOnly().GetFrameHooks(), 0);
    EXPECT_EQ(BelowUpdatingBase().GetFrameHooks(), platform::UPDATE_HOOK);
    EXPECT_EQ(GuiOnly().GetFrameHooks(), platform::GUI_HOOK);

    Handle<GameObject> object = GameObject::Create("hooks");
    Handle<BelowUpdatingBase> updating = object->AddComponent<BelowUpdatingBase>();
    Handle<GuiOnly> gui = object->AddComponent<GuiOnly>();
    engine.RunFrames(3, 0.02f);
    EXPECT_EQ(updating->updates, 3);
    EXPECT_EQ(gui->guis, 3);
}

// Uses no fixture, because EngineTest would already hold an engine. Without one, Instance throws
// while TryInstance returns null.
TEST(EngineInstance, OnlyOneRunsAtATime) {
    EXPECT_THROW(Engine::Instance(), std::logic_error);
    {
        Engine engine;
        EXPECT_EQ(&Engine::Instance(), &engine);
        EXPECT_THROW(Engine(), std::logic_error);
    }
    EXPECT_EQ(Engine::TryInstance(), nullptr);
}

// The headless check: a scene that clones a template with a mesh every few frames and
// retires the clones, run for 1000 frames across scene switches, ends with nothing left.
struct Piece : CloneableComponent<Piece> {
    int life = 30;
    // Counts down from 30 and asks for destruction on the 30th update. A clone made in frame N
    // updates first in N + 1, so it goes at the end of frame N + 30.
    void Update() override {
        if (--life == 0)
            platform::Destroy(GetGameObjectHandle());
    }
    // The clone owns the mesh that Track made for it and must release it here, whether its life
    // ran out or the scene was switched. Otherwise the live mesh count would keep growing.
    void OnDestroy() override {
        platform::Destroy(GetComponent<platform::MeshFilter>()->GetSharedMesh());
    }
};

struct Track : CloneableComponent<Track> {
    Handle<GameObject> piece_template;
    int frames = 0;
    int spawned = 0;
    void Update() override {
        // Acts on the scene's frames 5, 10, 15 and so on.
        if (++frames % 5 != 0)
            return;
        Handle<GameObject> piece = GameObject::Instantiate(piece_template);
        piece->GetTransform().SetPosition({0, 0, 5.0f * static_cast<float>(spawned++)});
        // Each clone gets a mesh of its own, since Piece destroys the mesh with the clone. The
        // filter and the collider share that one handle.
        Handle<Mesh> mesh = Mesh::Create("piece");
        mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
        mesh->SetUv({{0, 0}, {0, 1}, {1, 1}});
        mesh->SetTriangles({0, 1, 2});
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        mesh->Optimize();
        piece->GetComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
        piece->GetComponent<platform::MeshCollider>()->shared_mesh = mesh;
    }
};

void BuildGame(platform::Scene&) {
    Handle<GameObject> prototype = GameObject::CreateTemplate("pfb_piece");
    prototype->AddComponent<platform::MeshFilter>();
    prototype->AddComponent<platform::MeshRenderer>()->materials.assign(
        6, platform::Material::FromShaderName("Standard"));
    prototype->AddComponent<platform::MeshCollider>();
    prototype->AddComponent<Piece>();
    // The template handle is filled in after AddComponent returns. That is early enough, as Track
    // reads it in Update and not in Awake.
    GameObject::Create("track")->AddComponent<Track>()->piece_template = prototype;
}

TEST(EngineHeadless, ThousandFramesWithClonesAndSceneSwitchesLeaveNothingBehind) {
    // Meshes are counted for the whole process, so the checks compare against the count at the
    // start.
    const std::size_t meshes_before = Mesh::LiveCount();
    {
        Engine engine;
        engine.GetSceneManager().RegisterScene("game", BuildGame);
        engine.GetSceneManager().RegisterScene(
            "menu", [](platform::Scene&) { GameObject::Create("menu"); });
        // Switches at once, so frame 1 already runs the game scene.
        engine.GetSceneManager().LoadSceneNow("game");
        for (int frame = 1; frame <= 1000; ++frame) {
            engine.RunFrame(1.0f / 60.0f);
            // Asked between frames, a load switches at the end of the next frame.
            if (frame == 400)
                engine.GetSceneManager().LoadScene("menu");
            // Frame 451 still runs the menu and switches at its end, which leaves frames 452 to
            // 1000 for the second game scene.
            if (frame == 450)
                engine.GetSceneManager().LoadScene("game");
        }
        // 549 frames of the second game scene: a piece every 5 frames, each living 30.
        EXPECT_EQ(engine.FindComponents<Piece>().size(), 6u);
        EXPECT_EQ(Mesh::LiveCount(), meshes_before + 6);
        // 549 / 5 = 109 in whole numbers. The count starts from 0 because the scene was built anew
        // with a new Track.
        EXPECT_EQ(engine.FindComponents<Track>().front()->spawned, 109);
        engine.GetSceneManager().LoadScene("menu");
        engine.RunFrame(1.0f / 60.0f);
        EXPECT_EQ(Mesh::LiveCount(), meshes_before);
        EXPECT_EQ(engine.GetObjectCount(), 1u);
    }
    // Read after the engine's scope has closed, so this also covers what its destructor cleans up.
    EXPECT_EQ(platform::ObjectPool<GameObject>::Instance().LiveCount(), 0u);
    EXPECT_EQ(platform::ObjectPool<platform::Component>::Instance().LiveCount(), 0u);
}

}  // namespace
