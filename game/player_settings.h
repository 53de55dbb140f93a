// The player's settings beside the sound and the quality: steering sensitivity,
// the on-screen controls and their hand, reduce motion, the colour-blind-safe
// palette, the text size, the frame cap and the keys of the game's actions.
//
// Each is an integer in game::Settings() under its own key. Reading never writes:
// a stored value out of range is logged as a warning that names its key and the
// value used instead (the nearest one in range, or the default), and the file
// keeps what it holds until the player changes that setting. Components read
// CurrentPlayerSettings() every frame, so a change applies at once.
//
// Thread: the frame thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/color.h"
#include "platform/scene/input.h"

namespace game {

/// Stored-settings keys.
inline constexpr std::string_view STEER_SENSITIVITY_KEY = "steer_sensitivity";
inline constexpr std::string_view CONTROLS_KEY = "controls";
inline constexpr std::string_view LEFT_HANDED_KEY = "left_handed";
inline constexpr std::string_view REDUCE_MOTION_KEY = "reduce_motion";
inline constexpr std::string_view PALETTE_KEY = "palette";
inline constexpr std::string_view TEXT_SIZE_KEY = "text_size";
inline constexpr std::string_view KEY_STEER_LEFT_KEY = "key_steer_left";
inline constexpr std::string_view KEY_STEER_RIGHT_KEY = "key_steer_right";
inline constexpr std::string_view KEY_PAUSE_KEY = "key_pause";
inline constexpr std::string_view KEY_RETRY_KEY = "key_retry";

/// Steering sensitivity in percent of the car's turning rate.
inline constexpr int MIN_STEER_SENSITIVITY = 50;
inline constexpr int MAX_STEER_SENSITIVITY = 200;
/// The frame caps the settings panel offers (0: as the display shows).
inline constexpr std::array<int, 4> FRAME_CAP_CHOICES = {0, 30, 60, 120};
/// Most frames a second a stored cap may ask for.
inline constexpr int MAX_FRAME_CAP = 1000;

/// How a finger steers: a touch on the left or right half, or an on-screen stick.
enum class TouchControls { HALVES = 0, JOYSTICK = 1 };
/// The colours of the road's markings and the UI's accents.
enum class Palette { STANDARD = 0, COLOUR_SAFE = 1 };
/// Text sizes: the UI font at 1, 1.2 and 1.4 times its size.
enum class TextSize { NORMAL = 0, LARGE = 1, LARGEST = 2 };
/// The game's actions that keys are bound to.
enum class Action { STEER_LEFT = 0, STEER_RIGHT = 1, PAUSE = 2, RETRY = 3 };
inline constexpr int ACTION_COUNT = 4;

struct PlayerSettings {
    int steer_sensitivity = 100;
    TouchControls controls = TouchControls::HALVES;
    /// Mirrors the on-screen controls (the stick, the pause button) to the other side.
    bool left_handed = false;
    /// No camera shake, no widening of the view with speed, no speed streaks.
    bool reduce_motion = false;
    Palette palette = Palette::STANDARD;
    TextSize text_size = TextSize::NORMAL;
    /// Frames a second at most; 0: as the display shows (stored under MAX_FPS_KEY).
    int frame_cap = 0;
    /// Key of each Action, by its value.
    std::array<platform::Key, ACTION_COUNT> keys = {platform::Key::A, platform::Key::D,
                                                    platform::Key::P, platform::Key::SPACE};

    platform::Key KeyFor(Action action) const { return keys[static_cast<std::size_t>(action)]; }
    bool operator==(const PlayerSettings&) const = default;
};

/// The settings as stored in game::Settings() (see above for bad values).
PlayerSettings LoadPlayerSettings();
/// Writes every key of `settings` to game::Settings() and makes it the current
/// settings, applied at once. Values out of range are refused before anything
/// is written: std::invalid_argument names the setting and its range.
void StorePlayerSettings(const PlayerSettings& settings);
/// The settings in force: loaded at first use and again whenever another store
/// is installed (UseSettingsStore), replaced by StorePlayerSettings.
const PlayerSettings& CurrentPlayerSettings();
/// Forgets the loaded settings, so the next CurrentPlayerSettings reads the store.
void ReloadPlayerSettings();

/// The factor on the UI font for `size`.
float TextScaleOf(TextSize size);

/// "Steer left", "Steer right", "Pause", "Retry".
std::string_view ActionName(Action action);
/// What the game itself uses `key` for when no action may take it ("opens the log
/// console"), or none for a key free to bind.
std::optional<std::string_view> ReservedKeyUse(platform::Key key);
/// Binds `key` to `action` in `settings`. Refuses (and changes nothing) a key the
/// game keeps for itself or that another action holds; answers the message that
/// says so, or none when bound.
std::optional<std::string> BindKey(PlayerSettings& settings, Action action, platform::Key key);

/// The road's markings in `palette`: edge and centre lines, the kerb's two colours.
struct MarkingColours {
    platform::Color paint;
    platform::Color kerb;
    platform::Color kerb_alternate;
};
MarkingColours MarkingColoursOf(Palette palette);
/// The UI's accent for warnings and errors, and for good news (a new best).
platform::Color WarningAccentOf(Palette palette);
platform::Color HighlightAccentOf(Palette palette);

}  // namespace game
