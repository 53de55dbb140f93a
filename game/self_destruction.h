// SelfDestruction: counts a track piece's life span down in scaled time and ends
// the piece (which destroys its scene object) when it runs out.
#pragma once

#include "platform/scene/component.h"

namespace game {

class SelfDestruction final : public platform::CloneableComponent<SelfDestruction> {
public:
    /// Remaining life in scaled seconds.
    float life_span = 5.0f;

    /// Fails with vexaPLY::MissingObjectError when the object has no
    /// ArtifactDataAccess or it has no artifact, once the life span is used up.
    void Update() override;
};

}  // namespace game
