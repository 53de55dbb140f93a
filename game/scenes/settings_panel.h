// The menu's settings panel, in four pages: Sound (master, music and effects
// volumes, mute), Picture (quality, frame cap, text size, colours), Controls
// (steering sensitivity, touch controls, hand, reduce motion) and Keys (the
// keys of steer left / right, pause and retry, each rebound by "press a key").
#pragma once

#include "game/menuscript.h"
#include "game/scenes/ui_layout.h"
#include "platform/scene/game_object.h"

namespace game::scenes {

/// A "Settings" button on `canvas` at `button` that opens the "Settings" panel
/// (one of the menu's `panels`, so Escape closes it). The panel shows one page
/// at a time (objects named "...Page" under it), chosen by the tabs at its top;
/// each change is stored in game::Settings() and heard or seen at once.
void BuildSettingsPanel(platform::Handle<platform::GameObject> canvas,
                        platform::Handle<menuscript> menu, Place button);

}  // namespace game::scenes
