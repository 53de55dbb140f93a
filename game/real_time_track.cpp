#include "game/real_time_track.h"

#include <chrono>
#include <exception>
#include <string>

#include "framework/errors.h"
#include "framework/vp_object.h"
#include "game/error_line.h"
#include "game/self_destruction.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "track/track_piece.h"
#include "track/track_piece_editor.h"
#include "track/track_piece_generator.h"

namespace game {

RealTimeTrack::Statistics& RealTimeTrack::GetStatistics() {
    static Statistics statistics;
    return statistics;
}

void RealTimeTrack::Start() {
    car_ = platform::GameObject::FindWithTag(CAR_TAG);
    for (int made = 0; made < MOST_PIECES_AT_START && NeedsRoadAhead(); ++made) {
        SpawnPiece();
        ++pieces_ahead_of_interval_;
    }
}

void RealTimeTrack::Update() {
    if (!car_.IsLive())
        car_ = platform::GameObject::FindWithTag(CAR_TAG);
    block_creation_timer += platform::Time::Current().GetDeltaTime();
    bool due = false;
    if (block_creation_timer >= block_creation_frequency) {
        // Time beyond the interval is dropped, not carried over.
        block_creation_timer = 0.0f;
        if (pieces_ahead_of_interval_ > 0)
            --pieces_ahead_of_interval_;
        else
            due = true;
    }
    if (!due && !NeedsRoadAhead())
        return;
    SpawnPiece();
    if (!due)
        ++pieces_ahead_of_interval_;
}

std::optional<float> RealTimeTrack::GetRoadAhead() const {
    if (!car_.IsLive())
        return std::nullopt;
    if (!track_piece || !track_piece->coupling_point || !track_piece->scene_object.IsLive())
        return 0.0f;
    // The straight line, not the road along its curves: it can only make the lead
    // look shorter, which makes a piece sooner, never later. Which way the car faces
    // says nothing here, as the road may turn round ahead of it.
    const platform::Vector3 front_end = track_piece->scene_object->GetTransform().TransformPoint(
        track_piece->coupling_point->GetPoint(0));
    return platform::Vector3::Distance(front_end, car_->GetTransform().GetPosition());
}

bool RealTimeTrack::NeedsRoadAhead() const {
    // After a failed spawn the interval alone retries, so that a fault is not
    // repeated in every frame.
    if (last_spawn_failed_ || platform::Time::Current().GetTimeScale() <= 0.0f)
        return false;
    const std::optional<float> ahead = GetRoadAhead();
    return ahead && *ahead < min_road_ahead;
}

void RealTimeTrack::SpawnPiece() {
    point_z += point_shift_step * platform::Time::Current().GetTimeScale();

    // The steady clock, not the thread's CPU clock: reading that one is a system call
    // of about a microsecond, twice per spawn. The frame thread does nothing else
    // meanwhile, so the two differ only when the system takes the core away. The
    // clock is read only when the spawn's time is kept.
    Statistics& statistics = GetStatistics();
    const bool timed = statistics.record_spawn_times;
    const auto started =
        timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    const std::shared_ptr<Pavix::TrackPiece> previous = track_piece;
    std::shared_ptr<Pavix::TrackPiece> piece;
    try {
        piece = vexaPLY::Create<Pavix::TrackPiece>();
        if (track_piece)
            piece->SetParentNode(track_piece);
        track_piece = piece;
        if (self_destruct_blocks)
            piece->scene_object->AddComponent<SelfDestruction>()->life_span = blocks_life_span;
        const platform::Handle<Pavix::TrackPieceEditor> editor =
            piece->scene_object->GetComponent<Pavix::TrackPieceEditor>();
        if (!editor.IsLive())
            throw vexaPLY::MissingObjectError("the track piece has no TrackPieceEditor");
        editor->seed = seed;
        editor->point.z = point_z;
        editor->Setup();
        vexaPLY::Create<Pavix::TrackPieceGenerator>()->Generate(piece);
        piece->SetParentNode(nullptr);
    } catch (const std::exception& failure) {
        // A half-made piece would stay on the road without a surface and become the
        // next piece's parent; it goes, and the next interval tries again.
        if (piece) {
            try {
                piece->SetParentNode(nullptr);
                piece->Terminate();
            } catch (...) {
                // The spawn's own failure is the one to report.
            }
        }
        track_piece = previous;
        last_spawn_failed_ = true;
        RecordGameError(std::string("a road piece could not be made: ") + failure.what());
        throw;
    }

    last_spawn_failed_ = false;
    ++statistics.pieces_spawned;
    if (timed) {
        statistics.spawn_ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count());
    }
}

}  // namespace game
