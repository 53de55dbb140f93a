// The engine linker: the manager's frame update, Tab, and the node-structure view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/engine_linker/vp_engine_linker.h"
#include "framework/vp_concrete.h"
#include "framework/vp_manager.h"
#include "framework/vp_object.h"
#include "platform/base/log.h"
#include "platform/input/scripted_input.h"
#include "tests/game/game_test_support.h"

namespace game_test_nodes {

// The smallest concrete node: the tests need only its ID, its place in the tree and its type name,
// so the overrides do nothing. It sits in a named namespace because that name is part of the
// expected text "game_test_nodes.ViewNode".
class ViewNode : public vexaPLY::vPConcrete {
public:
    using vPConcrete::vPConcrete;
    void Setup() override {}
    void Terminate() override {}
    void Update() override {}
};

}  // namespace game_test_nodes

namespace {

using game_test_nodes::ViewNode;
using platform::GameObject;
using platform::Handle;

// The manager's delta time serves as the probe: each frame length differs from the value already
// stored, so a changed or unchanged reading tells whether the linker passed that frame on.
TEST(EngineLinkerTest, DrivesTheManagerEveryFrameWhileEnabledAndTabTogglesTheView) {
    game_test::EngineWithPhysics world;
    platform::ScriptedInput input;
    world.engine.AddFrameHooks(&input);
    Handle<vexaPLY::vPEngineLinker> linker =
        GameObject::Create("Linker")->AddComponent<vexaPLY::vPEngineLinker>();
    world.engine.RunFrame(0.25f);
    EXPECT_FLOAT_EQ(vexaPLY::vPManager::Instance()->GetDeltaTime(), 0.25f);
    linker->Disable();
    world.engine.RunFrame(0.125f);
    // The frame just run took 0.125, so a reading still at 0.25 shows the disabled linker did not
    // update the manager.
    EXPECT_FLOAT_EQ(vexaPLY::vPManager::Instance()->GetDeltaTime(), 0.25f);
    linker->Enable();
    world.engine.RunFrame(0.125f);
    EXPECT_FLOAT_EQ(vexaPLY::vPManager::Instance()->GetDeltaTime(), 0.125f);

    EXPECT_TRUE(linker->IsNodeStructureShown());
    // Taps are booked by frame number. With a count of 3, they fall on frames 4 and 6: the single
    // RunFrame below plays frame 4 and hides the view, then RunFrames(2) plays 5, which has no
    // tap, and 6, which shows it again.
    const std::uint64_t next = world.engine.GetTime().GetFrameCount() + 1;
    input.TapAt(next, platform::Key::TAB);
    input.TapAt(next + 2, platform::Key::TAB);
    world.engine.RunFrame(0.02f);
    EXPECT_FALSE(linker->IsNodeStructureShown());
    world.engine.RunFrames(2, 0.02f);
    EXPECT_TRUE(linker->IsNodeStructureShown());
    // The engine holds a pointer to input, which is destroyed before world because it was declared
    // later, so the hook has to come out while input still exists.
    world.engine.RemoveFrameHooks(&input);
}

TEST(EngineLinkerTest, TheViewShowsTheTreeInPreOrderAndLogsTheClickedNodesParent) {
    game_test::EngineWithPhysics world;
    auto root = vexaPLY::Create<ViewNode>();
    auto child = vexaPLY::Create<ViewNode>();
    auto grandchild = vexaPLY::Create<ViewNode>();
    auto second = vexaPLY::Create<ViewNode>();
    // Grandchild lies one level deeper than second, so pre-order (root, child, grandchild, second)
    // can be told apart from a level-by-level walk, which would put second before grandchild.
    root->AddChildNode(child);
    child->AddChildNode(grandchild);
    root->AddChildNode(second);
    vexaPLY::vPManager::Instance()->SetRootNode(root);

    Handle<vexaPLY::vPEngineLinker> linker =
        GameObject::Create("Linker")->AddComponent<vexaPLY::vPEngineLinker>();
    std::vector<std::string> labels;
    std::vector<std::string> clicks;
    // This callback takes the place of the drawn button: it records each label and reports a click
    // when the label is listed in clicks. Both vectors are captured by reference, so the test can
    // change them later without setting the callback again.
    linker->SetNodeButton([&](std::string_view label) {
        labels.emplace_back(label);
        return std::find(clicks.begin(), clicks.end(), std::string(label)) != clicks.end();
    });
    const std::string type = vexaPLY::QualifiedTypeName(*root);
    EXPECT_EQ(type, "game_test_nodes.ViewNode");
    const std::string root_label = "Type: " + type + " / ID: " + root->GetID().ToString();
    // The indent is four spaces per level, so depth 2 gives eight and the root none.
    const std::string grand_label =
        "        Type: " + type + " / ID: " + grandchild->GetID().ToString();
    EXPECT_EQ(vexaPLY::vPEngineLinker::NodeLabel(*root, 0), root_label);
    EXPECT_EQ(vexaPLY::vPEngineLinker::NodeLabel(*grandchild, 2), grand_label);

    platform::CapturedLog log;
    // The two clicks cover both outcomes: the root has no parent and logs null, while the
    // grandchild logs the ID of child.
    clicks = {root_label, grand_label};
    world.engine.RunFrame(0.02f);
    EXPECT_EQ(labels, (std::vector<std::string>{
                          root_label, vexaPLY::vPEngineLinker::NodeLabel(*child, 1), grand_label,
                          vexaPLY::vPEngineLinker::NodeLabel(*second, 1)}));
    EXPECT_EQ(log.Count(platform::LogLevel::INFO, "<color=blue>Parent ID: null</color>"), 1u);
    EXPECT_EQ(log.Count(platform::LogLevel::INFO,
                        "<color=blue>Parent ID: " + child->GetID().ToString() + "</color>"),
              1u);

    // Hidden: nothing drawn.
    labels.clear();
    // No scripted input is hooked up in this test, so the key goes straight into the engine's
    // input. The labels were cleared first because the earlier frame left four in the list.
    world.engine.GetInput().PushKeyDown(platform::Key::TAB);
    world.engine.RunFrame(0.02f);
    EXPECT_TRUE(labels.empty());
    vexaPLY::vPManager::Instance()->SetRootNode(nullptr);
}

TEST(EngineLinkerTest, DestroyingTheLinkerEndsTheManager) {
    game_test::EngineWithPhysics world;
    Handle<GameObject> holder = GameObject::Create("Linker");
    holder->AddComponent<vexaPLY::vPEngineLinker>();
    auto root = vexaPLY::Create<ViewNode>();
    vexaPLY::vPManager::Instance()->SetRootNode(root);
    world.engine.RunFrame(0.02f);
    // A frame runs before this so that the linker has worked with the manager, and another after
    // it so that the destruction is carried out before the manager is asked for again.
    platform::Destroy(holder);
    world.engine.RunFrame(0.02f);
    // The manager was ended: the next one starts without the root.
    EXPECT_EQ(vexaPLY::vPManager::Instance()->GetRootNode(), nullptr);
}

}  // namespace
