/*
 * Builds the two halves of a track piece, the four abstract artifacts that hold its parameters and
 * the cloned scene object that shows it, and ties them with a back pointer. Setup generates no
 * geometry, so termination has to cope with a piece whose block artifact holds no block yet.
 */
#include "track/track_piece.h"

#include <memory>
#include <string>

#include "framework/errors.h"
#include "framework/vp_object.h"
#include "mesh/block.h"
#include "mesh/standard_block.h"
#include "noise/curvature.h"
#include "noise/inclination.h"
#include "noise/tilt.h"
#include "platform/scene/engine.h"
#include "track/artifact_data_access.h"
#include "track/default_track_template.h"
#include "track/pavix_controller.h"

namespace Pavix {

namespace detail {

// The clone is made last, so a failed lookup leaves scene_object untouched, though the abstract
// artifacts added before it remain.
void SetUpTrackArtifact(PXArtifact& artifact) {
    artifact.AddAbstractArtifact("inclination", vexaPLY::Create<Inclination>());
    artifact.AddAbstractArtifact("curvature", vexaPLY::Create<Curvature>());
    artifact.AddAbstractArtifact("tilt", vexaPLY::Create<Tilt>());
    artifact.AddAbstractArtifact("block", vexaPLY::Create<StandardBlock>());

    const platform::Handle<platform::GameObject> holder =
        platform::GameObject::FindWithTag(PavixController::TAG);
    if (!holder.IsLive()) {
        throw vexaPLY::MissingObjectError("no active scene object is tagged \"" +
                                          std::string(PavixController::TAG) + "\"");
    }
    const platform::Handle<PavixController> controller = holder->GetComponent<PavixController>();
    if (!controller.IsLive()) {
        throw vexaPLY::MissingObjectError("the scene object tagged \"" +
                                          std::string(PavixController::TAG) +
                                          "\" has no PavixController");
    }
    const platform::Handle<platform::GameObject> track_template =
        controller->FindTemplate(TRACK_PIECE_TEMPLATE_NAME);
    if (!track_template.IsLive()) {
        throw vexaPLY::MissingObjectError("the PavixController has no template named \"" +
                                          std::string(TRACK_PIECE_TEMPLATE_NAME) + "\"");
    }
    artifact.scene_object = platform::GameObject::Instantiate(track_template);
    // This pointer does not own the piece; ~PXArtifact clears it when the scene object lives
    // longer.
    artifact.scene_object->AddComponent<ArtifactDataAccess>()->artifact = &artifact;
}

}  // namespace detail

void TrackPiece::Setup() {
    detail::SetUpTrackArtifact(*this);
}

void TrackPiece::Terminate() {
    PXArtifact::Terminate();
    // Engine meshes belong to the frame thread, so their release is left out elsewhere.
    if (!platform::Engine::IsFrameThread()) {
        return;
    }
    // The cast gives null for an artifact that is no Block, and the second test covers a piece
    // that was never generated.
    if (const auto block = std::dynamic_pointer_cast<Block>(SelectAbstractArtifact("block"));
        block && block->block) {
        block->block->ReleaseEngineMeshes();
    }
}

}  // namespace Pavix
