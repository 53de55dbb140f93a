/*
 * Builds the template piece and the registry object that lists it, and makes road pieces one at a
 * time. The template carries the shared settings, and each spawn overwrites only the seed and the
 * point's z on the new piece's own editor. Setup must run before generation so that the parameters
 * hold those settings, and a previous piece must stay linked until generation has used it for
 * placement.
 */
#include "track/default_track_template.h"

#include <string>

#include "framework/errors.h"
#include "framework/vp_object.h"
#include "track/pavix_controller.h"
#include "track/track_piece.h"
#include "track/track_piece_editor.h"
#include "track/track_piece_generator.h"

namespace Pavix {

void ApplyGameTrackPieceValues(TrackPieceEditor& editor) {
    editor.size = {10.0f, 3.0f, 50.0f};
    editor.quality = 1;
    // Centred on the neutral 90, so a piece turns by at most 5 degrees to either side.
    editor.curvature_angle_range = {85.0f, 95.0f};
    editor.inclination_angle_range = {89.0f, 91.0f};
    editor.tilt_angle_range = {89.0f, 91.0f};
    for (float* frequency :
         {&editor.curvature_frequency, &editor.inclination_frequency, &editor.tilt_frequency}) {
        *frequency = 0.01f;
    }
    for (float* lacunarity :
         {&editor.curvature_lacunarity, &editor.inclination_lacunarity, &editor.tilt_lacunarity}) {
        *lacunarity = 0.2f;
    }
    for (float* persistance : {&editor.curvature_persistance, &editor.inclination_persistance,
                               &editor.tilt_persistance}) {
        *persistance = 1.0f;
    }
    editor.curvature_octaves = editor.inclination_octaves = editor.tilt_octaves = 3;
}

platform::Handle<platform::GameObject> CreateTrackPieceTemplate() {
    const platform::Handle<platform::GameObject> track_template =
        platform::GameObject::CreateTemplate(std::string(TRACK_PIECE_TEMPLATE_NAME));
    ApplyGameTrackPieceValues(*track_template->AddComponent<TrackPieceEditor>());
    return track_template;
}

platform::Handle<platform::GameObject> CreateTrackController(
    platform::Handle<platform::GameObject> track_piece_template) {
    const platform::Handle<platform::GameObject> holder =
        platform::GameObject::Create(std::string(PavixController::TAG));
    holder->SetTag(std::string(PavixController::TAG));
    // Listed before the component wakes, as a scene's data would be.
    PavixController controller;
    controller.templates.push_back(track_piece_template);
    // The component wakes with its list already filled. Waking empties both generator plug-ins, so
    // create the controller before the first piece.
    holder->AddComponent<PavixController>(controller);
    return holder;
}

std::shared_ptr<TrackPiece> SpawnTrackPiece(const std::shared_ptr<TrackPiece>& previous,
                                            std::uint64_t seed, float point_z) {
    const auto piece = vexaPLY::Create<TrackPiece>();
    if (previous) {
        piece->SetParentNode(previous);
    }
    const platform::Handle<TrackPieceEditor> editor =
        piece->scene_object->GetComponent<TrackPieceEditor>();
    // Checked before any field is written, so a template without the editor gives a named error,
    // not a failed access.
    if (!editor.IsLive()) {
        throw vexaPLY::MissingObjectError("the track piece template \"" +
                                          std::string(TRACK_PIECE_TEMPLATE_NAME) +
                                          "\" has no TrackPieceEditor");
    }
    editor->seed = seed;
    editor->point.z = point_z;
    editor->Setup();
    vexaPLY::Create<TrackPieceGenerator>()->Generate(piece);
    // Detaching keeps the world placement, so the piece stays at the end of the road without
    // depending on the previous one.
    piece->SetParentNode(nullptr);
    return piece;
}

}  // namespace Pavix
