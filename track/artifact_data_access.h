// ArtifactDataAccess: the scene component that leads from a piece's scene object
// back to the artifact bound to it, so scene-side code (the settings component,
// the life-span component) can reach the artifact.
//
// Ownership: `artifact` is a plain back reference, valid while the artifact
// lives (the artifact clears it when it ends first). Once the artifact is fully
// made, the component also holds a shared reference to it (HoldArtifact, done by
// TrackPieceEditor::Setup and SetArtifact), so a piece lives as long as its scene
// object does, however briefly the spawner keeps it.
#pragma once

#include <memory>

#include "platform/scene/component.h"
#include "track/px_artifact.h"

namespace Pavix {

class ArtifactDataAccess final : public platform::CloneableComponent<ArtifactDataAccess> {
public:
    /// The artifact bound to this scene object, or null.
    PXArtifact* artifact = nullptr;

    /// Stores `new_artifact` as the back reference and holds it.
    void SetArtifact(const std::shared_ptr<PXArtifact>& new_artifact) {
        artifact = new_artifact.get();
        holder_ = new_artifact;
    }
    /// The artifact as a shared reference, or null when there is none.
    std::shared_ptr<PXArtifact> GetArtifact() const {
        return artifact != nullptr
                   ? std::dynamic_pointer_cast<PXArtifact>(artifact->SharedFromThis())
                   : nullptr;
    }
    /// Starts holding the artifact (see above); nothing without one.
    void HoldArtifact() { holder_ = GetArtifact(); }

    /// A clone belongs to no artifact: an artifact is bound to one scene object.
    ArtifactDataAccess() = default;
    ArtifactDataAccess(const ArtifactDataAccess& other) : CloneableComponent(other) {}

private:
    std::shared_ptr<PXArtifact> holder_;
};

}  // namespace Pavix
