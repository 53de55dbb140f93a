// The menu's settings panel: master, music and effects volumes, mute and the
// picture's quality.
#pragma once

#include "game/menuscript.h"
#include "game/scenes/ui_layout.h"
#include "platform/scene/game_object.h"

namespace game::scenes {

/// A "Settings" button on `canvas` at `button` that opens the "Settings" panel
/// (one of the menu's `panels`, so Escape closes it): a slider for each volume
/// (0..100), a mute toggle and a button that cycles the quality (Auto, Low, High),
/// each change stored in game::Settings() and heard or seen at once.
void BuildSettingsPanel(platform::Handle<platform::GameObject> canvas,
                        platform::Handle<menuscript> menu, Place button);

}  // namespace game::scenes
