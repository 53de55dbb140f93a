// DinamicTrack: a second concrete track class built like TrackPiece. Nothing in
// the system creates one, and the track piece generator does not accept it.
#pragma once

#include <memory>

#include "noise/px_points.h"
#include "track/px_artifact.h"

namespace Pavix {

class DinamicTrack : public PXArtifact {
public:
    using PXArtifact::PXArtifact;

    /// Never written.
    std::shared_ptr<PXPoints> coupling_point;

    /// Does nothing.
    void Update() override {}

protected:
    /// The same construction as TrackPiece::Setup, with the same failures.
    void Setup() override;
};

}  // namespace Pavix
