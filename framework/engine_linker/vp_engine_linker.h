// vPEngineLinker: the scene component that ties the framework to the engine's
// frame loop. It takes the manager when it is made, drives the manager's frame
// update every frame with the frame's time step, ends the manager when it is
// destroyed, and draws the node-structure view in its GUI pass: one button per
// node of the manager's tree in depth-first pre-order, each level indented by
// four spaces, showing the node's class and identity; clicking one logs its
// parent's identity. Tab shows and hides the view.
//
// Thread: the frame thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/vector2.h"
#include "platform/scene/component.h"

namespace vexaPLY {

class vPConcrete;
class vPManager;

class vPEngineLinker final : public platform::CloneableComponent<vPEngineLinker> {
public:
    /// Draws one node's button and answers whether it was clicked in this pass; the
    /// default is an immediate-mode button that fits its label.
    using NodeButton = std::function<bool(std::string_view label)>;

    /// Takes vPManager::Instance() (creating the manager if there is none).
    vPEngineLinker();
    vPEngineLinker(const vPEngineLinker& other) = default;

    /// 1. the manager's frame update with this frame's time step, while enabled;
    /// 2. Tab going down inverts the view's visibility.
    void Update() override;
    /// Ends the manager (vPManager::Instance().Destroy()).
    void OnDestroy() override;
    /// Draws the node-structure view from the manager's root while it is shown.
    void OnGUI() override;

    /// Drive the manager's frame update again / no longer.
    void Enable() { is_update_enabled = true; }
    void Disable() { is_update_enabled = false; }
    bool IsUpdateEnabled() const { return is_update_enabled; }
    bool IsNodeStructureShown() const { return par_show_node_structure; }

    /// The label of `node` at depth `level`: level × 4 spaces, "Type: ", the class
    /// qualified by its namespace, " / ID: ", the identity in UUID text form.
    static std::string NodeLabel(const vPConcrete& node, std::uint32_t level);

    /// Replaces the button the view draws with (tests, tools); empty restores the default.
    void SetNodeButton(NodeButton button) { node_button_ = std::move(button); }

private:
    void DebugChildNodes(const std::shared_ptr<vPConcrete>& node, std::uint32_t level);

    std::shared_ptr<vPManager> vP_manager;
    platform::Vector2 par_scroll_position{0.0f, 0.0f};
    bool par_show_node_structure = true;
    bool is_update_enabled = true;
    NodeButton node_button_;
};

}  // namespace vexaPLY
