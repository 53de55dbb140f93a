// Parameter lookups of the noise generators that need no share of the parameter.
#pragma once

#include <string_view>

#include "framework/vp_artifact.h"

namespace Pavix::detail {

/// The parameter under `alias` as a Kind, without taking a share of it: valid
/// while the artifact holds it under that alias. Fails as vexaPLY::ParameterAs
/// does (absent, or of another class).
template <class Kind>
Kind& ParameterRef(const vexaPLY::vPArtifact& artifact, std::string_view alias) {
    if (Kind* const found = vexaPLY::ParameterKind<Kind>(artifact.PeekParameter(alias))) {
        return *found;
    }
    return *vexaPLY::ParameterAs<Kind>(artifact, alias);  // raises the lookup's error
}

}  // namespace Pavix::detail
