/*
 * Keeps the two sides of each tree link in step: a parent holds shares of its children in
 * child_nodes, and a child refers back through parent_node, which has to be locked before use.
 * AddChildNode and RemoveChildNode change the list, raise the manager's hierarchy change, update
 * the back link and then call the hooks of child and parent, in that order. SetParentNode is built
 * from these two. Abstract artifacts stay outside the tree, stored by alias.
 */
#include "framework/vp_concrete.h"

#include <algorithm>
#include <utility>

#include "framework/vp_manager.h"

namespace vexaPLY {
namespace {

void RequireNode(const std::shared_ptr<vPConcrete>& node, const char* operation) {
    if (!node) {
        throw MissingObjectError(std::string("vPConcrete.") + operation + ": the node is absent");
    }
}

}  // namespace

// The new system is in place before the manager is told; assigning null empties the slot and is
// reported too.
LODSystemSlot& LODSystemSlot::operator=(std::unique_ptr<vPLODSystem> replacement) {
    system = std::move(replacement);
    vPManager::LODSystemReplaced();
    return *this;
}

std::shared_ptr<vPConcrete> vPConcrete::Self() {
    auto self = SharedFromThis();
    if (!self) {
        throw MissingObjectError(
            "vPConcrete: the tree cannot change once the node's end of life has begun");
    }
    return std::static_pointer_cast<vPConcrete>(self);
}

// The explicit stack keeps a deep tree from using up the call stack. The node itself counts as
// part of its subtree.
bool vPConcrete::SubtreeContains(const vPConcrete* node) const {
    // A node without children, as a new track piece is, needs no walk.
    if (child_nodes.empty()) {
        return this == node;
    }
    std::vector<const vPConcrete*> pending{this};
    while (!pending.empty()) {
        const vPConcrete* current = pending.back();
        pending.pop_back();
        if (current == node) {
            return true;
        }
        for (const auto& child : current->child_nodes) {
            pending.push_back(child.get());
        }
    }
    return false;
}

bool vPConcrete::AddAbstractArtifact(std::string_view alias,
                                     std::shared_ptr<vPAbstract> abstract_artifact) {
    if (!abstract_artifact) {
        throw MissingObjectError("vPConcrete.AddAbstractArtifact: the artifact for alias \"" +
                                 std::string(alias) + "\" is absent");
    }
    return abstract_artifacts.Add(alias, std::move(abstract_artifact));
}

bool vPConcrete::RemoveAbstractArtifact(std::string_view alias) {
    return abstract_artifacts.Remove(alias);
}

std::shared_ptr<vPAbstract> vPConcrete::SelectAbstractArtifact(std::string_view alias) const {
    const auto* found = abstract_artifacts.Find(alias);
    return found ? *found : nullptr;
}

bool vPConcrete::AddChildNode(const std::shared_ptr<vPConcrete>& child_node) {
    RequireNode(child_node, "AddChildNode");
    // A child that is this node or one of its ancestors would close a cycle, and
    // the frame update's walk would never end.
    if (child_node->SubtreeContains(this)) {
        return false;
    }
    const std::shared_ptr<vPConcrete> child = child_node;
    // Self can throw, so it runs before the list changes; the share also keeps this node alive
    // while the hooks run.
    const std::shared_ptr<vPConcrete> self = Self();
    child_nodes.push_back(child);
    vPManager::RaiseNodeHierarchyChanged();
    // Both sides of the link are set before the hooks run, so neither hook sees a half-made link.
    child->parent_node = self;
    child->OnParentNodeSet(self);
    OnChildNodeAdd(child);
    return true;
}

bool vPConcrete::RemoveChildNode(const std::shared_ptr<vPConcrete>& child_node) {
    RequireNode(child_node, "RemoveChildNode");
    auto found = std::find(child_nodes.begin(), child_nodes.end(), child_node);
    if (found == child_nodes.end()) {
        return false;
    }
    // `child_node` may refer to the list entry itself; keep the child alive past the erase.
    const std::shared_ptr<vPConcrete> child = child_node;
    const std::shared_ptr<vPConcrete> self = Self();
    child_nodes.erase(found);
    vPManager::RaiseNodeHierarchyChanged();
    child->parent_node.reset();
    child->OnParentNodeSet(nullptr);
    OnChildNodeRemove(child);
    return true;
}

bool vPConcrete::SetParentNode(const std::shared_ptr<vPConcrete>& new_parent) {
    // Tested before the node leaves its old parent, since a refusal by AddChildNode would come too
    // late and leave it detached. With A above B above C, A cannot move under C, nor under itself.
    if (new_parent && SubtreeContains(new_parent.get())) {
        return false;
    }
    const std::shared_ptr<vPConcrete> parent = new_parent;
    const std::shared_ptr<vPConcrete> self = Self();
    // An absent or expired parent skips the removal. Naming the present parent again moves the
    // node to the end of its list.
    if (auto old_parent = parent_node.lock()) {
        if (!old_parent->RemoveChildNode(self)) {
            return false;
        }
    }
    if (!parent) {
        return true;
    }
    return parent->AddChildNode(self);
}

std::shared_ptr<vPConcrete> vPConcrete::FindChildNodeByID(const UUID& identity) const {
    for (const auto& child : child_nodes) {
        if (child->GetID() == identity) {
            return child;
        }
    }
    return nullptr;
}

std::shared_ptr<vPConcrete> vPConcrete::FindChildNodeByTag(
    const std::optional<std::string>& query) const {
    for (const auto& child : child_nodes) {
        // An absent query matches only a child whose tag is absent, not one whose tag is an empty
        // string.
        if (child->tag == query) {
            return child;
        }
    }
    return nullptr;
}

vPConcrete::NodeList vPConcrete::FindChildNodesByTag(
    const std::optional<std::string>& query) const {
    NodeList found;
    for (const auto& child : child_nodes) {
        if (child->tag == query) {
            found.push_back(child);
        }
    }
    return found;
}

}  // namespace vexaPLY
