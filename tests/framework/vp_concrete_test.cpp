/*
 * Checks how nodes are linked into a tree: adding, removing, reparenting, refusing cycles, and
 * searching children. The tests link nodes and then compare four views of the result: the child
 * lists, the back references to the parent, the hook calls written to the journal, and the
 * manager's hierarchy flag. Linking nodes while preparing a test also writes to the journal and
 * raises the flag, so a test that looks at them clears them just before the step it is about.
 */
#include "framework/vp_concrete.h"

#include <gtest/gtest.h>

#include "framework/vp_manager.h"
#include "test_nodes.h"

namespace {

using framework_test::FrameworkTest;
using Strings = std::vector<std::string>;

class HierarchyTest : public FrameworkTest {
protected:
    bool FlagRaised() { return vexaPLY::vPManager::Instance()->GetNodeHierarchyChanged(); }
    // The frame update clears the flag in its node phase, which needs a root.
    void LowerFlag() {
        // The current root is remembered and put back, so a test may call this at any point
        // without losing its own root.
        auto manager = vexaPLY::vPManager::Instance();
        auto previous = manager->GetRootNode();
        // The temporary root is given no journal, so the update below leaves no entry in the one
        // the test compares.
        manager->SetRootNode(
            vexaPLY::Create<framework_test::JournalNode>(std::string("r"), nullptr));
        manager->Update(0.0f);
        manager->SetRootNode(previous);
    }
};

TEST_F(HierarchyTest, SelfAsParentOrChildIsRefusedWithoutNotice) {
    auto a = Node("A");
    LowerFlag();
    // Both directions of the self link answer false instead of throwing, and must leave the list,
    // the parent, the flag and the journal as they were.
    EXPECT_FALSE(a->AddChildNode(a));
    EXPECT_FALSE(a->SetParentNode(a));
    EXPECT_TRUE(a->GetChildNodes().empty());
    EXPECT_EQ(a->GetParentNode(), nullptr);
    EXPECT_FALSE(FlagRaised());
    EXPECT_TRUE(journal.empty());
}

TEST_F(HierarchyTest, ReparentingRemovesThenAddsWithHooksInOrder) {
    auto a = Node("A");
    auto b = Node("B");
    auto c = Node("C");
    ASSERT_TRUE(b->SetParentNode(a));
    // The first link already wrote its hooks and raised the flag; without these two resets the
    // checks below would also see that step.
    journal.clear();
    LowerFlag();

    ASSERT_TRUE(b->SetParentNode(c));
    EXPECT_TRUE(a->GetChildNodes().empty());
    EXPECT_EQ(c->GetChildNodes(), vexaPLY::vPConcrete::NodeList{b});
    EXPECT_EQ(b->GetParentNode(), c);
    EXPECT_TRUE(FlagRaised());
    // The old link is fully undone before the new one is made, and in each half the child's hook
    // runs before the parent's.
    EXPECT_EQ(journal, (Strings{"parent set B -> none", "child remove A -/- B", "parent set B -> C",
                                "child add C <- B"}));
}

TEST_F(HierarchyTest, SettingTheSameParentTwiceMovesTheNodeToTheEnd) {
    auto a = Node("A");
    auto b = Node("B");
    auto c = Node("C");
    ASSERT_TRUE(b->SetParentNode(a));
    ASSERT_TRUE(c->SetParentNode(a));
    // Naming the current parent again is not skipped but runs as a removal and an addition: the
    // list goes from B, C to C and then to C, B.
    ASSERT_TRUE(b->SetParentNode(a));
    EXPECT_EQ(a->GetChildNodes(), (vexaPLY::vPConcrete::NodeList{c, b}));
}

TEST_F(HierarchyTest, RemovingAnUnlistedChildChangesNothing) {
    auto a = Node("A");
    auto b = Node("B");
    auto c = Node("C");
    ASSERT_TRUE(b->SetParentNode(c));
    LowerFlag();
    journal.clear();
    // B is a child of C, not of A, so the call must answer false and leave B's real link to C
    // uncut.
    EXPECT_FALSE(a->RemoveChildNode(b));
    EXPECT_FALSE(FlagRaised());
    EXPECT_EQ(b->GetParentNode(), c);
    EXPECT_TRUE(journal.empty());
    // A null child is an error of the caller and throws, while a child that is merely not listed
    // gives false.
    EXPECT_THROW(a->RemoveChildNode(nullptr), vexaPLY::MissingObjectError);
    EXPECT_THROW(a->AddChildNode(nullptr), vexaPLY::MissingObjectError);
}

TEST_F(HierarchyTest, DetachingARootIsQuiet) {
    auto a = Node("A");
    LowerFlag();
    // Success is reported although there was no parent to leave, so true does not mean that
    // something changed.
    EXPECT_TRUE(a->SetParentNode(nullptr));
    EXPECT_FALSE(FlagRaised());
    EXPECT_TRUE(journal.empty());
}

TEST_F(HierarchyTest, ADescendantIsRefusedAsParentOrAncestorAsChild) {
    auto a = Node("A");
    auto b = Node("B");
    auto c = Node("C");
    ASSERT_TRUE(b->SetParentNode(a));
    ASSERT_TRUE(c->SetParentNode(b));
    journal.clear();

    // The chain is A over B over C; putting A under C would close a loop, whether asked for from
    // the child's side or from the parent's.
    EXPECT_FALSE(a->SetParentNode(c));
    EXPECT_FALSE(c->AddChildNode(a));
    EXPECT_EQ(a->GetParentNode(), nullptr);
    EXPECT_TRUE(c->GetChildNodes().empty());
    EXPECT_TRUE(journal.empty());

    // A node listed under two parents (AddChildNode does not detach) still cannot
    // close a cycle through either listing.
    auto d = Node("D");
    // C is now listed by both B and D. A still reaches it through B, so whichever parent C refers
    // back to, A and B both have to count as its ancestors.
    ASSERT_TRUE(d->AddChildNode(c));
    EXPECT_FALSE(c->AddChildNode(a));
    EXPECT_FALSE(c->AddChildNode(b));
}

TEST_F(HierarchyTest, FindOperationsSearchDirectChildrenInOrder) {
    auto root = Node("root");
    auto first = Node("first");
    auto second = Node("second");
    auto untagged = Node("untagged");
    auto grandchild = Node("grandchild");
    first->tag = "road";
    second->tag = "road";
    grandchild->tag = "deep";
    // The order of linking fixes the order of the child list, which decides the first match and
    // the order of the matches below.
    for (const auto& child : {first, second, untagged}) {
        ASSERT_TRUE(child->SetParentNode(root));
    }
    ASSERT_TRUE(grandchild->SetParentNode(first));

    EXPECT_EQ(root->FindChildNodeByTag("road"), first);
    EXPECT_EQ(root->FindChildNodesByTag("road"), (vexaPLY::vPConcrete::NodeList{first, second}));
    // Asking for no tag is a search of its own: it matches the child whose tag was not set, not
    // just any child.
    EXPECT_EQ(root->FindChildNodeByTag(std::nullopt), untagged);
    // The tag exists on the grandchild, but the search stops one level down. The next check shows
    // that upper and lower case differ.
    EXPECT_EQ(root->FindChildNodeByTag("deep"), nullptr);
    EXPECT_TRUE(root->FindChildNodesByTag("Road").empty());
    EXPECT_EQ(root->FindChildNodeByID(second->GetID()), second);
    EXPECT_EQ(root->FindChildNodeByID(grandchild->GetID()), nullptr);
}

/// A node that builds part of the tree from its Setup: two children, one of
/// them removed again, and itself put under `adopter` when one is given.
class BuilderNode : public framework_test::JournalNode {
public:
    using JournalNode::JournalNode;
    void Setup() override {
        kept = vexaPLY::Create<JournalNode>(std::string("kept"), nullptr);
        auto dropped = vexaPLY::Create<JournalNode>(std::string("dropped"), nullptr);
        // The chain of && stops at the first refusal, so true means that all three calls
        // succeeded.
        built = AddChildNode(kept) && AddChildNode(dropped) && RemoveChildNode(dropped);
        adopted = adopter == nullptr || SetParentNode(adopter);
        named_during_setup = !name.empty();
    }
    // Static because Setup runs inside Create, before the caller holds a pointer through which a
    // member could be set.
    static inline std::shared_ptr<vexaPLY::vPConcrete> adopter;
    std::shared_ptr<JournalNode> kept;
    bool built = false;
    bool adopted = false;
    // Starts as true, so that false can only come from a Setup that ran and found the name still
    // empty.
    bool named_during_setup = true;
};

TEST_F(HierarchyTest, SetupMayChangeTheTree) {
    auto parent = Node("parent");
    BuilderNode::adopter = parent;
    auto builder = vexaPLY::Create<BuilderNode>(std::string("builder"), &journal);
    // Cleared at once, so that no later builder is adopted and the static pointer does not keep
    // the parent alive.
    BuilderNode::adopter = nullptr;
    EXPECT_TRUE(builder->built);
    EXPECT_TRUE(builder->adopted);
    EXPECT_FALSE(builder->named_during_setup) << "the name is stored after Setup";
    EXPECT_EQ(builder->name, "builder");
    EXPECT_EQ(builder->GetChildNodes(), vexaPLY::vPConcrete::NodeList{builder->kept});
    EXPECT_EQ(builder->kept->GetParentNode(), builder);
    EXPECT_EQ(builder->GetParentNode(), parent);
    EXPECT_EQ(parent->GetChildNodes(), vexaPLY::vPConcrete::NodeList{builder});
    EXPECT_TRUE(FlagRaised());
}

TEST_F(HierarchyTest, ChildListIsLiveAndParentLinkDoesNotOwn) {
    auto root = Node("root");
    // Taken while the list is still empty: a size of one after linking shows that it is the list
    // itself and not a copy. It refers into root, so it must not be read once root is gone.
    auto& children = root->GetChildNodes();
    auto child = Node("child");
    ASSERT_TRUE(child->SetParentNode(root));
    EXPECT_EQ(children.size(), 1u);
    root.reset();
    // The parent held the child; the child's back reference did not hold the parent.
    EXPECT_EQ(child->GetParentNode(), nullptr);
}

}  // namespace
