/*
 * Each update copies the current frame cap onto its object's FrameRateCap as a float, doing
 * nothing when no live one is found.
 */
#include "game/player_frame_cap.h"

#include "game/player_settings.h"
#include "platform/render/frame_pacer.h"
#include "platform/scene/game_object.h"

namespace game {

void PlayerFrameCap::Update() {
    const platform::Handle<platform::gfx::FrameRateCap> cap =
        GetGameObject().GetComponent<platform::gfx::FrameRateCap>();
    if (cap.IsLive())
        cap->frames_per_second = static_cast<float>(CurrentPlayerSettings().frame_cap);
}

}  // namespace game
