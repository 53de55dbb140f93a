#include "framework/vp_artifact.h"

#include <string>
#include <utility>

namespace vexaPLY {

bool vPArtifact::AddParameter(std::string_view alias, std::shared_ptr<vPParameter> parameter) {
    if (!parameter) {
        throw MissingObjectError("vPArtifact.AddParameter: the parameter for alias \"" +
                                 std::string(alias) + "\" is absent");
    }
    // One hash of the alias: the key is made once and moved into a new entry.
    return parameters.try_emplace(std::string(alias), std::move(parameter)).second;
}

bool vPArtifact::RemoveParameter(std::string_view alias) {
    const auto found = parameters.find(alias);
    if (found == parameters.end()) {
        return false;
    }
    parameters.erase(found);
    return true;
}

std::shared_ptr<vPParameter> vPArtifact::SelectParameter(std::string_view alias) const {
    auto found = parameters.find(alias);
    return found == parameters.end() ? nullptr : found->second;
}

}  // namespace vexaPLY
