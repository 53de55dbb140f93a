// vPArtifact: a resource with named parameters; vPAbstract marks the artifacts
// a concrete node holds by alias.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "framework/alias_map.h"
#include "framework/vp_object.h"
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
    /// The parameter under `alias` without taking a share of it, or null; valid
    /// while the artifact holds it under that alias.
    vPParameter* PeekParameter(std::string_view alias) const {
        const auto* found = parameters.Find(alias);
        return found != nullptr ? found->get() : nullptr;
    }

protected:
    AliasMap<std::shared_ptr<vPParameter>> parameters;
};

/// `parameter` as a Kind, or null. Lookups nearly always name the parameter's
/// own kind; comparing the types answers those without the cast's walk through
/// the class hierarchy.
template <class Kind>
Kind* ParameterKind(vPParameter* parameter) {
    if (parameter != nullptr && typeid(*parameter) == typeid(Kind)) {
        return static_cast<Kind*>(parameter);
    }
    return dynamic_cast<Kind*>(parameter);
}

/// The parameter under `alias` as a Kind. Fails as CastObject does, naming it
/// `parameter "<alias>"`; the message is only put together on failure, since
/// generators make dozens of these lookups for every piece.
template <class Kind>
std::shared_ptr<Kind> ParameterAs(const vPArtifact& artifact, std::string_view alias) {
    std::shared_ptr<vPParameter> found = artifact.SelectParameter(alias);
    // Lookups nearly always name the parameter's own kind; comparing the types
    // answers those without the cast's walk through the class hierarchy.
    if (const vPParameter* held = found.get(); held != nullptr && typeid(*held) == typeid(Kind)) {
        return std::static_pointer_cast<Kind>(std::move(found));
    }
    if (auto* cast = dynamic_cast<Kind*>(found.get())) {
        return std::shared_ptr<Kind>(std::move(found), cast);
    }
    return CastObject<Kind>(found, "parameter \"" + std::string(alias) + "\"");
}

}  // namespace vexaPLY
