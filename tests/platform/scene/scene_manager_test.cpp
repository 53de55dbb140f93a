/*
 * Checks scene switching through a small menu scene and a game scene whose builders create tagged
 * objects. Requests are made first and take effect when a frame is run, except for LoadSceneNow,
 * which the tests use to have a scene in place at once. The background path is driven by a
 * coroutine on a menu object, as a loading screen would do it, so the routine ends together with
 * the scene it replaces. Failing builders are also covered: the active scene must survive them.
 */
#include "platform/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/scene/engine.h"
#include "tests/support/assertions.h"

namespace {

using platform::CloneableComponent;
using platform::Engine;
using platform::GameObject;
using platform::Handle;
using platform::SceneLoadOperation;

// The initial -1 differs from both the default 0 and the built value 30, so value_at_awake tells
// whether Awake has not run, ran before the builder set the field, or ran after it.
struct Marker : CloneableComponent<Marker> {
    int value = 0;
    int value_at_awake = -1;
    bool started = false;
    void Awake() override { value_at_awake = value; }
    void Start() override { started = true; }
};

// The menu's loading routine: poll the background load each frame, let it activate
// when it reports 0.9, and show the progress on a slider.
struct Loader : CloneableComponent<Loader> {
    std::shared_ptr<SceneLoadOperation> operation;
    std::vector<float>* slider_values = nullptr;
    platform::Routine Load(std::string level) {
        operation = Engine::Instance().GetSceneManager().LoadSceneAsync(level);
        // Must be cleared before the first suspension; otherwise the scene could activate at the
        // end of that frame and the hold at 0.9 would not be seen.
        operation->allow_scene_activation = false;
        while (!operation->IsDone()) {
            float slider = operation->GetProgress();
            // The exact float comparison relies on the operation reporting precisely 0.9f while it
            // waits. With any other value the routine would never allow activation.
            if (operation->GetProgress() == 0.9f) {
                slider = 1.0f;
                operation->allow_scene_activation = true;
            }
            // Recorded before suspending, because the routine may not be resumed once activation
            // has been allowed.
            slider_values->push_back(slider);
            co_await platform::NextFrame();
        }
    }
};

class SceneManagerTest : public testing::Test {
protected:
    void SetUp() override {
        scenes().RegisterScene(
            "Menu", [](platform::Scene&) { GameObject::Create("menu")->SetTag("Menu"); });
        scenes().RegisterScene("game", [](platform::Scene&) {
            Handle<GameObject> car = GameObject::Create("car");
            car->SetTag("Player");
            car->AddComponent<Marker>()->value = 30;  // set after AddComponent, as a scene does
        });
    }
    platform::SceneManager& scenes() { return engine.GetSceneManager(); }
    Engine engine;
};

TEST_F(SceneManagerTest, LoadingSwitchesAtTheEndOfTheFrame) {
    scenes().LoadSceneNow("Menu");
    Handle<GameObject> menu = GameObject::FindWithTag("Menu");
    ASSERT_TRUE(menu.IsLive());
    std::vector<std::string> switched;
    // Added after the menu is loaded, so only the later switch to the game scene is recorded.
    scenes().AddSwitchListener(
        [&switched](const platform::Scene& scene) { switched.push_back(scene.GetName()); });

    scenes().LoadScene("game");
    // The request alone must not touch the active scene; the menu goes when the frame has run.
    EXPECT_TRUE(menu.IsLive());
    engine.RunFrame(0.02f);
    EXPECT_FALSE(menu.IsLive());
    EXPECT_EQ(scenes().GetActiveScene().GetName(), "game");
    EXPECT_EQ(switched, std::vector<std::string>{"game"});
    Handle<Marker> marker = GameObject::FindWithTag("Player")->GetComponent<Marker>();
    EXPECT_EQ(marker->value_at_awake, 30);  // Awake ran after the build set the fields
    // Awake belongs to the switch, while Start waits for the next frame.
    EXPECT_FALSE(marker->started);
    engine.RunFrame(0.02f);
    EXPECT_TRUE(marker->started);
}

TEST_F(SceneManagerTest, UnknownScenesAreNamedInTheError) {
    // The unary plus turns each lambda into a plain function pointer, giving the list the single
    // element type it needs.
    for (auto load : {+[](platform::SceneManager& s) { s.LoadScene("ball_shopp"); },
                      +[](platform::SceneManager& s) { s.LoadSceneAsync("ball_shopp"); },
                      +[](platform::SceneManager& s) { s.LoadSceneNow("ball_shopp"); }}) {
        try {
            load(scenes());
            FAIL() << "expected a failure";
        } catch (const platform::Error& e) {
            EXPECT_NE(std::string(e.what()).find("'ball_shopp'"), std::string::npos);
        }
    }
}

TEST_F(SceneManagerTest, ARegistrationWithoutANameABuilderOrANewNameIsAProgrammingError) {
    SKIP_WITHOUT_ASSERTIONS();
    const platform::SceneBuilder builder = [](platform::Scene&) {};
    EXPECT_ASSERTION_FAILURE(scenes().RegisterScene("", builder), "a scene needs a name");
    EXPECT_ASSERTION_FAILURE(scenes().RegisterScene("Quarry", nullptr), "'Quarry' has no builder");
    // The fixture's SetUp has already taken this name.
    EXPECT_ASSERTION_FAILURE(scenes().RegisterScene("Menu", builder),
                             "'Menu' is registered already");
}

TEST_F(SceneManagerTest, BackgroundLoadHoldsAtExactlyPointNineUntilAllowed) {
    scenes().LoadSceneNow("Menu");
    std::vector<float> slider;
    Handle<Loader> loader = GameObject::Find("menu")->AddComponent<Loader>();
    loader->slider_values = &slider;
    loader->StartRoutine(loader->Load("game"));
    // StartRoutine runs the first step at once, so the operation is set by now. The test keeps its
    // own shared pointer because the loader is destroyed by the switch, before the final checks.
    const std::shared_ptr<SceneLoadOperation> operation = loader->operation;
    EXPECT_EQ(operation->GetProgress(), 0.0f);

    engine.RunFrame(0.02f);  // the staged scene is built at the end of this frame
    EXPECT_EQ(operation->GetProgress(), 0.9f);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_TRUE(GameObject::FindWithTag("Player").IsNone());  // staged objects are dormant
    EXPECT_EQ(scenes().GetActiveScene().GetName(), "Menu");

    engine.RunFrame(0.02f);  // the routine sees 0.9 and allows activation
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_EQ(scenes().GetActiveScene().GetName(), "game");
    EXPECT_FALSE(loader.IsLive());  // the menu and its routine ended with the old scene
    // Steps: at the start, in the frame that stages the scene, in the frame that sees 0.9.
    EXPECT_EQ(slider, (std::vector<float>{0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(GameObject::FindWithTag("Player")->GetComponent<Marker>()->value_at_awake, 30);
}

// Activation is left at its default here, so staging and switching both fall within one frame
// instead of pausing at 0.9.
TEST_F(SceneManagerTest, BackgroundLoadWithActivationAllowedSwitchesInOneFrame) {
    const std::shared_ptr<SceneLoadOperation> operation = scenes().LoadSceneAsync("game");
    engine.RunFrame(0.02f);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(scenes().GetActiveScene().GetName(), "game");
}

TEST_F(SceneManagerTest, AFailingBuilderLeavesTheActiveSceneInPlace) {
    // An object is created before the throw so that the test can see whether a partly built scene
    // is cleaned up.
    scenes().RegisterScene("broken", [](platform::Scene&) {
        GameObject::Create("half-built");
        throw std::runtime_error("missing template");
    });
    scenes().LoadSceneNow("Menu");
    scenes().LoadScene("broken");
    // The builder's exception comes out of RunFrame, not out of the earlier LoadScene call.
    EXPECT_THROW(engine.RunFrame(0.02f), std::runtime_error);
    const std::shared_ptr<SceneLoadOperation> operation = scenes().LoadSceneAsync("broken");
    EXPECT_THROW(engine.RunFrame(0.02f), std::runtime_error);
    // A background load reports the failure twice, by the exception and by the text kept in the
    // operation, which stays not done.
    EXPECT_EQ(operation->GetFailure(), "missing template");
    EXPECT_FALSE(operation->IsDone());
    engine.RunFrame(0.02f);  // the failed load is not retried
    EXPECT_EQ(scenes().GetActiveScene().GetName(), "Menu");
    EXPECT_TRUE(GameObject::FindWithTag("Menu").IsLive());
    // The one remaining object is the menu; the objects created by the two failed builds are gone.
    EXPECT_EQ(engine.GetObjectCount(), 1u);
}

}  // namespace
