// vPLODRuleSet: the rule-based level-of-detail system.
//
// Update, once per frame before the node's own update, walks the rules in the
// order they were added and runs Validate(node) on each; every rule that
// validates is executed at once (Execute(node)). The mode switch decides how far
// the walk goes:
//   validate_all_rules == true   every rule is validated, and each one that
//                                validates is executed;
//   validate_all_rules == false  the walk stops after the first rule that
//                                validates, so at most one rule is executed.
// The rules and the mode are read when Update starts: a rule that changes them,
// or that replaces the node's system (destroying this set), is heeded from the
// next frame on. A failure in Validate or Execute propagates out of Update.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/vp_lod_rule.h"
#include "framework/vp_lod_system.h"

namespace vexaPLY {

class vPLODRuleSet : public vPLODSystem {
public:
    vPLODRuleSet(vPConcrete* node, bool validate_all)
        : vPLODSystem(node), validate_all_rules(validate_all) {}

    /// Stores `lod_rule` under `alias`; false and no change when `alias` is present.
    /// Fails with MissingObjectError when `lod_rule` is null.
    bool AddRule(const std::string& alias, std::shared_ptr<vPLODRule> lod_rule);
    bool RemoveRule(const std::string& alias);
    std::shared_ptr<vPLODRule> SelectRule(const std::string& alias) const;

    void ValidateAllRules(bool validate_all) { validate_all_rules = validate_all; }
    bool GetValidateAllRules() const { return validate_all_rules; }

    void Update() override;

private:
    // Few rules per node: a list keeps the adding order and is quick to search.
    std::vector<std::pair<std::string, std::shared_ptr<vPLODRule>>> lod_rules;
    bool validate_all_rules;
};

}  // namespace vexaPLY
