// triggerDriver: sits on the object that carries the car's trigger volume and
// reports, in the class-wide flag canJump, whether that volume touches the road.
//
// The volume counts the colliders inside it: an enter sets the flag, an exit
// clears it only when no collider is left inside, so driving across the join of
// two road pieces (the volume enters the next piece before it leaves the last)
// keeps the run going. A collider that ends while inside (a piece that expires
// under the car) counts as having left. During the component's first 100 frames
// the flag is always set; those are frames of the reference rate (60 a second) of
// scaled game time, so the grace lasts 100/60 s of play at any frame rate and does
// not run out while the game is paused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene/collider.h"
#include "platform/scene/component.h"

namespace game {

class triggerDriver final : public platform::CloneableComponent<triggerDriver> {
public:
    /// True while the trigger volume is in contact; shared by every instance and
    /// kept across scene loads.
    static inline bool canJump = true;

    /// Frames of the reference rate counted since the component started: the scaled
    /// seconds played since then × REFERENCE_FRAME_RATE, rounded down.
    std::int32_t wwe = 0;

    /// Frames a second that `wwe` counts.
    static constexpr double REFERENCE_FRAME_RATE = 60.0;
    /// While `wwe` is at most this, the flag is set in every frame.
    static constexpr std::int32_t GRACE_FRAMES = 100;

    void Start() override;
    void Update() override;
    /// Logs "wdef".
    void OnTriggerEnter(platform::Collider& other) override;
    /// Logs "wdasfdef".
    void OnTriggerExit(platform::Collider& other) override;

    /// Colliders inside the volume right now.
    std::size_t GetContactCount() const { return inside_.size(); }

private:
    std::vector<platform::Handle<platform::Collider>> inside_;
    double played_seconds_ = 0.0;
};

}  // namespace game
