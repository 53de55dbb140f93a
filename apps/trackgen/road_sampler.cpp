/*
 * Builds a road in an engine of its own and records each piece as plain data. SampleRoad writes
 * the given options over a fresh piece template, hands it to the track controller and then spawns
 * the pieces in a chain, each from the one before. Sample copies a spawned piece's angles, corners
 * and world-space mesh, and the world corners go into the road's digest in spawning order.
 */
#include "apps/trackgen/road_sampler.h"

#include <memory>

#include "framework/parameters/float.h"
#include "framework/vp_object.h"
#include "platform/scene/engine.h"
#include "platform/scene/mesh.h"
#include "platform/scene/mesh_filter.h"
#include "track/default_track_template.h"
#include "track/road_digest.h"
#include "track/track_piece.h"
#include "track/track_piece_editor.h"

namespace trackgen {

namespace {

// Presence is tested, not the value, so a given 0 (such as quality 0) still replaces the
// template's number.
void ApplyOptions(const TrackgenOptions& options, Pavix::TrackPieceEditor& editor) {
    if (options.size) {
        editor.size = *options.size;
    }
    if (options.curvature_range) {
        editor.curvature_angle_range = *options.curvature_range;
    }
    if (options.inclination_range) {
        editor.inclination_angle_range = *options.inclination_range;
    }
    if (options.tilt_range) {
        editor.tilt_angle_range = *options.tilt_range;
    }
    // One number goes to all three distortions; the template's own settings survive only when the
    // option is absent.
    if (options.frequency) {
        editor.curvature_frequency = editor.inclination_frequency = editor.tilt_frequency =
            *options.frequency;
    }
    if (options.lacunarity) {
        editor.curvature_lacunarity = editor.inclination_lacunarity = editor.tilt_lacunarity =
            *options.lacunarity;
    }
    if (options.octaves) {
        editor.curvature_octaves = editor.inclination_octaves = editor.tilt_octaves =
            *options.octaves;
    }
    if (options.persistance) {
        editor.curvature_persistance = editor.inclination_persistance = editor.tilt_persistance =
            *options.persistance;
    }
    if (options.quality) {
        editor.quality = *options.quality;
    }
}

float AngleOf(const Pavix::TrackPiece& piece, const char* alias) {
    return vexaPLY::CastObject<Pavix::Float>(
               piece.SelectAbstractArtifact(alias)->SelectParameter("distortion_angle"),
               "distortion_angle")
        ->GetValue();
}

// The result holds values only, so it outlives the piece and the engine, which SampleRoad destroys
// when it returns.
SampledPiece Sample(const Pavix::TrackPiece& piece, std::uint32_t index, float point_z) {
    const platform::GameObject& object = piece.scene_object.Require();
    const platform::Transform& transform = object.GetTransform();
    const Pavix::PXBlock& block = Pavix::BlockOf(piece);

    SampledPiece sampled;
    sampled.index = index;
    sampled.point_z = point_z;
    sampled.inclination = AngleOf(piece, "inclination");
    sampled.curvature = AngleOf(piece, "curvature");
    sampled.tilt = AngleOf(piece, "tilt");
    sampled.coupling_point = {piece.coupling_point->GetPoint(0), piece.coupling_point->GetPoint(1)};
    sampled.position = transform.GetPosition();
    sampled.rotation = transform.GetRotation();
    sampled.corners = Pavix::CornersOf(block);
    sampled.world_corners = Pavix::WorldCornersOf(block, transform);

    const platform::Mesh& mesh = *object.GetComponent<platform::MeshFilter>()->GetSharedMesh();
    for (platform::Vector3 v : mesh.GetVertices()) {
        sampled.vertices.push_back(transform.TransformPoint(v));
    }
    // A normal is a direction and must not pick up the piece's position, hence the different
    // transform from the one for vertices.
    for (platform::Vector3 n : mesh.GetNormals()) {
        sampled.normals.push_back(transform.TransformDirection(n).Normalized());
    }
    sampled.uv = mesh.GetUv();
    // Stops at the shorter of the two: a mesh with four sub-meshes leaves lists 4 and 5 empty, and
    // sub-meshes past the sixth are ignored.
    for (std::size_t k = 0; k < sampled.triangles.size() && k < mesh.GetSubMeshCount(); ++k) {
        sampled.triangles[k] = mesh.GetTriangles(k);
    }
    return sampled;
}

}  // namespace

SampledRoad SampleRoad(const TrackgenOptions& options) {
    // Declared first so that it is destroyed last, after the template and the last piece held
    // below.
    platform::Engine engine;
    const auto track_template = Pavix::CreateTrackPieceTemplate();
    ApplyOptions(options, *track_template->GetComponent<Pavix::TrackPieceEditor>());
    Pavix::CreateTrackController(track_template);

    SampledRoad road;
    road.seed = options.seed;
    Pavix::RoadDigest digest;
    std::shared_ptr<Pavix::TrackPiece> previous;
    float point_z = 0.0f;
    // The position advances before the spawn, so with step 1 three pieces are sampled at 1, 2 and
    // 3, not from 0. With no pieces the digest covers no corners.
    for (std::uint32_t i = 0; i < options.pieces; ++i) {
        // The spawner's step at time scale 1.
        point_z += options.point_shift_step * 1.0f;
        // `previous` is null for the first piece. The seed stays the same throughout; only
        // `previous` and `point_z` change from call to call.
        previous = Pavix::SpawnTrackPiece(previous, options.seed, point_z);
        road.pieces.push_back(Sample(*previous, i, point_z));
        digest.AddCorners(road.pieces.back().world_corners);
    }
    road.hash = digest.Hex();
    return road;
}

}  // namespace trackgen
