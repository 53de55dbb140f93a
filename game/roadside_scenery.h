// Roadside scenery: lamp posts, trees on rock islets and rock pillars beside
// the road, the things passing by that show how fast the car goes.
//
// PlaceRoadsideScenery decides, from the run's seed and a piece's sample
// position, what stands where beside one piece; the same inputs give the same
// spots on every run. RoadsideScenery, carried by the track piece template and
// so cloned onto every piece, builds those spots on one child of the piece's
// scene object when the piece starts, so they move and end with the piece.
// The lamps are switched by RelightAll once a frame, not by a hook per piece.
// The child's one InstancedMeshRenderer holds every copy of every part (pole,
// lamp, rock, trunk, crown), each copy drawing its part's sub-mesh of one mesh
// that all pieces share, with one material per part: the renderer draws each
// part of the whole road in one call, and a piece adds one object to the
// frame's work, not one per part. Nothing here has a collider: the scenery
// never touches the car or its trigger volume.
//
// Thread: the frame thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/handle.h"
#include "platform/math/vector3.h"
#include "platform/render/instanced_mesh_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/material.h"
#include "platform/scene/mesh.h"

namespace platform {
class Scene;
}

namespace game {

enum class SceneryKind { LAMP_POST, TREE, ROCK };

/// One thing beside the road, in the piece's own space.
struct ScenerySpot {
    SceneryKind kind = SceneryKind::LAMP_POST;
    /// Where it stands: at the road's top face, beside its edge.
    platform::Vector3 foot;
    /// Turn about the vertical; a lamp post's arm reaches over the road at 0 on
    /// the left side and at 180 on the right.
    float yaw_degrees = 0.0f;
    /// Uniform size factor (1 for lamp posts).
    float scale = 1.0f;
    /// 0..1, picks the tint of rocks and crowns.
    float shade = 0.0f;
};

/// The road the scenery stands beside and how much of it there is.
struct SceneryLayout {
    /// The piece's block: width (x), height (y), length (z), centred on its origin.
    platform::Vector3 road_size{10.0f, 3.0f, 50.0f};
    /// Spots on each side of a piece, evenly spread along it; 0 for none, at
    /// most MOST_SPOTS_PER_SIDE.
    int spots_per_side = 2;
    static constexpr int MOST_SPOTS_PER_SIDE = 16;
};

/// The spots beside one piece, both sides, from `seed` and the piece's sample
/// position `point_z`; the same for the same inputs on every run and machine.
/// Throws std::invalid_argument for spots_per_side outside 0..MOST_SPOTS_PER_SIDE
/// or a road size that is not finite and positive.
std::vector<ScenerySpot> PlaceRoadsideScenery(std::uint64_t seed, float point_z,
                                              const SceneryLayout& layout);

/// The parts the scenery is drawn with, in the order of SceneryLook's meshes.
enum class SceneryPart { POLE, LAMP, ROCK, TRUNK, CROWN };
inline constexpr std::size_t SCENERY_PART_COUNT = 5;

/// The look every piece's scenery shares: a low-poly mesh and a material per
/// part, the parts' meshes as the sub-meshes of one, and the lamps' colour by
/// day and their glow by night.
struct SceneryLook {
    std::array<platform::Handle<platform::Mesh>, SCENERY_PART_COUNT> meshes;
    /// Sub-mesh k is meshes[k], in the same space.
    platform::Handle<platform::Mesh> parts;
    std::vector<platform::Material> materials;  // one per part
    platform::Material lamp_glow;               // unlit, bright
};

/// Builds the scenery's meshes (owned by `scene`, so they end with it) and
/// materials.
std::shared_ptr<const SceneryLook> CreateSceneryLook(platform::Scene& scene);

/// Where each part of `spot` goes, in the piece's space; appends to
/// `placements[part]` (out), one entry per drawn copy, whose sub_mesh is the part.
void AddSpotParts(const ScenerySpot& spot, float road_height,
                  std::array<std::vector<platform::gfx::InstancedMeshRenderer::Instance>,
                             SCENERY_PART_COUNT>& placements);

/// The scenery of one piece. Put on the track piece template.
class RoadsideScenery final : public platform::CloneableComponent<RoadsideScenery> {
public:
    /// Spots on each side of every piece: 2 stand about 25 units apart on the
    /// game's 50-unit pieces, 1 is the low density, 0 none. The quality level
    /// (QualityProfile::most_scenery_spots_per_side) may hold it lower.
    int spots_per_side = 2;
    /// Shared by every clone; without it the piece shows no scenery.
    std::shared_ptr<const SceneryLook> look;
    /// Lamps glow once the night (DayLightAt of the run's distance) is above this.
    float lamps_on_above_night = 0.5f;

    /// Reads seed, sample position and block size from the piece's
    /// TrackPieceEditor and builds the child, its lamps lit for the night at the
    /// run's distance. A piece without an editor or without spots shows no scenery.
    void Start() override;
    /// Switches the lamps between their day look and their glow for `night`
    /// (DayLight::night), against lamps_on_above_night.
    void Relight(float night);
    /// Relights the lamps of every started scenery that is still alive. The scenery
    /// itself takes no per-frame hook; WorldLook calls this once a frame.
    static void RelightAll(float night);

    /// The spots per side the piece shows: spots_per_side held to the quality level's.
    int ShownSpotsPerSide() const;

    /// The renderer of the child built by Start, holding every copy of the
    /// piece's scenery grouped by part in SceneryPart order (none before Start,
    /// or when there is nothing to show).
    platform::Handle<platform::gfx::InstancedMeshRenderer> GetCopies() const { return copies_; }

private:
    platform::Handle<platform::gfx::InstancedMeshRenderer> copies_;
    bool has_lamps_ = false;
    bool glowing_ = false;
    // The sceneries with lamps, for RelightAll; dead handles are dropped there.
    static inline std::vector<platform::Handle<RoadsideScenery>> with_lamps_;
};

}  // namespace game
