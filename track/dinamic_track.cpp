/*
 * Hands the construction of DinamicTrack to the shared helper SetUpTrackArtifact.
 */
#include "track/dinamic_track.h"

#include "track/track_piece.h"

namespace Pavix {

void DinamicTrack::Setup() {
    detail::SetUpTrackArtifact(*this);
}

}  // namespace Pavix
