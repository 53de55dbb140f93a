// SpeedStreaks: thin light streaks that run down the sides of the screen once
// the car is fast, more visible the faster it goes: a handful of UI panels, cheap
// on any rasteriser, kept clear of the middle of the screen where the road runs.
// The speed is the one the chase camera sees; with time stopped (paused, crashed)
// the streaks are hidden, as they are with the player's reduce motion on.
#pragma once

#include <vector>

#include "game/camera_control.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_panel.h"

namespace game {

class SpeedStreaks final : public platform::CloneableComponent<SpeedStreaks> {
public:
    /// Where the speed is read.
    platform::Handle<ChaseCamera> camera;
    /// Number of streaks, made under this component's object when it starts; the
    /// quality level may show fewer (QualityProfile::most_speed_streaks).
    int count = 10;
    /// Speeds (units per second) at which streaks appear and reach full strength.
    float threshold = 55.0f;
    float full = 110.0f;
    /// Share of the screen's width on each side that the streaks keep to.
    float margin = 0.16f;

    void Start() override;
    void LateUpdate() override;
    void RemapReferences(const platform::CloneMap& map) override;

    /// Strength of the streaks at `speed`: 0 below the threshold, 1 from `full` on.
    float StrengthAt(float speed) const;

private:
    std::vector<platform::Handle<platform::gfx::UiPanel>> streaks_;
    float travel_ = 0.0f;
};

}  // namespace game
