// RealTimeTrack: the endless road's spawner. Counts scaled time and, once per
// creation interval, makes a track piece, links it under the previous piece,
// hands it the seed and the advancing sample position through its
// TrackPieceEditor, generates it in the same frame and unlinks it again.
//
// Thread: the frame thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/component.h"

namespace Pavix {
class TrackPiece;
}

namespace game {

class RealTimeTrack final : public platform::CloneableComponent<RealTimeTrack> {
public:
    /// Seed handed to every piece.
    std::uint64_t seed = 666;
    /// The most recently created piece (the parent of the next one).
    std::shared_ptr<Pavix::TrackPiece> track_piece;
    /// Position along the track handed to the next piece.
    float point_z = 0.0f;
    /// Advance of point_z per piece at time scale 1.
    float point_shift_step = 1.0f;
    /// Seconds between two pieces.
    float block_creation_frequency = 0.5f;
    /// Scaled seconds since the last piece.
    float block_creation_timer = 0.0f;
    /// Whether each piece gets a SelfDestruction.
    bool self_destruct_blocks = true;
    /// Life span in seconds given to each piece.
    float blocks_life_span = 30.0f;

    /// Spawns a piece when the interval has passed. Fails with
    /// vexaPLY::MissingObjectError when the scene lacks the template registry or the
    /// template its TrackPieceEditor, and with the plug-ins' errors (the timer is reset
    /// and point_z advanced already). A failed spawn leaves no piece behind, keeps
    /// track_piece at the last good piece and shows its error on the ErrorLine.
    void Update() override;

    /// Process-wide spawn diagnostics (all spawners): pieces made and, while
    /// record_spawn_times is set, how long each spawn took on the frame thread, in
    /// milliseconds of the steady clock. Recording is off unless a measuring run
    /// turns it on, so that an endless game does not keep a number per piece for ever.
    struct Statistics {
        std::uint64_t pieces_spawned = 0;
        bool record_spawn_times = false;
        std::vector<double> spawn_ms;
    };
    static Statistics& GetStatistics();
};

}  // namespace game
