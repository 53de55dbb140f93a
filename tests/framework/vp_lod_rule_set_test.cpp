/*
 * Exercises level-of-detail rules, both as a registry of named rules and as part of the frame
 * update. A rule set is built for a node and handed to it, the node becomes the root, and the
 * manager's update then runs the rules ahead of the node's own update. The rules report through
 * one file-wide journal pointer, which the fixture sets before a test body can make or run them.
 */
#include "framework/vp_lod_rule_set.h"

#include <gtest/gtest.h>

#include "test_nodes.h"

namespace {

using framework_test::FrameworkTest;
using Strings = std::vector<std::string>;

// Null until LODTest::SetUp has run. The rules below use it unchecked, so they may run only in
// tests built on that fixture.
Strings* rule_journal = nullptr;

// The answer is fixed by the type, and Execute writes it too, so running a rule that had refused
// would show up as "execute no".
template <bool kValid>
class Rule : public vexaPLY::vPLODRule {
public:
    using vPLODRule::vPLODRule;
    void Setup() override { set_up = true; }
    bool Validate(vexaPLY::vPConcrete&) override {
        rule_journal->push_back(std::string("validate ") + (kValid ? "yes" : "no"));
        return kValid;
    }
    void Execute(vexaPLY::vPConcrete&) override {
        rule_journal->push_back(std::string("execute ") + (kValid ? "yes" : "no"));
    }
    bool set_up = false;
};

class LODTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        rule_journal = &journal;
    }
};

TEST_F(LODTest, RulesFollowTheRegistryConventionAndAreSetUpWhenMade) {
    auto node = Node("node");
    vexaPLY::vPLODRuleSet rules(node.get(), true);
    auto first = vexaPLY::Create<Rule<true>>();
    EXPECT_TRUE(first->set_up);
    EXPECT_TRUE(rules.AddRule("near", first));
    // A taken name is refused and the first rule stays, as the lookup on the next line confirms.
    EXPECT_FALSE(rules.AddRule("near", vexaPLY::Create<Rule<false>>()));
    EXPECT_EQ(rules.SelectRule("near"), first);
    EXPECT_TRUE(rules.RemoveRule("near"));
    EXPECT_FALSE(rules.RemoveRule("near"));
    EXPECT_EQ(rules.SelectRule("near"), nullptr);
    EXPECT_TRUE(rules.GetValidateAllRules());
    rules.ValidateAllRules(false);
    EXPECT_FALSE(rules.GetValidateAllRules());
}

TEST_F(LODTest, ModeSwitchChoosesBetweenEveryValidRuleAndTheFirst) {
    const struct {
        bool validate_all;
        Strings expected;
    } cases[] = {
        {true, {"validate no", "validate yes", "execute yes", "validate yes", "execute yes"}},
        {false, {"validate no", "validate yes", "execute yes"}},
    };
    for (const auto& c : cases) {
        auto node = Node("node");
        auto rules = std::make_unique<vexaPLY::vPLODRuleSet>(node.get(), c.validate_all);
        // Rule a refuses while b and c accept. With validate_all both b and c are executed;
        // without it the walk ends after b, and c is not even validated.
        rules->AddRule("a", vexaPLY::Create<Rule<false>>());
        rules->AddRule("b", vexaPLY::Create<Rule<true>>());
        rules->AddRule("c", vexaPLY::Create<Rule<true>>());
        // The node takes over ownership here, so the local pointer is empty from now on.
        node->SetLODSystem(std::move(rules));
        vexaPLY::vPManager::Instance()->SetRootNode(node);
        journal.clear();
        vexaPLY::vPManager::Instance()->Update(0.016f);
        Strings expected = c.expected;
        expected.push_back("update node");  // the rules run just before the node's own update
        EXPECT_EQ(journal, expected) << "validate_all_rules " << c.validate_all;
    }
}

/// Replaces the rule set of the node it runs on with one holding a single
/// journalling rule.
class ReplacingRule : public vexaPLY::vPLODRule {
public:
    using vPLODRule::vPLODRule;
    void Setup() override {}
    bool Validate(vexaPLY::vPConcrete&) override { return true; }
    // The walk of the set being replaced is still under way when this runs, so the exchange must
    // not disturb it.
    void Execute(vexaPLY::vPConcrete& node) override {
        rule_journal->push_back("replace");
        auto replacement = std::make_unique<vexaPLY::vPLODRuleSet>(&node, true);
        replacement->AddRule("after", vexaPLY::Create<Rule<true>>());
        // The cast is unchecked, so this rule may be used only on nodes that really are
        // JournalNodes, such as those the fixture makes.
        static_cast<framework_test::JournalNode&>(node).SetLODSystem(std::move(replacement));
    }
};

TEST_F(LODTest, ARuleMayReplaceItsNodesRuleSet) {
    auto node = Node("node");
    auto rules = std::make_unique<vexaPLY::vPLODRuleSet>(node.get(), false);
    rules->AddRule("replacer", vexaPLY::Create<ReplacingRule>());
    // By name "never" would sort before "replacer", yet it is added second. A walk in name order,
    // or one that went on after the first valid rule, would leave "validate no" in the journal.
    rules->AddRule("never", vexaPLY::Create<Rule<false>>());
    node->SetLODSystem(std::move(rules));
    vexaPLY::vPManager::Instance()->SetRootNode(node);
    journal.clear();
    vexaPLY::vPManager::Instance()->Update(0.016f);
    // The first valid rule ends the old set's walk; the new set runs next frame.
    EXPECT_EQ(journal, (Strings{"replace", "update node"}));
    // Without this the second frame's entries would follow those of the first.
    journal.clear();
    vexaPLY::vPManager::Instance()->Update(0.016f);
    EXPECT_EQ(journal, (Strings{"validate yes", "execute yes", "update node"}));
}

}  // namespace
