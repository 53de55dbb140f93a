// WorldBackdrop: the world around the floating road, cheap enough for a
// software rasteriser. A coarse ground far below the road, shaped by Perlin
// noise (the noise the road's own curves come from), and two rings of hills at
// the horizon, each one mesh. All of it moves with the car: the hills keep
// their distance like a backdrop; the ground's grid keeps its vertices at
// fixed places in the world (it is rebuilt when the car crosses a cell), so it
// streams past below and shows how high and how fast the car goes.
//
// MakeWorldBackdrop builds the objects; the component moves them each frame.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/mesh.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace game {

class WorldBackdrop final : public platform::CloneableComponent<WorldBackdrop> {
public:
    /// What the backdrop moves with; when none at Start, the object tagged
    /// `follow_tag` (the car), and with neither it stays where it is.
    platform::Handle<platform::Transform> follow;
    std::string follow_tag = "Player";
    /// The objects it moves: the ground grid and the hills' rings (one object).
    platform::Handle<platform::Transform> ground;
    platform::Handle<platform::Transform> hills;
    platform::Handle<platform::Mesh> ground_mesh;
    std::uint64_t seed = 0;
    /// The ground lies this far below the followed object, which it follows up
    /// over about `height_lag` seconds, so that a climb still reads. Going down
    /// it leads instead: it lies below where the object will be `height_lag`
    /// seconds on, so that the road ahead, lower than the car, stays above it.
    float depth = 45.0f;
    float height_lag = 3.0f;
    /// Grid of ground_cells × ground_cells cells of ground_cell units each at
    /// High quality; a level with fewer cells (QualityProfile::ground_cells)
    /// covers the same square with larger ones.
    float ground_cell = 50.0f;
    int ground_cells = 28;

    void Start() override;
    void LateUpdate() override;

    /// The ground's height above its base at world (x, z), in units.
    static float GroundHeight(std::uint64_t seed, float x, float z);
    /// A hill ring's height above the road at `angle` (radians from +z towards +x),
    /// between `low` and `high`; periodic in the angle.
    static float HillHeight(std::uint64_t seed, int ring, float angle, float low, float high);
    /// Fills `mesh` with the ground grid whose corner cell starts at world
    /// (x0, z0) (the mesh in the ground object's space, at (x0, z0)).
    void BuildGround(platform::Mesh& mesh, float x0, float z0) const;
    /// The cells on a side of the grid the quality level shows.
    int ShownGroundCells() const;

private:
    void BuildGrid(platform::Mesh& mesh, float x0, float z0, int cells, float cell) const;
    static float Snap(float v, float cell);
    int built_cells_ = 0;
    float base_height_ = 0.0f;
    float last_height_ = 0.0f;
    float falling_speed_ = 0.0f;
    float built_x_ = 0.0f, built_z_ = 0.0f;
    bool built_ = false;
};

struct WorldBackdropParts {
    platform::Handle<platform::MeshRenderer> ground;
    platform::Handle<platform::MeshRenderer> near_hills;
    platform::Handle<platform::MeshRenderer> far_hills;
};

/// Builds the ground and the hills, their meshes owned by `scene`, following
/// the object tagged "Player"; answers their renderers (for WorldLook to colour).
WorldBackdropParts MakeWorldBackdrop(platform::Scene& scene, std::uint64_t seed);

}  // namespace game
