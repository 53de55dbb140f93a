// The menu's settings panel: master, music and effects volumes and mute.
#pragma once

#include "game/menuscript.h"
#include "game/scenes/ui_layout.h"
#include "platform/game_object.h"

namespace game::scenes {

/// A "Settings" button on `canvas` at `button` that opens the "Settings" panel
/// (one of the menu's `panels`, so Escape closes it): a slider for each volume
/// (0..100) and a mute toggle, each change stored in game::Settings() and heard at
/// once.
void BuildSettingsPanel(platform::Handle<platform::GameObject> canvas,
                        platform::Handle<menuscript> menu, Place button);

}  // namespace game::scenes
