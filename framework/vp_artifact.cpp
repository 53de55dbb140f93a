#include "framework/vp_artifact.h"

#include <utility>

namespace vexaPLY {

bool vPArtifact::AddParameter(const std::string& alias, std::shared_ptr<vPParameter> parameter) {
    if (!parameter) {
        throw MissingObjectError("vPArtifact.AddParameter: the parameter for alias \"" + alias +
                                 "\" is absent");
    }
    return parameters.try_emplace(alias, std::move(parameter)).second;
}

bool vPArtifact::RemoveParameter(const std::string& alias) { return parameters.erase(alias) > 0; }

std::shared_ptr<vPParameter> vPArtifact::SelectParameter(const std::string& alias) const {
    auto found = parameters.find(alias);
    return found == parameters.end() ? nullptr : found->second;
}

}  // namespace vexaPLY
