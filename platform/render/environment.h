// Environment: a scene's own look, as a scene component. While one is enabled
// and active in the hierarchy, the renderer draws with its settings instead of
// its own (the first such one when there are several), so a game component can
// change the sky, fog, ambient light and road paint from frame to frame.
#pragma once

#include "platform/render/render_settings.h"
#include "platform/scene/component.h"

namespace platform::gfx {

class Environment final : public CloneableComponent<Environment> {
public:
    RenderSettings settings;
};

}  // namespace platform::gfx
