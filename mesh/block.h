// Block: the artifact that describes a box by three Float parameters, "width"
// (x), "height" (y) and "length" (z), and holds the PXBlock a BlockGenerator made
// from them.
#pragma once

#include <memory>

#include "mesh/procedural_mesh.h"
#include "mesh/px_block.h"

namespace Pavix {

class Block : public ProceduralMesh {
public:
    using ProceduralMesh::ProceduralMesh;

    /// The generated box; absent until a BlockGenerator runs, replaced by each run.
    /// The artifact never releases the block's engine meshes: whoever shows them
    /// does so (PXBlock::ReleaseEngineMeshes on the frame thread).
    std::shared_ptr<PXBlock> block;

    /// Holds nothing to release.
    void Terminate() override {}

protected:
    /// Adds "width" 10, "height" 3 and "length" 8 (current and default values).
    void Setup() override;
};

}  // namespace Pavix
