// MeshRenderer: draws the mesh of its object's MeshFilter with its materials.
#pragma once

#include "platform/scene/renderer.h"

namespace platform {

class MeshRenderer final : public CloneableComponent<MeshRenderer, Renderer> {};

}  // namespace platform
