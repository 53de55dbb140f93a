// The road's shader ("Road"): lit and fogged like "Standard", and it paints the
// markings of RenderSettings::road from the texture coordinates of a road
// piece's top face (u across from the left edge, v along from the back end).
#pragma once

#include "platform/scene/shader.h"

namespace platform::gfx {

/// The shader registered as "Road" (registered on first use; thread-safe).
const Shader& RoadShader();

}  // namespace platform::gfx
