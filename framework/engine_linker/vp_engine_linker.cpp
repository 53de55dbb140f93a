/*
 * Drives the manager once per frame and shows its node tree as buttons. Update advances the
 * manager through the share taken at construction and then handles the Tab key, while OnGUI starts
 * from the root of the current manager and hands it to DebugChildNodes, which draws one node and
 * recurses into its children. OnDestroy ends the manager that Instance returns at that moment.
 */
#include "framework/engine_linker/vp_engine_linker.h"

#include "framework/vp_concrete.h"
#include "framework/vp_manager.h"
#include "framework/vp_object.h"
#include "platform/base/log.h"
#include "platform/scene/input.h"
#include "platform/scene/time.h"
#include "platform/ui/immediate_gui.h"

namespace vexaPLY {

vPEngineLinker::vPEngineLinker() : vP_manager(vPManager::Instance()) {}

void vPEngineLinker::Update() {
    if (is_update_enabled)
        vP_manager->Update(platform::Time::Current().GetDeltaTime());
    if (platform::Input::Current().GetKeyDown(platform::Key::TAB))
        par_show_node_structure = !par_show_node_structure;
}

void vPEngineLinker::OnDestroy() {
    vPManager::Instance()->Destroy();
}

void vPEngineLinker::OnGUI() {
    if (!par_show_node_structure)
        return;
    // Read at every pass: the manager may have been ended and made anew.
    const std::shared_ptr<vPConcrete> root = vPManager::Instance()->GetRootNode();
    if (root)
        DebugChildNodes(root, 0);
}

std::string vPEngineLinker::NodeLabel(const vPConcrete& node, std::uint32_t level) {
    // The cast comes first so that the product is formed in size_t; level 2 gives 8 spaces.
    std::string label(static_cast<std::size_t>(level) * 4, ' ');
    label += "Type: ";
    label += QualifiedTypeName(node);
    label += " / ID: ";
    label += node.GetID().ToString();
    return label;
}

void vPEngineLinker::DebugChildNodes(const std::shared_ptr<vPConcrete>& node, std::uint32_t level) {
    const std::string label = NodeLabel(*node, level);
    // In an immediate-mode GUI the call that draws a button also reports its click, so it has to
    // run at every pass.
    const bool clicked =
        node_button_ ? node_button_(label)
                     : platform::gfx::gui::Button(label, platform::gfx::gui::GuiLayout::FIT_LABEL);
    if (clicked) {
        // A node without a parent, such as the root, logs "null".
        const std::shared_ptr<vPConcrete> parent = node->GetParentNode();
        platform::LogInfo("<color=blue>Parent ID: " +
                          (parent ? parent->GetID().ToString() : std::string("null")) + "</color>");
    }
    // A copy: a click handler may change the tree while it is being drawn.
    const vPConcrete::NodeList children = node->GetChildNodes();
    for (const std::shared_ptr<vPConcrete>& child : children)
        DebugChildNodes(child, level + 1);
}

}  // namespace vexaPLY
