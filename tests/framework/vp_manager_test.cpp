/*
 * Tests the one manager that the framework shares: its defaults and end of life, the identities it
 * hands out, its tool registry, and the walk over the node tree in each frame. Tests reach it
 * through Instance(), which makes a new manager once the old one has been destroyed. The node
 * tests start from one small tree, change it before or during an update, and read the order of the
 * walk from the journal.
 */
#include "framework/vp_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "framework/vp_tool.h"
#include "test_nodes.h"

namespace {

using framework_test::FrameworkTest;
using Strings = std::vector<std::string>;
using vexaPLY::vPManager;

// Does nothing in its hooks, so the tests that use it see only the behaviour of the registry and
// of the identities.
class Wrench : public vexaPLY::vPTool {
public:
    using vPTool::vPTool;
    void Setup() override {}
    void Terminate() override {}
};

TEST_F(FrameworkTest, NewManagerHasItsDefaults) {
    auto manager = vPManager::Instance();
    EXPECT_EQ(manager->GetMaxThreads(), 2u);
    EXPECT_EQ(manager->GetDeltaTime(), 0.0f);
    EXPECT_EQ(manager->GetRootNode(), nullptr);
    EXPECT_EQ(manager->SelectTool("any"), nullptr);
    EXPECT_EQ(manager->GetCurrentThreads(), 0u);
}

// Threads that make objects and draw identities at once, so that they meet on
// the identity lock: every identity is a distinct version-4 UUID.
TEST_F(FrameworkTest, IdentitiesDrawnByManyThreadsAtOnceAreAllDistinct) {
    constexpr int kThreads = 4;
    constexpr int kEach = 4000;
    auto manager = vPManager::Instance();
    // Sized before the threads start, so each thread appends only to its own slot and the outer
    // vector does not move under them.
    std::vector<std::vector<vexaPLY::UUID>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is copied because the loop changes it; the rest is captured by
        // reference, which holds because the threads are joined before those locals end.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // Half of the identities come from making an object and half from asking the
                // manager directly, so that both paths compete with each other.
                if (i % 2 == 0) {
                    drawn[t].push_back(vexaPLY::Create<Wrench>()->GetID());
                } else {
                    vexaPLY::UUID id;
                    manager->NewID(id);
                    drawn[t].push_back(id);
                }
            }
        });
    }
    // The lists may be read without a lock only after every thread has ended.
    for (auto& thread : threads) {
        thread.join();
    }
    std::set<std::string> seen;
    for (const auto& ids : drawn) {
        for (const auto& id : ids) {
            const std::string text = id.ToString();
            // Character 14 follows the second hyphen, at 13, and is the version digit of the text
            // form.
            EXPECT_EQ(text[14], '4') << text;
            seen.insert(text);
        }
    }
    // Four threads with 4000 draws each must leave 16000 entries; a single repeated identity would
    // make the set smaller.
    EXPECT_EQ(seen.size(), std::size_t{kThreads} * kEach);
}

TEST_F(FrameworkTest, DestroyEndsTheSingleManager) {
    auto manager = vPManager::Instance();
    manager->SetMaxThreads(7);
    EXPECT_TRUE(manager->Destroy());
    // The same manager can be ended only once, so a second call on it reports false.
    EXPECT_FALSE(manager->Destroy());
    auto fresh = vPManager::Instance();
    EXPECT_NE(fresh, manager);
    EXPECT_EQ(fresh->GetMaxThreads(), 2u);
    // Each Instance() call after a Destroy makes another manager, so both of these succeed, unlike
    // the repeated call on one manager above.
    EXPECT_TRUE(vPManager::Instance()->Destroy());
    EXPECT_TRUE(vPManager::Instance()->Destroy());
}

TEST_F(FrameworkTest, ToolRegistryFollowsTheRegistryConvention) {
    auto manager = vPManager::Instance();
    auto wrench = vexaPLY::Create<Wrench>();
    EXPECT_TRUE(manager->AddTool("wrench", wrench));
    // The second tool is refused and not swapped in: the lookup that follows still finds the
    // first. Names also differ by case.
    EXPECT_FALSE(manager->AddTool("wrench", vexaPLY::Create<Wrench>()));
    EXPECT_EQ(manager->SelectTool("wrench"), wrench);
    EXPECT_EQ(manager->SelectTool("Wrench"), nullptr);
    EXPECT_TRUE(manager->RemoveTool("wrench"));
    EXPECT_FALSE(manager->RemoveTool("wrench"));
    // One tool may be registered under several names; clearing the registry drops them all.
    manager->AddTool("a", wrench);
    manager->AddTool("b", wrench);
    manager->RemoveAllTools();
    EXPECT_EQ(manager->SelectTool("a"), nullptr);
}

/// A tool whose end-of-life step uses the tool registry itself.
class RegistryUsingTool : public vexaPLY::vPTool {
public:
    using vPTool::vPTool;
    void Setup() override {}
    void Terminate() override {
        // Without a counter the tool ends silently, so it can also be used where nobody counts.
        if (ends != nullptr) {
            // Goes back into the registry while the tool is being released. If the registry still
            // held its lock at that point, this call would wait for a lock that its own thread
            // holds.
            vPManager::Instance()->SelectTool("wrench");
            ++*ends;
        }
    }
    int* ends = nullptr;
};

TEST_F(FrameworkTest, AToolsLastReleaseByTheRegistryRunsOutsideItsLock) {
    // Each entry is a different way for the registry to give up a tool, and each must let go of it
    // with the lock free.
    const struct {
        const char* name;
        void (*release)(vPManager&);
    } cases[] = {
        {"RemoveTool", [](vPManager& manager) { EXPECT_TRUE(manager.RemoveTool("user")); }},
        {"RemoveAllTools", [](vPManager& manager) { manager.RemoveAllTools(); }},
        {"Destroy", [](vPManager& manager) { EXPECT_TRUE(manager.Destroy()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int ends = 0;
        auto manager = vPManager::Instance();
        auto tool = vexaPLY::Create<RegistryUsingTool>();
        tool->ends = &ends;
        ASSERT_TRUE(manager->AddTool("user", tool));
        // Leaves the registry with the last reference, so that the release below is what ends the
        // tool. Otherwise Terminate would run only at the end of the loop body, after the checks.
        tool.reset();
        c.release(*manager);
        // A count of one shows both that the tool ended during the release and that it ended only
        // once.
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(vPManager::Instance()->SelectTool("user"), nullptr);
    }
}

TEST_F(FrameworkTest, UpdateWithoutRootStoresTheStep) {
    vPManager::Instance()->Update(0.25f);
    EXPECT_EQ(vPManager::Instance()->GetDeltaTime(), 0.25f);
}

// Builds the tree that the node tests share: root holds A and B, and A holds A1 and A2. A frame
// over it runs A1, A2, A, B, root.
class NodePhaseTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        root = Node("root");
        a = Node("A");
        a1 = Node("A1");
        a2 = Node("A2");
        b = Node("B");
        a->SetParentNode(root);
        a1->SetParentNode(a);
        a2->SetParentNode(a);
        b->SetParentNode(root);
        vPManager::Instance()->SetRootNode(root);
        // Linking the nodes wrote hook entries; the tests expect a journal that starts with the
        // frame.
        journal.clear();
    }
    std::shared_ptr<framework_test::JournalNode> root, a, a1, a2, b;
};

TEST_F(NodePhaseTest, ChildrenBeforeParentsSiblingsInOrderRootLast) {
    vPManager::Instance()->Update(0.02f);
    EXPECT_EQ(journal, (Strings{"update A1", "update A2", "update A", "update B", "update root"}));
}

TEST_F(NodePhaseTest, NodesAddedDuringTheFrameAreUpdatedInIt) {
    auto c = Node("C");
    // A is updated before its sibling B, so B's children have not been visited yet and C still
    // gets its turn, just ahead of B.
    a->on_update = [&] { b->AddChildNode(c); };
    vPManager::Instance()->Update(0.02f);
    EXPECT_EQ(journal, (Strings{"update A1", "update A2", "update A", "parent set C -> B",
                                "child add B <- C", "update C", "update B", "update root"}));
    // The change was taken up in this same frame, so the flag must not stay raised for the next
    // one.
    EXPECT_FALSE(vPManager::Instance()->GetNodeHierarchyChanged());
}

TEST_F(NodePhaseTest, NodesRemovedDuringTheFrameAreNotUpdated) {
    // A1 is the first node to run, so B is taken out well before its turn and must be passed over.
    a1->on_update = [&] { root->RemoveChildNode(b); };
    vPManager::Instance()->Update(0.02f);
    EXPECT_EQ(journal, (Strings{"update A1", "parent set B -> none", "child remove root -/- B",
                                "update A2", "update A", "update root"}));
}

TEST_F(NodePhaseTest, ChangesBetweenFramesReachTheNextFrame) {
    vPManager::Instance()->Update(0.02f);
    journal.clear();
    auto c = Node("C");
    b->AddChildNode(c);
    std::weak_ptr<framework_test::JournalNode> gone = a2;
    a->RemoveChildNode(a2);
    // The fixture's own pointer has to go as well; after that only a reference kept by the
    // framework could hold the node.
    a2.reset();
    // The frame update keeps no removed node alive.
    EXPECT_TRUE(gone.expired());
    // Drops the hook entries of the addition and the removal, so that only the next frame is
    // compared.
    journal.clear();
    vPManager::Instance()->Update(0.02f);
    EXPECT_EQ(journal, (Strings{"update A1", "update A", "update C", "update B", "update root"}));
}

TEST_F(NodePhaseTest, EachFrameWalksTheChildListsAsTheyAreThen) {
    vPManager::Instance()->Update(0.02f);
    // Changed straight through the live lists, without the hierarchy operations.
    auto c = Node("C");
    // No hook runs and the flag is not raised this way, so a walk that relied on the flag to
    // notice changes would miss C and still visit A2.
    b->GetChildNodes().push_back(c);
    std::weak_ptr<framework_test::JournalNode> gone = a2;
    a->GetChildNodes().pop_back();
    a2.reset();
    EXPECT_TRUE(gone.expired()) << "the walk keeps no node alive between frames";
    journal.clear();
    vPManager::Instance()->Update(0.02f);
    EXPECT_EQ(journal, (Strings{"update A1", "update A", "update C", "update B", "update root"}));
}

TEST_F(NodePhaseTest, NodesReadThisFramesStep) {
    // A negative start value cannot be mistaken for the default step of 0 or for the 0.5 passed
    // below.
    float seen = -1.0f;
    a->on_update = [&] { seen = vPManager::Instance()->GetDeltaTime(); };
    vPManager::Instance()->Update(0.5f);
    EXPECT_EQ(seen, 0.5f);
}

TEST_F(NodePhaseTest, AFailingNodeStopsTheFrame) {
    a1->on_update = [] { throw std::runtime_error("node failed"); };
    EXPECT_THROW(vPManager::Instance()->Update(0.02f), std::runtime_error);
    // The entry for A1 is present because the node writes it before running its on_update. The
    // exception then leaves Update, and no later node runs.
    EXPECT_EQ(journal, (Strings{"update A1"}));
}

TEST_F(NodePhaseTest, MakingANodeRootDetachesIt) {
    // Lowers the flag that building the tree raised, so the last check sees only the effect of
    // changing the root.
    vPManager::Instance()->Update(0.0f);
    vPManager::Instance()->SetRootNode(a);
    EXPECT_EQ(a->GetParentNode(), nullptr);
    EXPECT_TRUE(root->FindChildNodeByID(a->GetID()) == nullptr);
    EXPECT_TRUE(vPManager::Instance()->GetNodeHierarchyChanged());
}

/// A level-of-detail system that notes its updates and its end in the journal.
class JournalLOD : public vexaPLY::vPLODSystem {
public:
    JournalLOD(vexaPLY::vPConcrete* node, std::string system_name, Strings& system_journal)
        : vPLODSystem(node), name(std::move(system_name)), journal(system_journal) {}
    // Marks the exact moment at which a replaced or removed system is destroyed.
    ~JournalLOD() override { journal.push_back("gone " + name); }
    void Update() override { journal.push_back("lod " + name); }

private:
    std::string name;
    // Only a reference: the journal must outlive the system, because even the destructor writes to
    // it.
    Strings& journal;
};

TEST_F(NodePhaseTest, TheWalkRunsTheLevelOfDetailSystemEachNodeHasWhenItsTurnComes) {
    auto system = [&](const std::shared_ptr<framework_test::JournalNode>& node, const char* name) {
        return std::make_unique<JournalLOD>(node.get(), name, journal);
    };
    a2->SetLODSystem(system(a2, "old"));
    vPManager::Instance()->Update(0.02f);
    EXPECT_EQ(journal, (Strings{"update A1", "lod old", "update A2", "update A", "update B",
                                "update root"}));

    // Replaced and removed by a node updated earlier in the same frame.
    a1->on_update = [&] {
        // A2's turn is still to come, so the old system is destroyed unused in this frame and the
        // new one runs in its place.
        a2->SetLODSystem(system(a2, "new"));
        b->SetLODSystem(system(b, "b"));
    };
    // A runs after A1 and before B, so the system that A1 gave to B is removed before it could
    // run: the journal shows "gone b" but no "lod b".
    a->on_update = [&] { b->SetLODSystem(nullptr); };
    journal.clear();
    vPManager::Instance()->Update(0.02f);
    EXPECT_EQ(journal, (Strings{"update A1", "gone old", "lod new", "update A2", "update A",
                                "gone b", "update B", "update root"}));

    // Replaced between frames.
    a1->on_update = nullptr;
    a->on_update = nullptr;
    // A2 keeps the system it got in the previous frame, so "lod new" appears again beside the one
    // added here.
    root->SetLODSystem(system(root, "root"));
    journal.clear();
    vPManager::Instance()->Update(0.02f);
    EXPECT_EQ(journal, (Strings{"update A1", "lod new", "update A2", "update A", "update B",
                                "lod root", "update root"}));
}

/// A node kind that inherits its Update, and one that hides it.
class InheritingNode : public framework_test::JournalNode {
public:
    using JournalNode::JournalNode;
};
class HiddenUpdateNode : public framework_test::JournalNode {
public:
    using JournalNode::JournalNode;
    int updates = 0;

private:
    // Private here, but still reached through the virtual function of the base. It writes nothing
    // to the journal, which is why the updates are counted.
    void Update() override { ++updates; }
};

TEST_F(FrameworkTest, EveryNodeKindIsUpdatedThroughItsOwnUpdate) {
    auto inheriting = vexaPLY::Create<InheritingNode>(std::string("inheriting"), &journal);
    auto hidden = vexaPLY::Create<HiddenUpdateNode>(std::string("hidden"), nullptr);
    inheriting->AddChildNode(hidden);
    vPManager::Instance()->SetRootNode(inheriting);
    journal.clear();
    vPManager::Instance()->Update(0.02f);
    vPManager::Instance()->Update(0.02f);
    EXPECT_EQ(hidden->updates, 2);
    // Two frames give two entries from the parent alone; the hidden child shows its two updates
    // only in its counter.
    EXPECT_EQ(journal, (Strings{"update inheriting", "update inheriting"}));
}

TEST_F(FrameworkTest, DeepChainsAreWalkedWithoutRecursion) {
    auto root = Node("root");
    std::shared_ptr<vexaPLY::vPConcrete> tip = root;
    // Every node gets a single child, so the tree is 200000 levels deep and a walk with one nested
    // call per level could exhaust the stack.
    for (int i = 0; i < 200000; ++i) {
        auto next = vexaPLY::Create<framework_test::JournalNode>(std::string("n"), nullptr);
        tip->AddChildNode(next);
        tip = next;
    }
    vPManager::Instance()->SetRootNode(root);
    EXPECT_NO_THROW(vPManager::Instance()->Update(0.0f));
    // Release the chain from the tip up, so destruction does not recurse either.
    std::vector<std::shared_ptr<vexaPLY::vPConcrete>> chain;
    // Climbing the back references collects a strong reference to every node, beginning with the
    // tip.
    for (auto node = tip; node; node = node->GetParentNode()) {
        chain.push_back(node);
    }
    vPManager::Instance()->SetRootNode(nullptr);
    root.reset();
    tip.reset();
    // While the vector holds all nodes, clearing a list destroys none of them. When the vector
    // goes, each node has nothing below it left to release.
    for (auto& node : chain) {
        node->GetChildNodes().clear();
    }
}

}  // namespace
