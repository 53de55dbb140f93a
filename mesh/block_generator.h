// BlockGenerator: turns a Block's "width", "height" and "length" into a PXBlock
// centred on the origin: eight corners and six four-vertex faces, each with its
// outward normal, texture coordinates and two triangles that face outward
// (clockwise seen from outside, in the engine's left-handed, y-up axes).
//
// Uses no random numbers and no engine object: the same sizes always give the
// same block, and it may run on any thread.
#pragma once

#include <memory>

#include "mesh/procedural_mesh_generator.h"
#include "mesh/px_block.h"

namespace Pavix {

class BlockGenerator : public ProceduralMeshGenerator {
public:
    using ProceduralMeshGenerator::ProceduralMeshGenerator;

    /// Stores a new PXBlock in `resource`'s `block`, made from the current values of
    /// its "width", "height" and "length" Float parameters (the previous block is
    /// dropped, not cleared; the seed is not read). Sizes are not checked: zero gives
    /// a flat box, a negative size mirrors the box so its faces point inward.
    /// Fails before storing anything: vexaPLY::MissingObjectError when `resource` or
    /// one of the parameters is absent, vexaPLY::InvalidCastError when `resource` is
    /// not a Block or a parameter is not a Float.
    void Generate(const std::shared_ptr<vexaPLY::vPResource>& resource) override;

private:
    std::shared_ptr<PXBlock> Block(float width, float height, float length);
};

}  // namespace Pavix
