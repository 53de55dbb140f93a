// The game's fixed names and the deployer's settings, and the stored-settings
// store the game's components read and write.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {
class SettingsStore;
}

namespace game {

/// Scene names.
inline constexpr std::string_view MENU_SCENE = "Menu";
inline constexpr std::string_view GAME_SCENE = "Game";
inline constexpr std::string_view SHOP_SCENE = "ball_shop";

/// Stored-settings keys.
inline constexpr std::string_view HIGHSCORE_KEY = "highscore";
inline constexpr std::string_view ADNUM_KEY = "addnumKey";
/// The colour chosen in the shop (an index into BALL_COLOURS of shop_menu.h).
inline constexpr std::string_view BALL_COLOUR_KEY = "ball_colour";
/// The player's frame cap in frames a second; 0 (or absent): as the display shows.
inline constexpr std::string_view MAX_FPS_KEY = "max_fps";

/// The deployer's settings, compiled in from the CMake cache (SEAMROAD_SUPPORT_URL,
/// SEAMROAD_AD_GAME_ID, SEAMROAD_AD_TEST_MODE).
std::string_view SupportAddress();
std::string_view AdGameId();
bool AdTestMode();

/// The store the components use: platform::StoredSettings() unless a test or a tool
/// installed another one with UseSettingsStore.
platform::SettingsStore& Settings();
/// Installs `store` (not owned; null puts platform::StoredSettings() back).
void UseSettingsStore(platform::SettingsStore* store);
/// Counts UseSettingsStore calls: what was read from the store before a change
/// of this number came from another store.
std::uint64_t SettingsStoreGeneration();

/// The frame cap stored under MAX_FPS_KEY, 0 when absent. A negative value is
/// logged as a warning that names the key and counts as 0 (no cap).
int StoredFrameCap();

}  // namespace game
