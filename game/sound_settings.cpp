/*
 * Moves the player's volumes and mute between the stored settings and the shared mixer. Loading
 * repairs bad values in memory and logs them, storing writes clamped values and then applies them,
 * and applying turns percentages into gains from 0 to 1. No state is kept here between calls: the
 * store holds the numbers and the mixer holds the gains.
 */
#include "game/sound_settings.h"

#include <algorithm>
#include <string>

#include "game/game_settings.h"
#include "platform/audio/audio_mixer.h"
#include "platform/base/log.h"
#include "platform/services/settings_store.h"

namespace game {
namespace {

int Percent(int value) {
    return std::clamp(value, 0, 100);
}

// The stored volume under `key`; one outside 0..100 is clamped into it, with a
// warning that names the key (the file keeps its value until the player moves
// that slider).
int StoredVolume(const platform::SettingsStore& store, std::string_view key, int default_value) {
    const int stored = store.GetInt(key, default_value);
    // A value that clamping leaves alone was in range, so 0 and 100 pass silently, while 130 is
    // logged and becomes 100.
    if (stored == Percent(stored))
        return stored;
    platform::LogWarning("settings: \"" + std::string(key) + "\" is " + std::to_string(stored) +
                         "; a volume lies in 0..100, so " + std::to_string(Percent(stored)) +
                         " is used");
    return Percent(stored);
}

// Clamps again because ApplySoundSettings also takes settings that did not come from the loader;
// 70 gives 0.7 and 130 gives 1.0.
float Gain(int percent) {
    return static_cast<float>(Percent(percent)) / 100.0f;
}

}  // namespace

SoundSettings LoadSoundSettings() {
    const SoundSettings defaults;
    platform::SettingsStore& store = Settings();
    SoundSettings settings;
    settings.master = StoredVolume(store, VOLUME_MASTER_KEY, defaults.master);
    settings.music = StoredVolume(store, VOLUME_MUSIC_KEY, defaults.music);
    settings.effects = StoredVolume(store, VOLUME_EFFECTS_KEY, defaults.effects);
    const int mute = store.GetInt(MUTE_KEY, defaults.mute ? 1 : 0);
    settings.mute = mute == 1;
    if (mute != 0 && mute != 1) {
        // The comparison above has already read a value such as 2 as off; the default replaces
        // that reading.
        settings.mute = defaults.mute;
        platform::LogWarning("settings: \"" + std::string(MUTE_KEY) + "\" is " +
                             std::to_string(mute) + "; it is 0 (sound on) or 1 (muted), so " +
                             (defaults.mute ? "1" : "0") + " is used");
    }
    return settings;
}

void StoreSoundSettings(const SoundSettings& settings) {
    platform::SettingsStore& store = Settings();
    store.SetInt(VOLUME_MASTER_KEY, Percent(settings.master));
    store.SetInt(VOLUME_MUSIC_KEY, Percent(settings.music));
    store.SetInt(VOLUME_EFFECTS_KEY, Percent(settings.effects));
    store.SetInt(MUTE_KEY, settings.mute ? 1 : 0);
    // Gain clamps as Percent did for the store, so what is heard matches what was written.
    ApplySoundSettings(settings);
}

void ApplySoundSettings(const SoundSettings& settings) {
    platform::gfx::AudioMixer& mixer = platform::gfx::AudioMixer::Shared();
    // Mute acts on the master gain alone. The bus volumes are still set, and the master percentage
    // stays in the settings for when mute is lifted.
    mixer.SetMasterVolume(settings.mute ? 0.0f : Gain(settings.master));
    mixer.SetBusVolume(platform::gfx::AudioBus::kMusic, Gain(settings.music));
    mixer.SetBusVolume(platform::gfx::AudioBus::kEffects, Gain(settings.effects));
}

void ApplyStoredSoundSettings() {
    ApplySoundSettings(LoadSoundSettings());
}

}  // namespace game
