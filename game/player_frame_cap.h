// PlayerFrameCap: holds the window to the player's frame cap (the "max_fps"
// setting) while its scene runs, read every frame so a change in the settings
// panel applies at once. Needs a platform::gfx::FrameRateCap on its object.
#pragma once

#include "platform/scene/component.h"

namespace game {

class PlayerFrameCap final : public platform::CloneableComponent<PlayerFrameCap> {
public:
    /// Copies CurrentPlayerSettings().frame_cap into its object's FrameRateCap
    /// (0 caps nothing).
    void Update() override;
};

}  // namespace game
