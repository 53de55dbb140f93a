// vPAbstract: an artifact that describes something and is not a node of the tree.
#pragma once

#include "framework/vp_artifact.h"

namespace vexaPLY {

class vPAbstract : public vPArtifact {
public:
    using vPArtifact::vPArtifact;
};

}  // namespace vexaPLY
