/*
 * Finds templates by exact name and empties both native plug-ins on waking.
 */
#include "track/pavix_controller.h"

#include "noise/lib_noise_plugin.h"
#include "random/mersenne_twister_plugin.h"

namespace Pavix {

platform::Handle<platform::GameObject> PavixController::FindTemplate(
    std::string_view template_name) const {
    for (const platform::Handle<platform::GameObject>& candidate : templates) {
        const platform::GameObject* object = candidate.Get();
        // Handles whose object is gone are skipped, and of two equal names the first listed wins.
        if (object != nullptr && object->GetName() == template_name) {
            return candidate;
        }
    }
    return {};
}

void PavixController::Awake() {
    PRNG::MersenneTwisterPlugin::RemoveAllGenerators();
    Ovra::LibNoisePlugin::RemoveAllGenerators();
}

}  // namespace Pavix
