// A headless scene for the track tests: an engine, a track piece template with a
// TrackPieceEditor at its construction defaults (a straight 10 × 3 × 5 road) and
// the scene object tagged "PavixController" that lists it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "track/default_track_template.h"
#include "track/track_piece.h"
#include "track/track_piece_editor.h"

namespace track_test {

class TrackScene : public ::testing::Test {
protected:
    TrackScene() {
        track_template = platform::GameObject::CreateTemplate("pfb_track_piece");
        track_template->AddComponent<Pavix::TrackPieceEditor>();
        controller = Pavix::CreateTrackController(track_template);
    }

    Pavix::TrackPieceEditor& TemplateEditor() {
        return *track_template->GetComponent<Pavix::TrackPieceEditor>();
    }
    /// Fixes the three angles: each range becomes (angle, angle).
    void SetAngles(float inclination, float curvature, float tilt) {
        TemplateEditor().inclination_angle_range = {inclination, inclination};
        TemplateEditor().curvature_angle_range = {curvature, curvature};
        TemplateEditor().tilt_angle_range = {tilt, tilt};
    }
    std::shared_ptr<Pavix::TrackPiece> Spawn(const std::shared_ptr<Pavix::TrackPiece>& previous,
                                             float point_z = 1.0f, std::uint64_t seed = 666) {
        return Pavix::SpawnTrackPiece(previous, seed, point_z);
    }

    platform::Engine engine;
    platform::Handle<platform::GameObject> track_template;
    platform::Handle<platform::GameObject> controller;
};

}  // namespace track_test
