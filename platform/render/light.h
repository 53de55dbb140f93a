// Light: a directional light (the sun) as a scene component. It shines along
// its object's forward axis; the renderer takes the first enabled light active
// in the hierarchy, and the render settings' default sun when there is none.
#pragma once

#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace platform::gfx {

class Light final : public CloneableComponent<Light> {
public:
    Color color = Color::White();
    /// Multiplies the colour; 0 turns the light off. Negative or non-finite
    /// values are drawn as 0.
    float intensity = 1.0f;
};

}  // namespace platform::gfx
