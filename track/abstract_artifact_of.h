// AbstractArtifactOf: a piece's abstract artifact, as the kind its reader expects.
//
// The track piece generator and editor look up a dozen abstract artifacts per
// piece. The artifact is nearly always of exactly the kind asked for, so its
// type is compared first; only a mismatch takes the cast's walk through the
// class hierarchy, and only a failure puts its message together.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "framework/vp_concrete.h"
#include "framework/vp_object.h"

namespace Pavix {

/// The abstract artifact `alias` of `piece` as a `Kind` (that kind or one derived
/// from it). Fails as vexaPLY::CastObject does, with MissingObjectError when the
/// piece has none and InvalidCastError when it is of another kind; the message
/// starts with `describe()`, a std::string naming the artifact, which is called
/// only on failure.
template <class Kind, class Describe>
std::shared_ptr<Kind> AbstractArtifactOf(const vexaPLY::vPConcrete& piece, const char* alias,
                                         Describe&& describe) {
    std::shared_ptr<vexaPLY::vPAbstract> found = piece.SelectAbstractArtifact(alias);
    if (vexaPLY::vPAbstract* held = found.get(); held != nullptr && typeid(*held) == typeid(Kind)) {
        return std::static_pointer_cast<Kind>(std::move(found));
    }
    if (auto* cast = dynamic_cast<Kind*>(found.get())) {
        return std::shared_ptr<Kind>(std::move(found), cast);
    }
    return vexaPLY::CastObject<Kind>(found, std::forward<Describe>(describe)());
}

}  // namespace Pavix
