/*
 * Makes a pool of panels at start and, late in each frame, shows, places and tints them according
 * to the camera's speed. One running distance drives the whole pool; each streak's lane, pace and
 * starting phase come from its index, so no state per streak is needed beyond its panel handle.
 */
#include "game/speed_streaks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/player_settings.h"
#include "game/quality.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace game {

namespace {
/// A fixed spread of values in [0, 1) for streak `index` (the golden ratio's steps).
float Spread(int index, float salt) {
    // Dropping the whole part leaves the fraction: index 2 with salt 0.13 gives 1.366, hence
    // 0.366. Different salts give one streak unrelated-looking lane, pace and phase.
    const float value = static_cast<float>(index) * 0.618034f + salt;
    return value - std::floor(value);
}
}  // namespace

void SpeedStreaks::RemapReferences(const platform::CloneMap& map) {
    camera = map.Map(camera);
}

float SpeedStreaks::StrengthAt(float speed) const {
    // Equal or reversed limits would divide by zero or invert the ramp, so they act as a plain
    // switch at the threshold.
    if (full <= threshold)
        return speed >= threshold ? 1.0f : 0.0f;
    // With the defaults 55 and 110, a speed of 82.5 gives 0.5.
    return std::clamp((speed - threshold) / (full - threshold), 0.0f, 1.0f);
}

void SpeedStreaks::Start() {
    for (int i = 0; i < count; ++i) {
        platform::Handle<platform::GameObject> streak =
            platform::GameObject::Create("Streak" + std::to_string(i));
        streak->GetTransform().SetParent(GetGameObject().GetTransformHandle(), false);
        platform::Handle<platform::gfx::UiPanel> panel =
            streak->AddComponent<platform::gfx::UiPanel>();
        panel->corner_radius = 0.0f;
        streak->SetActive(false);
        streaks_.push_back(panel);
    }
}

void SpeedStreaks::LateUpdate() {
    const float dt = platform::Time::Current().GetDeltaTime();
    const bool moving = camera.IsLive() && dt > 0.0f && !CurrentPlayerSettings().reduce_motion;
    const float strength = moving ? StrengthAt(camera->GetSpeed()) : 0.0f;
    const float speed = camera.IsLive() ? camera->GetSpeed() : 0.0f;
    // At speed 100 this grows by 2 a second. Wrapping keeps the number small enough for a float to
    // still register one frame's step.
    travel_ = std::fmod(travel_ + dt * speed * 0.02f, 1000.0f);
    // A negative limit must become 0 before the cast, or it would turn into a huge unsigned number
    // and show the whole pool.
    const auto most = static_cast<std::size_t>(
        std::max(QualityProfileOf(CurrentQuality()).most_speed_streaks, 0));
    for (std::size_t i = 0; i < streaks_.size(); ++i) {
        platform::gfx::UiPanel* panel = streaks_[i].Get();
        if (panel == nullptr)
            continue;
        const bool shown = strength > 0.0f && i < most;
        // Switches the object only when its state changes, not on each frame.
        if (panel->GetGameObject().IsActiveSelf() != shown)
            panel->GetGameObject().SetActive(shown);
        if (!shown)
            continue;
        const int index = static_cast<int>(i);
        // Half on each side; each runs down from the middle height to the bottom.
        const bool left = index % 2 == 0;
        const float lane = Spread(index, 0.13f) * margin;
        // With the default margin of 0.16 the left lanes lie between 0.015 and 0.175, and the
        // right ones mirror them.
        const float x = left ? 0.015f + lane : 0.985f - lane;
        const float pace = 0.7f + 0.6f * Spread(index, 0.57f);
        // The fraction restarts at 1, so y runs from 0.35 to just under 1.05 and a streak's centre
        // passes the bottom edge before it starts again.
        const float y = 0.35f + 0.7f * std::fmod(Spread(index, 0.31f) + travel_ * pace, 1.0f);
        const float length = 40.0f + 90.0f * strength;
        panel->rect = platform::gfx::UiRect::Centered(x, y, 2.5f, length);
        panel->color = {0.92f, 0.95f, 1.0f, 0.18f + 0.32f * strength};
    }
}

}  // namespace game
