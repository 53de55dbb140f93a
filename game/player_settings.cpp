/*
 * Keeps one copy of the player's settings in memory and in step with the settings store.
 * CurrentPlayerSettings fills that cache through LoadPlayerSettings when it is empty, forgotten or
 * from another store generation, while StorePlayerSettings validates, writes the store and refills
 * the cache itself. Both routes end by handing the text scale to the GUI. Loading replaces bad
 * values and warns, whereas storing throws on them; both, like BindKey, consult the same table of
 * reserved keys.
 */
#include "game/player_settings.h"

#include <algorithm>
#include <stdexcept>

#include "game/game_settings.h"
#include "platform/base/log.h"
#include "platform/services/settings_store.h"
#include "platform/ui/gui_context.h"

namespace game {
namespace {

using platform::Key;

// Indexed by the value of Action, as is PlayerSettings::keys, so the order here must follow the
// enum.
constexpr std::array<std::string_view, ACTION_COUNT> kKeyKeys = {
    KEY_STEER_LEFT_KEY, KEY_STEER_RIGHT_KEY, KEY_PAUSE_KEY, KEY_RETRY_KEY};

struct Reserved {
    Key key;
    // A phrase that reads on after the key's name, since the messages join the two with a space.
    std::string_view use;
};
// Keys the game answers to whatever the bindings say.
constexpr Reserved kReserved[] = {
    {Key::ESCAPE, "pauses and goes back"},   {Key::BACK_QUOTE, "opens the log console"},
    {Key::TAB, "shows the node view"},       {Key::F3, "shows the frame figures"},
    {Key::F11, "toggles full screen"},       {Key::F12, "takes a screenshot"},
    {Key::LEFT_ARROW, "always steers left"}, {Key::RIGHT_ARROW, "always steers right"},
    {Key::RETURN, "always retries"},
};

void Warn(std::string_view key, int stored, const std::string& rule, int used) {
    platform::LogWarning("settings: \"" + std::string(key) + "\" is " + std::to_string(stored) +
                         "; " + rule + ", so " + std::to_string(used) + " is used");
}

// The stored integer under `key` when it lies in [low, high]; otherwise a warning
// and `fallback` (the clamped value or the default, as the caller chose).
int ReadChecked(const platform::SettingsStore& store, std::string_view key, int default_value,
                int low, int high, bool clamp, const std::string& rule) {
    const int stored = store.GetInt(key, default_value);
    if (stored >= low && stored <= high)
        return stored;
    // Clamping suits quantities and the default suits choices: a stored sensitivity of 500 becomes
    // 200, while a stored palette of 7 becomes 0.
    const int used = clamp ? std::clamp(stored, low, high) : default_value;
    Warn(key, stored, rule, used);
    return used;
}

// A stored value other than 0 or 1 warns and reads as off, not as true.
bool ReadFlag(const platform::SettingsStore& store, std::string_view key) {
    return ReadChecked(store, key, 0, 0, 1, false, "it is 0 (off) or 1 (on)") == 1;
}

struct Cache {
    bool loaded = false;
    // The store generation the settings were read from or written to; a different current value
    // means they belong to another store.
    std::uint64_t store_generation = 0;
    PlayerSettings settings;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Must run whenever the cached settings change, because the GUI holds its own text scale and does
// not see the cache.
void Apply(const PlayerSettings& settings) {
    platform::gfx::GuiContext::SetTextScale(TextScaleOf(settings.text_size));
}

void Require(bool ok, std::string_view what, std::string_view range) {
    if (!ok)
        throw std::invalid_argument("settings: " + std::string(what) + " must be " +
                                    std::string(range));
}

}  // namespace

// Reads the store and builds a fresh value without touching the cache or the GUI;
// CurrentPlayerSettings does both.
PlayerSettings LoadPlayerSettings() {
    const PlayerSettings defaults;
    const platform::SettingsStore& store = Settings();
    PlayerSettings settings;
    settings.steer_sensitivity =
        ReadChecked(store, STEER_SENSITIVITY_KEY, defaults.steer_sensitivity, MIN_STEER_SENSITIVITY,
                    MAX_STEER_SENSITIVITY, true,
                    "a steering sensitivity lies in " + std::to_string(MIN_STEER_SENSITIVITY) +
                        ".." + std::to_string(MAX_STEER_SENSITIVITY) + " percent");
    // The range check comes before the cast, so only 0 or 1 can become a TouchControls.
    settings.controls = static_cast<TouchControls>(ReadChecked(
        store, CONTROLS_KEY, 0, 0, 1, false, "it is 0 (touch halves) or 1 (on-screen stick)"));
    settings.left_handed = ReadFlag(store, LEFT_HANDED_KEY);
    settings.reduce_motion = ReadFlag(store, REDUCE_MOTION_KEY);
    settings.palette = static_cast<Palette>(ReadChecked(
        store, PALETTE_KEY, 0, 0, 1, false, "it is 0 (standard) or 1 (colour-blind safe)"));
    // Clamped, unlike the other enums, because the sizes are ordered: a stored 5 becomes 2, the
    // largest.
    settings.text_size = static_cast<TextSize>(
        ReadChecked(store, TEXT_SIZE_KEY, 0, 0, 2, true, "a text size is 0, 1 or 2"));
    settings.frame_cap = ReadChecked(
        store, MAX_FPS_KEY, 0, 0, MAX_FRAME_CAP, true,
        "a frame cap is 0 (none) or 1.." + std::to_string(MAX_FRAME_CAP) + " frames a second");

    // Each key on its own first; then one action per key, or the default keys.
    for (int i = 0; i < ACTION_COUNT; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const int fallback = static_cast<int>(defaults.keys[index]);
        const int stored = store.GetInt(kKeyKeys[index], fallback);
        // Checked as an integer before the cast, so that the key lookups below get only values
        // inside the enum. On `continue` the action keeps the default key it was constructed with.
        if (stored < 0 || stored >= static_cast<int>(Key::COUNT)) {
            Warn(kKeyKeys[index], stored, "it is not a key", fallback);
            continue;
        }
        const auto key = static_cast<Key>(stored);
        if (const auto use = ReservedKeyUse(key)) {
            Warn(kKeyKeys[index], stored,
                 std::string(platform::KeyName(key)) + " " + std::string(*use), fallback);
            continue;
        }
        settings.keys[index] = key;
    }
    // Clashes are sought only after every key is settled, since a default can cause one: steer
    // left stored as D clashes with steer right left at its default D.
    for (std::size_t i = 0; i < settings.keys.size(); ++i) {
        for (std::size_t j = i + 1; j < settings.keys.size(); ++j) {
            if (settings.keys[i] != settings.keys[j])
                continue;
            platform::LogWarning("settings: \"" + std::string(kKeyKeys[i]) + "\" and \"" +
                                 std::string(kKeyKeys[j]) + "\" both hold " +
                                 std::string(platform::KeyName(settings.keys[i])) +
                                 "; a key does one thing, so the default keys are used");
            // All the keys go back together, because resetting just one of the pair could clash
            // with a third action's key. Returning here also limits this to one warning.
            settings.keys = defaults.keys;
            return settings;
        }
    }
    return settings;
}

// All checks come before the first write, so a refused value leaves the store, the cache and the
// text scale as they were.
void StorePlayerSettings(const PlayerSettings& settings) {
    Require(settings.steer_sensitivity >= MIN_STEER_SENSITIVITY &&
                settings.steer_sensitivity <= MAX_STEER_SENSITIVITY,
            "the steering sensitivity", "50..200 percent");
    Require(settings.frame_cap >= 0 && settings.frame_cap <= MAX_FRAME_CAP, "the frame cap",
            "0..1000 frames a second");
    Require(static_cast<int>(settings.controls) >= 0 && static_cast<int>(settings.controls) <= 1,
            "the touch controls", "0 or 1");
    Require(static_cast<int>(settings.palette) >= 0 && static_cast<int>(settings.palette) <= 1,
            "the palette", "0 or 1");
    Require(static_cast<int>(settings.text_size) >= 0 && static_cast<int>(settings.text_size) <= 2,
            "the text size", "0, 1 or 2");
    for (std::size_t i = 0; i < settings.keys.size(); ++i) {
        const Key key = settings.keys[i];
        // The range tests come first and short-circuit, so ReservedKeyUse is asked only about real
        // keys.
        Require(static_cast<int>(key) >= 0 && key < Key::COUNT && !ReservedKeyUse(key),
                "a bound key", "a key the game does not keep for itself");
        // Starting at i + 1 compares each pair once and never a key with itself.
        for (std::size_t j = i + 1; j < settings.keys.size(); ++j)
            Require(settings.keys[j] != key, "each bound key", "different from the others");
    }

    platform::SettingsStore& store = Settings();
    store.SetInt(STEER_SENSITIVITY_KEY, settings.steer_sensitivity);
    store.SetInt(CONTROLS_KEY, static_cast<int>(settings.controls));
    store.SetInt(LEFT_HANDED_KEY, settings.left_handed ? 1 : 0);
    store.SetInt(REDUCE_MOTION_KEY, settings.reduce_motion ? 1 : 0);
    store.SetInt(PALETTE_KEY, static_cast<int>(settings.palette));
    store.SetInt(TEXT_SIZE_KEY, static_cast<int>(settings.text_size));
    store.SetInt(MAX_FPS_KEY, settings.frame_cap);
    for (std::size_t i = 0; i < settings.keys.size(); ++i)
        store.SetInt(kKeyKeys[i], static_cast<int>(settings.keys[i]));

    Cache& cache = TheCache();
    cache.settings = settings;
    cache.loaded = true;
    // Recording the generation keeps the next CurrentPlayerSettings from loading again what was
    // just written.
    cache.store_generation = SettingsStoreGeneration();
    Apply(settings);
}

// The reference is to the shared cache, so its contents change with a later store or reload; take
// a copy to edit settings or compare old with new.
const PlayerSettings& CurrentPlayerSettings() {
    Cache& cache = TheCache();
    if (!cache.loaded || cache.store_generation != SettingsStoreGeneration()) {
        cache.settings = LoadPlayerSettings();
        cache.loaded = true;
        cache.store_generation = SettingsStoreGeneration();
        Apply(cache.settings);
    }
    return cache.settings;
}

// Only marks the cache as stale: the store is read and the text scale updated at the next
// CurrentPlayerSettings call.
void ReloadPlayerSettings() {
    TheCache().loaded = false;
}

float TextScaleOf(TextSize size) {
    switch (size) {
        case TextSize::LARGE:
            return 1.2f;
        case TextSize::LARGEST:
            return 1.4f;
        case TextSize::NORMAL:
            break;
    }
    // NORMAL arrives here through its break, and so would a value outside the enum.
    return 1.0f;
}

std::string_view ActionName(Action action) {
    switch (action) {
        case Action::STEER_LEFT:
            return "Steer left";
        case Action::STEER_RIGHT:
            return "Steer right";
        case Action::PAUSE:
            return "Pause";
        case Action::RETRY:
            return "Retry";
    }
    return "?";
}

// The returned view points at a string literal in the table, so it stays valid after the call.
std::optional<std::string_view> ReservedKeyUse(Key key) {
    for (const Reserved& reserved : kReserved) {
        if (reserved.key == key)
            return reserved.use;
    }
    return std::nullopt;
}

// Changes only the settings passed in; nothing is saved or in force until the caller gives them to
// StorePlayerSettings.
std::optional<std::string> BindKey(PlayerSettings& settings, Action action, Key key) {
    const std::string name(platform::KeyName(key));
    if (const auto use = ReservedKeyUse(key))
        return name + " " + std::string(*use);
    for (int i = 0; i < ACTION_COUNT; ++i) {
        const auto other = static_cast<Action>(i);
        // Skipping the action itself lets a key be bound again to the action that already holds
        // it: P for Pause succeeds and changes nothing.
        if (other != action && settings.KeyFor(other) == key)
            return name + " is already used for " + std::string(ActionName(other));
    }
    settings.keys[static_cast<std::size_t>(action)] = key;
    return std::nullopt;
}

MarkingColours MarkingColoursOf(Palette palette) {
    if (palette == Palette::COLOUR_SAFE) {
        // Okabe and Ito's palette (2008): its blue and yellow stay apart for every
        // common kind of colour blindness, and both stand out from the asphalt.
        return {{0.95f, 0.95f, 0.95f, 1.0f},
                {0.0f, 0.447f, 0.698f, 1.0f},
                {0.941f, 0.894f, 0.259f, 1.0f}};
    }
    // In the field order of MarkingColours: off-white paint, then a red kerb alternating with
    // off-white.
    return {{0.92f, 0.92f, 0.88f, 1.0f}, {0.80f, 0.14f, 0.10f, 1.0f}, {0.90f, 0.90f, 0.86f, 1.0f}};
}

platform::Color WarningAccentOf(Palette palette) {
    // Okabe-Ito vermilion against a red that red-blind eyes read as brown.
    return palette == Palette::COLOUR_SAFE ? platform::Color{0.835f, 0.369f, 0.0f, 1.0f}
                                           : platform::Color{1.0f, 0.45f, 0.4f, 1.0f};
}

platform::Color HighlightAccentOf(Palette palette) {
    // Sky blue from the same Okabe-Ito palette, against the standard gold.
    return palette == Palette::COLOUR_SAFE ? platform::Color{0.337f, 0.706f, 0.914f, 1.0f}
                                           : platform::Color{1.0f, 0.84f, 0.3f, 1.0f};
}

}  // namespace game
