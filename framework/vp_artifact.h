// vPArtifact: a resource with named parameters; vPAbstract marks the artifacts
// a concrete node holds by alias.
#pragma once

#include <memory>
#include <string_view>

#include "framework/alias_map.h"
#include "framework/vp_parameter.h"
#include "framework/vp_resource.h"

namespace vexaPLY {

class vPArtifact : public vPResource {
public:
    using vPResource::vPResource;

    /// Stores `parameter` under `alias` and answers true; answers false and keeps
    /// the map as it is when `alias` is present. Fails with MissingObjectError
    /// when `parameter` is absent.
    bool AddParameter(std::string_view alias, std::shared_ptr<vPParameter> parameter);
    /// Whether an entry was removed.
    bool RemoveParameter(std::string_view alias);
    /// The parameter under `alias` (exact, case-sensitive), or null.
    std::shared_ptr<vPParameter> SelectParameter(std::string_view alias) const;

protected:
    AliasMap<std::shared_ptr<vPParameter>> parameters;
};

}  // namespace vexaPLY
