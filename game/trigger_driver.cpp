#include "game/trigger_driver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"

namespace game {

void triggerDriver::Start() {
    // The flag outlives a scene, so a false left by an earlier run is reset here.
    canJump = true;
}

void triggerDriver::Update() {
    // Physics reports no exit for a collider destroyed while inside; it has left.
    const bool had_contact = !inside_.empty();
    std::erase_if(inside_, [](const platform::Handle<platform::Collider>& c) {
        return !c.IsLive() || c->IsDestroyPending() || c->GetGameObject().IsDestroyPending();
    });
    if (had_contact && inside_.empty())
        canJump = false;
    played_seconds_ += platform::Time::Current().GetDeltaTime();
    // The steps of a frame rate that divides the reference one sum to whole frames
    // only up to rounding; the small allowance keeps such a sum from counting one short.
    const double frames = std::floor(played_seconds_ * REFERENCE_FRAME_RATE + 1e-4);
    wwe = static_cast<std::int32_t>(
        std::min(frames, static_cast<double>(std::numeric_limits<std::int32_t>::max())));
    if (wwe <= GRACE_FRAMES)
        canJump = true;
}

void triggerDriver::OnTriggerEnter(platform::Collider& other) {
    const auto handle = platform::Handle<platform::Collider>::Of(other);
    if (std::find(inside_.begin(), inside_.end(), handle) == inside_.end())
        inside_.push_back(handle);
    canJump = true;
    platform::LogInfo("wdef");
}

void triggerDriver::OnTriggerExit(platform::Collider& other) {
    std::erase(inside_, platform::Handle<platform::Collider>::Of(other));
    if (inside_.empty())
        canJump = false;
    platform::LogInfo("wdasfdef");
}

}  // namespace game
