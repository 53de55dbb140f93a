/*
 * Enter and exit events keep a list of touching colliders, and Update prunes dead ones and applies
 * the start-up grace period.
 */
#include "game/trigger_driver.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/log.h"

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
    ++wwe;
    // Comes after the pruning so that it wins: frame 100 still forces true, frame 101 does not.
    if (wwe <= 100)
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
