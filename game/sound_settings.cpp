#include "game/sound_settings.h"

#include <algorithm>

#include "game/game_settings.h"
#include "platform/audio/audio_mixer.h"
#include "platform/services/settings_store.h"

namespace game {
namespace {

int Percent(int value) {
    return std::clamp(value, 0, 100);
}

float Gain(int percent) {
    return static_cast<float>(Percent(percent)) / 100.0f;
}

}  // namespace

SoundSettings LoadSoundSettings() {
    const SoundSettings defaults;
    platform::SettingsStore& store = Settings();
    SoundSettings settings;
    settings.master = Percent(store.GetInt(VOLUME_MASTER_KEY, defaults.master));
    settings.music = Percent(store.GetInt(VOLUME_MUSIC_KEY, defaults.music));
    settings.effects = Percent(store.GetInt(VOLUME_EFFECTS_KEY, defaults.effects));
    settings.mute = store.GetInt(MUTE_KEY, defaults.mute ? 1 : 0) != 0;
    return settings;
}

void StoreSoundSettings(const SoundSettings& settings) {
    platform::SettingsStore& store = Settings();
    store.SetInt(VOLUME_MASTER_KEY, Percent(settings.master));
    store.SetInt(VOLUME_MUSIC_KEY, Percent(settings.music));
    store.SetInt(VOLUME_EFFECTS_KEY, Percent(settings.effects));
    store.SetInt(MUTE_KEY, settings.mute ? 1 : 0);
    ApplySoundSettings(settings);
}

void ApplySoundSettings(const SoundSettings& settings) {
    platform::gfx::AudioMixer& mixer = platform::gfx::AudioMixer::Shared();
    mixer.SetMasterVolume(settings.mute ? 0.0f : Gain(settings.master));
    mixer.SetBusVolume(platform::gfx::AudioBus::kMusic, Gain(settings.music));
    mixer.SetBusVolume(platform::gfx::AudioBus::kEffects, Gain(settings.effects));
}

void ApplyStoredSoundSettings() {
    ApplySoundSettings(LoadSoundSettings());
}

}  // namespace game
