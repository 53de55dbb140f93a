// TrackPiece: one piece of the endless road, a concrete artifact bound to a clone
// of the track piece template "pfb_track_piece".
#pragma once

#include <memory>

#include "noise/px_points.h"
#include "track/px_artifact.h"

namespace Pavix {

class TrackPiece : public PXArtifact {
public:
    using PXArtifact::PXArtifact;

    /// Where the next piece attaches; null until the piece is generated, then two
    /// points: 0 the centre of the front end in the piece's local coordinates, 1 the
    /// Euler angles in degrees (inclination − 90, curvature − 90, tilt − 90) that the
    /// next piece turns by. Heights stay 0. Replaced by each generation.
    std::shared_ptr<PXPoints> coupling_point;

    /// Does nothing.
    void Update() override {}

    /// PXArtifact::Terminate, then gives the engine back the meshes of the piece's
    /// block (the combined mesh and the six face meshes), so ended pieces do not
    /// keep meshes alive. Off the frame thread only the scene object part runs.
    void Terminate() override;

protected:
    /// Adds the abstract artifacts "inclination" (Inclination), "curvature"
    /// (Curvature), "tilt" (Tilt) and "block" (StandardBlock) in that order, clones
    /// the template "pfb_track_piece" of the scene's PavixController into
    /// `scene_object` and adds an ArtifactDataAccess pointing back to this piece.
    /// Fails with vexaPLY::MissingObjectError when no active scene object is tagged
    /// "PavixController", it has no PavixController, or the template is missing.
    void Setup() override;
};

namespace detail {
/// The construction shared by TrackPiece and DinamicTrack (see TrackPiece::Setup).
void SetUpTrackArtifact(PXArtifact& artifact);
}  // namespace detail

}  // namespace Pavix
