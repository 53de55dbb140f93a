/*
 * Keeps an artifact's parameters in one alias map; since AddParameter refuses an absent parameter
 * before the map is touched, a null from SelectParameter means a missing alias for entries that
 * came in that way.
 */
#include "framework/vp_artifact.h"

#include <string>
#include <utility>

namespace vexaPLY {

bool vPArtifact::AddParameter(std::string_view alias, std::shared_ptr<vPParameter> parameter) {
    if (!parameter) {
        throw MissingObjectError("vPArtifact.AddParameter: the parameter for alias \"" +
                                 std::string(alias) + "\" is absent");
    }
    return parameters.Add(alias, std::move(parameter));
}

bool vPArtifact::RemoveParameter(std::string_view alias) {
    return parameters.Remove(alias);
}

std::shared_ptr<vPParameter> vPArtifact::SelectParameter(std::string_view alias) const {
    const auto* found = parameters.Find(alias);
    return found ? *found : nullptr;
}

}  // namespace vexaPLY
