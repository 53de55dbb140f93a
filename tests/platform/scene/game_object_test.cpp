/*
 * Follows game objects and their components through creation, lookup, cloning and destruction,
 * mostly by way of handles. Destroy only marks its target; the engine carries it out at the end of
 * a frame or when DestroyPending is called, so the tests check the state before and after that
 * point. Settings shows what a clone copies and what it redirects, and Logger writes each
 * OnDestroy to a journal shared with the fixture. Creating an object needs a living engine, which
 * the fixture supplies and the last test leaves out.
 */
#include "platform/scene/game_object.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/mesh_collider.h"
#include "platform/scene/mesh_filter.h"
#include "tests/support/assertions.h"

namespace {

using platform::CloneableComponent;
using platform::Engine;
using platform::GameObject;
using platform::Handle;
using platform::Vector3;

// Set by the fixture for the length of a test. Logger checks for null because an engine shutting
// down after TearDown can still destroy components.
std::vector<std::string>* journal = nullptr;

struct Settings : CloneableComponent<Settings> {
    unsigned long long seed = 666;
    Vector3 size{10, 3, 5};
    std::string label = "piece";
    Handle<GameObject> marker;   // points into the template's own tree
    Handle<GameObject> outside;  // points elsewhere
    int awake_calls = 0;
    void Awake() override { ++awake_calls; }
    // The clone starts with the template's handle values. This swaps marker for the matching
    // object in the new tree; without it the clone would point at the template's own child. The
    // field outside is left alone on purpose, as its target is not part of the cloned tree.
    void RemapReferences(const platform::CloneMap& map) override { marker = map.Map(marker); }
};

struct Logger : CloneableComponent<Logger> {
    std::string name;
    void OnDestroy() override {
        if (journal != nullptr)
            journal->push_back("OnDestroy " + name);
    }
};

class GameObjectTest : public testing::Test {
protected:
    void SetUp() override { journal = &lines; }
    void TearDown() override { journal = nullptr; }
    // Declared before the engine and so destroyed after it.
    std::vector<std::string> lines;
    Engine engine;
};

TEST_F(GameObjectTest, ComponentsAreFoundByTypeIncludingDerivedTypes) {
    Handle<GameObject> object = GameObject::Create("piece");
    EXPECT_TRUE(object->GetComponent<platform::Collider>().IsNone());
    Handle<platform::MeshCollider> collider = object->AddComponent<platform::MeshCollider>();
    object->AddComponent<platform::MeshFilter>();
    // A lookup by base class finds the derived component.
    EXPECT_EQ(object->GetComponent<platform::Collider>(), collider);
    // The Transform is there from creation and comes first, so asking for the common base class
    // returns it.
    EXPECT_EQ(object->GetComponent<platform::Component>(), object->GetTransformHandle());
    // A component's lookup searches the object it sits on.
    EXPECT_EQ(collider->GetComponent<platform::MeshFilter>(),
              object->GetComponent<platform::MeshFilter>());
    // The Transform, the collider and the filter.
    EXPECT_EQ(object->GetComponents<platform::Component>().size(), 3u);
    EXPECT_EQ(&collider->GetGameObject(), &*object);
}

TEST_F(GameObjectTest, FindWithTagSkipsTemplatesAndHiddenObjects) {
    Handle<GameObject> prototype = GameObject::CreateTemplate("controller template");
    prototype->SetTag("PavixController");
    Handle<GameObject> hidden = GameObject::Create("hidden");
    hidden->SetTag("PavixController");
    hidden->SetActive(false);
    // Two objects carry the tag by now, one a template and one inactive, and neither may be found.
    EXPECT_TRUE(GameObject::FindWithTag("PavixController").IsNone());
    Handle<GameObject> controller = GameObject::Create("controller");
    controller->SetTag("PavixController");
    EXPECT_EQ(GameObject::FindWithTag("PavixController"), controller);
    // Tags match by exact case.
    EXPECT_TRUE(GameObject::FindWithTag("pavixcontroller").IsNone());
    EXPECT_EQ(GameObject::Find("controller"), controller);
}

TEST_F(GameObjectTest, InstantiateCopiesPlacementChildrenAndFieldValues) {
    Handle<GameObject> outside = GameObject::Create("outside");
    Handle<GameObject> prototype = GameObject::CreateTemplate("pfb_track_piece");
    prototype->GetTransform().SetLocalPosition({1, 2, 3});
    prototype->GetTransform().SetLocalEulerAngles({0, 45, 0});
    prototype->SetTag("Track");
    Handle<GameObject> child = GameObject::Create("marker");
    child->GetTransform().SetParent(prototype->GetTransformHandle(), false);
    // Set after the parenting, so the value is relative to the template.
    child->GetTransform().SetLocalPosition({0, 0, 2.5f});
    Handle<Settings> settings = prototype->AddComponent<Settings>();
    settings->seed = 42;
    settings->size = {8, 2, 6};
    settings->label = "edited";
    settings->marker = child;
    settings->outside = outside;
    EXPECT_EQ(settings->awake_calls, 0);  // templates get no hooks

    Handle<GameObject> clone = GameObject::Instantiate(prototype);
    ASSERT_TRUE(clone.IsLive());
    EXPECT_NE(clone, prototype);
    EXPECT_FALSE(clone->IsTemplate());
    EXPECT_EQ(clone->GetName(), "pfb_track_piece");
    EXPECT_EQ(clone->GetTag(), "Track");
    // The clone of a root is a root itself, so its local position (1, 2, 3) is also its world
    // position.
    EXPECT_EQ(clone->GetTransform().GetParentPointer(), nullptr);
    EXPECT_TRUE(clone->GetTransform().GetPosition() == Vector3(1, 2, 3));
    ASSERT_EQ(clone->GetTransform().GetChildCount(), 1u);
    GameObject& cloned_child = clone->GetTransform().GetChild(0).GetGameObject();
    EXPECT_EQ(cloned_child.GetName(), "marker");
    EXPECT_TRUE(cloned_child.GetTransform().GetLocalPosition() == Vector3(0, 0, 2.5f));

    Handle<Settings> copy = clone->GetComponent<Settings>();
    ASSERT_TRUE(copy.IsLive());
    // The values match, but the component is a separate one with its own handle.
    EXPECT_NE(copy, settings);
    EXPECT_EQ(copy->seed, 42u);
    EXPECT_TRUE(copy->size == Vector3(8, 2, 6));
    EXPECT_EQ(copy->label, "edited");
    // The marker now leads to the clone's own child, redirected by Settings::RemapReferences,
    // while outside keeps its old target.
    EXPECT_EQ(copy->marker, cloned_child.GetHandle());
    EXPECT_EQ(copy->outside, outside);
    EXPECT_EQ(copy->awake_calls, 1);  // a copied counter of 0, then its own Awake

    // The copy is independent of its template.
    copy->seed = 7;
    EXPECT_EQ(settings->seed, 42u);
    // An empty handle is refused with an exception and does not give an empty clone.
    EXPECT_THROW(GameObject::Instantiate(Handle<GameObject>()), platform::MissingObjectError);
}

TEST_F(GameObjectTest, DestructionIsDeferredToTheEndOfTheFrameAndRepeatable) {
    Handle<GameObject> parent = GameObject::Create("parent");
    Handle<GameObject> child = GameObject::Create("child");
    child->GetTransform().SetParent(parent->GetTransformHandle());
    parent->AddComponent<Logger>()->name = "parent";
    child->AddComponent<Logger>()->name = "child";
    // Kept as a handle to the base class, to show later that component handles die along with
    // their object.
    Handle<platform::Component> logger = child->GetComponent<Logger>();

    platform::Destroy(parent);
    // The request marks the whole tree at once, yet the handles stay usable and no OnDestroy has
    // run.
    EXPECT_TRUE(parent.IsLive());
    EXPECT_TRUE(parent->IsDestroyPending());
    EXPECT_TRUE(child->IsDestroyPending());
    platform::Destroy(parent);  // again: harmless
    EXPECT_TRUE(lines.empty());

    engine.RunFrame(0.02f);
    EXPECT_FALSE(parent.IsLive());
    EXPECT_FALSE(child.IsLive());
    EXPECT_FALSE(logger.IsLive());
    // The parent's hook runs before the child's, and each runs once although Destroy was called
    // twice.
    EXPECT_EQ(lines, (std::vector<std::string>{"OnDestroy parent", "OnDestroy child"}));
    platform::Destroy(parent);  // destroyed: ignored
    // Reading through a dead handle throws, so a stale handle cannot reach freed data unnoticed.
    EXPECT_THROW(parent->GetName(), platform::MissingObjectError);
    EXPECT_EQ(engine.GetObjectCount(), 0u);
}

TEST_F(GameObjectTest, ComponentsCanBeDestroyedAlone) {
    Handle<GameObject> object = GameObject::Create("object");
    Handle<Logger> logger = object->AddComponent<Logger>();
    logger->name = "alone";
    platform::Destroy(logger);
    EXPECT_TRUE(logger.IsLive());
    // Carries out the waiting requests without running a frame, so no other hooks are involved.
    engine.DestroyPending();
    EXPECT_FALSE(logger.IsLive());
    EXPECT_TRUE(object.IsLive());
    EXPECT_TRUE(object->GetComponent<Logger>().IsNone());
    EXPECT_EQ(lines, std::vector<std::string>{"OnDestroy alone"});
}

// A Transform lives and dies with its object. Builds with assertions stop at the request; builds
// without them ignore it, and both the object and the Transform must survive the next round of
// destruction.
TEST_F(GameObjectTest, DestroyingATransformAloneIsAProgrammingErrorAndIsDropped) {
    Handle<GameObject> object = GameObject::Create("object");
    if (platform::ASSERTIONS_ENABLED) {
        EXPECT_ASSERTION_FAILURE(platform::Destroy(object->GetTransformHandle()),
                                 "Transform of 'object' cannot be destroyed on its own");
        // The steps below apply to builds without assertions, where the call returns normally.
        return;
    }
    platform::Destroy(object->GetTransformHandle());
    engine.DestroyPending();
    EXPECT_TRUE(object->GetTransformHandle().IsLive());
    EXPECT_TRUE(object.IsLive());
}

TEST_F(GameObjectTest, HandlesOfAReusedSlotStayDead) {
    Handle<GameObject> first = GameObject::Create("first");
    platform::Destroy(first);
    engine.DestroyPending();
    Handle<GameObject> second = GameObject::Create("second");
    // The index alone cannot tell the two objects apart. A handle is live only if its generation
    // matches too, so the old one does not come to life with the new object.
    EXPECT_EQ(first.GetIndex(), second.GetIndex());  // the slot is reused...
    EXPECT_NE(first.GetGeneration(), second.GetGeneration());
    EXPECT_FALSE(first.IsLive());  // ...under a new generation
    EXPECT_TRUE(Handle<GameObject>().IsNone());
    EXPECT_FALSE(Handle<GameObject>().IsLive());
}

// Written without the fixture so that no engine exists. The message has to name the Engine, to
// tell the caller what is missing.
TEST(GameObjectWithoutEngine, CreatingFailsWithAClearError) {
    try {
        GameObject::Create("orphan");
        FAIL() << "expected a failure";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Engine"), std::string::npos);
    }
}

}  // namespace
