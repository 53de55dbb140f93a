// PXNoise: a noise list, the ordered module handlers of one noise graph.
#pragma once

#include <memory>
#include <vector>

#include "framework/vp_helper.h"
#include "noise/module_handler.h"

namespace Pavix {

/// The order of the list is the order in which the modules reach the noise
/// plug-in; every module comes after the modules it links to, so the graph's
/// output comes last. Used by one thread at a time.
class PXNoise : public vexaPLY::vPHelper {
public:
    using HandlerList = std::vector<std::shared_ptr<Ovra::LibNoiseModules::ModuleHandler>>;

    PXNoise() = default;

    /// Appends `module_handler` and answers true; false, and nothing changes, when
    /// that very handler is in the list. Fails with vexaPLY::MissingObjectError
    /// when it is absent.
    bool AddModuleHandler(std::shared_ptr<Ovra::LibNoiseModules::ModuleHandler> module_handler);
    void ClearModuleHandlers() { module_handlers.clear(); }
    /// The list itself: changing it changes the noise list.
    HandlerList& GetModuleHandlers() { return module_handlers; }
    /// A new array with the handlers in list order.
    HandlerList GetModuleHandlersAsArray() const { return module_handlers; }

    HandlerList module_handlers;
};

}  // namespace Pavix
