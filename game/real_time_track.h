// RealTimeTrack: the endless road's spawner. Counts scaled time and, once per
// creation interval, makes a track piece, links it under the previous piece,
// hands it the seed and the advancing sample position through its
// TrackPieceEditor, generates it in the same frame and unlinks it again.
//
// It also keeps road in front of the car (the scene object tagged "Player"): the
// pieces that `min_road_ahead` asks for are made when the scene starts, before the
// car moves, and whenever less road lies ahead the next piece comes in that frame
// instead of at the interval. A piece made so is the interval's next piece made
// sooner: the interval it stands for makes none of its own. So the road of a seed
// keeps its pieces, their order and their sample positions at any frame rate and
// speed, and while the interval keeps ahead of the car the pieces come when they
// would without the car, and are as old when the car reaches them.
//
// Thread: the frame thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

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
    /// Scaled seconds since the interval last came (pieces made sooner leave it).
    float block_creation_timer = 0.0f;
    /// Whether each piece gets a SelfDestruction.
    bool self_destruct_blocks = true;
    /// Life span in seconds given to each piece.
    float blocks_life_span = 30.0f;
    /// Units of road kept in front of the car (see GetRoadAhead): ten pieces, two
    /// seconds of driving at 250 units a second.
    float min_road_ahead = 500.0f;

    /// The tag of the car whose road ahead is kept.
    static constexpr std::string_view CAR_TAG = "Player";

    /// Finds the car and, while the time scale is above 0, makes pieces until
    /// `min_road_ahead` lies in front of it (at most MOST_PIECES_AT_START). Fails as
    /// Update does; the pieces made before the failure stay.
    void Start() override;
    /// Spawns a piece when the interval has passed, or, with the time scale above 0,
    /// when less than `min_road_ahead` lies in front of the car; one piece a frame at
    /// most. Fails with vexaPLY::MissingObjectError when the scene lacks the template
    /// registry or the template its TrackPieceEditor, and with the plug-ins' errors
    /// (the timer is reset and point_z advanced already). A failed spawn leaves no
    /// piece behind, keeps track_piece at the last good piece and shows its error on
    /// the ErrorLine; after it only the interval tries again until a spawn succeeds.
    void Update() override;

    /// The road in front of the car, in units: the straight distance from the car to
    /// the centre of the newest piece's front end, which is never longer than the road
    /// between them; 0 before the first piece; none when the scene has no car.
    std::optional<float> GetRoadAhead() const;

    /// The most pieces Start makes: as many as the interval makes in a life span
    /// with the defaults.
    static constexpr int MOST_PIECES_AT_START = 60;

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

private:
    // Whether the car is known, time runs and less than min_road_ahead lies ahead.
    bool NeedsRoadAhead() const;
    // Advances point_z and makes, generates and unlinks the next piece.
    void SpawnPiece();

    platform::Handle<platform::GameObject> car_;
    bool last_spawn_failed_ = false;
    // Pieces made before their interval came; each such interval then makes none.
    std::int64_t pieces_ahead_of_interval_ = 0;
};

}  // namespace game
