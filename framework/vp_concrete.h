// vPConcrete: an artifact that exists in the world and is a node of the tree.
//
// A node owns its children and its abstract artifacts; its parent link is a
// non-owning back reference. Every change of a parent-child link raises the
// manager's hierarchy flag. The tree stays a tree: a node is never made the
// child of itself or of one of its descendants.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/alias_map.h"
#include "framework/vp_abstract.h"
#include "framework/vp_artifact.h"
#include "framework/vp_lod_system.h"

namespace vexaPLY {

class vPManager;

/// Where a node keeps its level-of-detail system. The frame update keeps each
/// node's system in its own list, so replacing one tells the manager.
class LODSystemSlot {
public:
    LODSystemSlot() = default;
    LODSystemSlot(const LODSystemSlot&) = delete;
    LODSystemSlot& operator=(const LODSystemSlot&) = delete;

    /// Replaces the system (null removes it); the old one is destroyed.
    LODSystemSlot& operator=(std::unique_ptr<vPLODSystem> replacement);
    void reset() { *this = nullptr; }

    vPLODSystem* get() const { return system.get(); }
    vPLODSystem* operator->() const { return system.get(); }
    explicit operator bool() const { return system != nullptr; }

private:
    std::unique_ptr<vPLODSystem> system;
};

class vPConcrete : public vPArtifact {
public:
    using vPArtifact::vPArtifact;
    using NodeList = std::vector<std::shared_ptr<vPConcrete>>;

    /// The node's per-frame work, called by the manager's frame update.
    virtual void Update() = 0;

    /// Runs on a child after its parent link changed (the new parent, or null).
    virtual void OnParentNodeSet(const std::shared_ptr<vPConcrete>& new_parent) {
        static_cast<void>(new_parent);
    }
    /// Runs on the parent after a child was added.
    virtual void OnChildNodeAdd(const std::shared_ptr<vPConcrete>& child_node) {
        static_cast<void>(child_node);
    }
    /// Runs on the parent after a child was removed.
    virtual void OnChildNodeRemove(const std::shared_ptr<vPConcrete>& child_node) {
        static_cast<void>(child_node);
    }

    /// The node's level-of-detail system, or null. Owned by the node.
    vPLODSystem* GetLODSystem() const { return lod_system.get(); }

    bool AddAbstractArtifact(std::string_view alias, std::shared_ptr<vPAbstract> abstract_artifact);
    bool RemoveAbstractArtifact(std::string_view alias);
    std::shared_ptr<vPAbstract> SelectAbstractArtifact(std::string_view alias) const;

    /// Appends `child_node` to this node's children, sets its parent link and runs
    /// the hooks (child's OnParentNodeSet, then this OnChildNodeAdd). Answers false
    /// and changes nothing when `child_node` is this node or one of its ancestors.
    /// Does not detach the child from a parent it already has (SetParentNode does).
    /// Fails with MissingObjectError when `child_node` is null.
    bool AddChildNode(const std::shared_ptr<vPConcrete>& child_node);

    /// Removes the first occurrence of `child_node`, clears its parent link and
    /// runs the hooks. Answers false, with no change, when it is not listed.
    /// Fails with MissingObjectError when `child_node` is null.
    bool RemoveChildNode(const std::shared_ptr<vPConcrete>& child_node);

    /// Moves this node under `new_parent` (null: detaches it). Answers false and
    /// changes nothing when `new_parent` is this node or one of its descendants,
    /// or when the current parent does not list this node.
    bool SetParentNode(const std::shared_ptr<vPConcrete>& new_parent);

    /// The live child list itself, in insertion order.
    NodeList& GetChildNodes() { return child_nodes; }
    const NodeList& GetChildNodes() const { return child_nodes; }
    /// The parent, or null.
    std::shared_ptr<vPConcrete> GetParentNode() const { return parent_node.lock(); }

    /// The first direct child with identity `identity`, or null. Not recursive.
    std::shared_ptr<vPConcrete> FindChildNodeByID(const UUID& identity) const;
    /// The first direct child whose tag equals `tag` (an unset tag equals only an
    /// unset query), or null. Not recursive.
    std::shared_ptr<vPConcrete> FindChildNodeByTag(const std::optional<std::string>& query) const;
    /// Every direct child whose tag equals `tag`, in child-list order.
    NodeList FindChildNodesByTag(const std::optional<std::string>& query) const;

private:
    std::shared_ptr<vPConcrete> Self();
    /// Whether `node` is this node or lies in its subtree.
    bool SubtreeContains(const vPConcrete* node) const;

    friend class vPManager;
    template <class T>
    friend void detail::BindNodeUpdate(T& node);

    static void VirtualUpdate(vPConcrete& node) { node.Update(); }

    NodeList child_nodes;
    // How the frame update calls Update: bound by Create to the node's own kind.
    void (*update_entry)(vPConcrete&) = &VirtualUpdate;

protected:
    LODSystemSlot lod_system;
    AliasMap<std::shared_ptr<vPAbstract>> abstract_artifacts;

private:
    std::weak_ptr<vPConcrete> parent_node;
};

namespace detail {
/// A node made by Create is exactly of kind T, so its Update can be called by
/// name instead of through the virtual table, and the frame update need not read
/// the node to find it. A kind whose Update is out of reach here keeps the
/// virtual call.
template <class T>
void BindNodeUpdate(T& node) {
    if constexpr (requires(T & kind) { kind.T::Update(); }) {
        node.update_entry = [](vPConcrete& made) { static_cast<T&>(made).T::Update(); };
    } else {
        node.update_entry = &vPConcrete::VirtualUpdate;
    }
}
}  // namespace detail

}  // namespace vexaPLY
