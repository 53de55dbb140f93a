// InstancedMeshRenderer: draws the mesh of its object's MeshFilter once for
// every entry of `instances`, each copy placed by its own matrix in the
// object's space and tinted by its own colour. Material k draws sub-mesh k, as
// for a MeshRenderer (the rest are not drawn); a copy may name the one sub-mesh
// it draws, so that one renderer holds copies of several parts of one mesh.
//
// The renderer of platform/render gathers every enabled InstancedMeshRenderer of
// the frame and draws all copies of one mesh with one look (program and
// colour) in one instanced draw call, whatever objects they belong to; copies
// outside the view are left out. Meant for many small identical things (posts,
// trees, rocks): it has no collider and takes no part in physics.
#pragma once

#include <vector>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/scene/renderer.h"

namespace platform::gfx {

class InstancedMeshRenderer final : public CloneableComponent<InstancedMeshRenderer, Renderer> {
public:
    struct Instance {
        /// Placement in the object's own space (its transform applies on top).
        Matrix4x4 placement;
        /// Multiplies the material's colour (alpha included).
        Color tint = Color::White();
        /// The one sub-mesh this copy draws; -1 draws every sub-mesh that has a
        /// material. A sub-mesh without a material draws nothing.
        int sub_mesh = -1;
    };
    std::vector<Instance> instances;
};

}  // namespace platform::gfx
