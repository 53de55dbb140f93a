/*
 * Appends handlers to a noise list in the order of the calls, turning away an absent or repeated
 * one.
 */
#include "noise/px_noise.h"

#include <algorithm>

#include "framework/errors.h"

namespace Pavix {

bool PXNoise::AddModuleHandler(
    std::shared_ptr<Ovra::LibNoiseModules::ModuleHandler> module_handler) {
    if (!module_handler) {
        throw vexaPLY::MissingObjectError("PXNoise.AddModuleHandler: the module handler is absent");
    }
    // Equality of shared pointers compares addresses, so two separate handlers with the same
    // settings both get in.
    if (std::find(module_handlers.begin(), module_handlers.end(), module_handler) !=
        module_handlers.end()) {
        return false;
    }
    module_handlers.push_back(std::move(module_handler));
    return true;
}

}  // namespace Pavix
