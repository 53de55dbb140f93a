// Renderer: the base of components that draw their object; holds the materials,
// one per sub-mesh of what it draws (material k draws sub-mesh k; with fewer
// materials than sub-meshes the rest are not drawn). Drawing itself belongs to
// the renderer of platform/render, which reads these components each frame.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/material.h"

namespace platform {

class Renderer : public Component {
public:
    std::vector<Material> materials;

protected:
    Renderer() = default;
    Renderer(const Renderer&) = default;
};

}  // namespace platform
