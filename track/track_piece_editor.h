// TrackPieceEditor: the scene component holding the editable settings of one
// track piece. The track piece template carries it, so every cloned piece has its
// own copy; the spawner writes `seed` and `point.z`, then runs Setup, which pushes
// every setting into the parameters of the piece's four abstract artifacts.
// Destroying the component (with its scene object) terminates the piece.
//
// Thread: the frame thread only.
#pragma once

#include <cstdint>

#include "platform/base/handle.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "track/artifact_data_access.h"

namespace Pavix {

class TrackPieceEditor final : public platform::CloneableComponent<TrackPieceEditor> {
public:
    /// Link to the piece, set by Setup.
    platform::Handle<ArtifactDataAccess> artifact;
    /// The piece's seed.
    std::uint64_t seed = 666;
    /// Noise sampling point shared by the three distortions.
    platform::Vector3 point{0.0f, 0.0f, 0.0f};
    /// Noise quality shared by the three distortions (0 fast, 1 standard, 2 best).
    std::uint32_t quality = 1;
    /// Block width (x), height (y) and length (z).
    platform::Vector3 size{10.0f, 3.0f, 5.0f};
    /// Start (x) and end (y) angle in degrees; 90 leaves the direction unchanged.
    platform::Vector2 curvature_angle_range{90.0f, 90.0f};
    float curvature_frequency = 0.01f;
    float curvature_lacunarity = 0.2f;
    std::int32_t curvature_octaves = 3;
    float curvature_persistance = 1.0f;
    platform::Vector2 inclination_angle_range{90.0f, 90.0f};
    float inclination_frequency = 0.01f;
    float inclination_lacunarity = 0.2f;
    std::int32_t inclination_octaves = 3;
    float inclination_persistance = 1.0f;
    platform::Vector2 tilt_angle_range{90.0f, 90.0f};
    float tilt_frequency = 0.01f;
    float tilt_lacunarity = 0.2f;
    std::int32_t tilt_octaves = 3;
    float tilt_persistance = 1.0f;

    /// Links to the piece through the scene object's ArtifactDataAccess (which then
    /// holds the piece), sets the piece's seed to `seed` and writes the current
    /// values of the 33 parameters: "width", "height", "length" of "block"; then for
    /// "curvature", "inclination" and "tilt" in that order "point_x", "point_y",
    /// "point_z", "start_angle", "end_angle", "quality", "frequency", "lacunarity",
    /// "octaves", "persistance". Defaults are not touched. Stops at the first
    /// failure, keeping what it wrote: vexaPLY::MissingObjectError for a missing
    /// ArtifactDataAccess, piece, abstract artifact or parameter,
    /// vexaPLY::InvalidCastError for one of another class.
    void Setup();

    /// Terminates the linked piece; nothing when Setup never ran.
    void OnDestroy() override;

    /// A clone of a piece's scene object links to the clone's own
    /// ArtifactDataAccess, never to the original piece.
    void RemapReferences(const platform::CloneMap& map) override { artifact = map.Map(artifact); }
};

}  // namespace Pavix
