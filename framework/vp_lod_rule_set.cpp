#include "framework/vp_lod_rule_set.h"

#include <algorithm>

#include "framework/errors.h"
#include "framework/vp_concrete.h"

namespace vexaPLY {

bool vPLODRuleSet::AddRule(const std::string& alias, std::shared_ptr<vPLODRule> lod_rule) {
    // Stored rules are therefore never null: a null from SelectRule means the alias is free, and
    // Update can call each entry unchecked.
    if (!lod_rule) {
        throw MissingObjectError("vPLODRuleSet.AddRule: the rule for alias \"" + alias +
                                 "\" is absent");
    }
    if (SelectRule(alias)) {
        return false;
    }
    lod_rules.emplace_back(alias, std::move(lod_rule));
    return true;
}

bool vPLODRuleSet::RemoveRule(const std::string& alias) {
    auto found = std::find_if(lod_rules.begin(), lod_rules.end(),
                              [&](const auto& entry) { return entry.first == alias; });
    if (found == lod_rules.end()) {
        return false;
    }
    lod_rules.erase(found);
    return true;
}

std::shared_ptr<vPLODRule> vPLODRuleSet::SelectRule(const std::string& alias) const {
    for (const auto& [rule_alias, rule] : lod_rules) {
        if (rule_alias == alias) {
            return rule;
        }
    }
    return nullptr;
}

void vPLODRuleSet::Update() {
    if (concrete_artifact == nullptr) {
        throw MissingObjectError("vPLODRuleSet.Update: the rule set serves no node");
    }
    // A rule's Execute may change the rules or replace the node's system, which
    // destroys this rule set: the walk reads nothing of it after the first call,
    // only these copies (the rules are shared and stay alive through them).
    const auto rules = lod_rules;
    vPConcrete& node = *concrete_artifact;
    const bool validate_all = validate_all_rules;
    for (const auto& entry : rules) {
        if (entry.second->Validate(node)) {
            entry.second->Execute(node);
            if (!validate_all) {
                return;
            }
        }
    }
}

}  // namespace vexaPLY
