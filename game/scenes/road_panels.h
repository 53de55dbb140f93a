// The menu's road choice and Records panels, each opened by a button of the
// menu and closed by its own Close button (or Escape, as one of the menu's panels).
#pragma once

#include "game/menuscript.h"
#include "game/scenes/ui_layout.h"
#include "platform/scene/game_object.h"

namespace game::scenes {

/// A "Road: ..." button on `canvas` at `button` and the "Roads" panel it opens:
/// the classic road, a new random road, today's road, and a code field with a
/// button that drives the typed code. Adds the panel to `menu`'s panels.
void BuildRoadPanel(platform::Handle<platform::GameObject> canvas,
                    platform::Handle<menuscript> menu, Place button);

/// A "Records" button on `canvas` at `button` and the "Records" panel it opens.
/// Adds the panel to `menu`'s panels.
void BuildRecordsPanel(platform::Handle<platform::GameObject> canvas,
                       platform::Handle<menuscript> menu, Place button);

}  // namespace game::scenes
