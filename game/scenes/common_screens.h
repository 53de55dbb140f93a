// What every scene carries besides its own screens: the log console (hidden
// until the back-quote key or three fingers open it) and the player's frame cap.
#pragma once

namespace game::scenes {

/// Builds the console's UI object "LogConsole" with its keeper, and the
/// "PlayerFrameCap" object, in the scene being built.
void BuildCommonScreens();

}  // namespace game::scenes
