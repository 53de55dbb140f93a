// The track piece template the game scene, seamroad-trackgen, the tests and the
// benchmarks share: the scene object "pfb_track_piece" with its TrackPieceEditor
// values, and the scene object tagged "PavixController" that lists it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/base/handle.h"
#include "platform/scene/game_object.h"

namespace Pavix {

class TrackPiece;
class TrackPieceEditor;

/// The name the track looks its template up by.
inline constexpr std::string_view TRACK_PIECE_TEMPLATE_NAME = "pfb_track_piece";

/// Writes the values the game's track piece template carries over the editor's
/// construction defaults: a 10 × 3 × 50 block (long enough that a piece every
/// half second stays ahead of the car) whose curvature swings within
/// 85..95 degrees and whose inclination and tilt stay within 89..91 degrees, on
/// slow noise (frequency 0.01, lacunarity 0.2, 3 octaves, persistance 1).
void ApplyGameTrackPieceValues(TrackPieceEditor& editor);

/// A new template object named "pfb_track_piece" carrying a TrackPieceEditor with
/// the game's values (frame thread, a platform::Engine must exist).
platform::Handle<platform::GameObject> CreateTrackPieceTemplate();

/// A new active scene object tagged "PavixController" whose PavixController lists
/// `track_piece_template` (its creation clears both plug-ins of generators).
platform::Handle<platform::GameObject> CreateTrackController(
    platform::Handle<platform::GameObject> track_piece_template);

/// Makes one piece as the endless spawner does: constructs a TrackPiece, links it
/// under `previous` (when given), writes `seed` and `point_z` into its
/// TrackPieceEditor (x and y of the point keep the template's values), runs the
/// editor's Setup and a new TrackPieceGenerator, and unlinks it again. The piece
/// stands alone in the world afterwards; its scene object holds it. Fails as those
/// steps do (vexaPLY::MissingObjectError when the template has no TrackPieceEditor).
std::shared_ptr<TrackPiece> SpawnTrackPiece(const std::shared_ptr<TrackPiece>& previous,
                                            std::uint64_t seed, float point_z);

}  // namespace Pavix
