// ProceduralMesh: the abstract artifact that carries a generated PXMesh.
#pragma once

#include <memory>

#include "framework/vp_abstract.h"
#include "mesh/px_mesh.h"

namespace Pavix {

class ProceduralMesh : public vexaPLY::vPAbstract {
public:
    using vPAbstract::vPAbstract;

    /// The generated mesh; absent until a generator fills it.
    std::shared_ptr<PXMesh> mesh;

    /// Holds nothing to release.
    void Terminate() override {}

protected:
    /// Adds no parameters.
    void Setup() override {}
};

}  // namespace Pavix
