// The player's sound settings: master, music and effects volumes and mute,
// kept in the stored settings as whole numbers and applied to the shared mixer.
#pragma once

#include <string_view>

namespace game {

/// Stored-settings keys: volumes 0..100, mute 0 or 1.
inline constexpr std::string_view VOLUME_MASTER_KEY = "volume_master";
inline constexpr std::string_view VOLUME_MUSIC_KEY = "volume_music";
inline constexpr std::string_view VOLUME_EFFECTS_KEY = "volume_effects";
inline constexpr std::string_view MUTE_KEY = "mute";

struct SoundSettings {
    int master = 80;
    int music = 70;
    int effects = 100;
    bool mute = false;
};

/// The settings as stored in game::Settings(); an absent key gives its default,
/// a volume outside 0..100 is clamped into it and a mute other than 0 or 1 is
/// off, each with a warning that names the key. Reading writes nothing.
SoundSettings LoadSoundSettings();
/// Writes all four keys to game::Settings() (volumes clamped to 0..100) and
/// applies them.
void StoreSoundSettings(const SoundSettings& settings);
/// Sets the shared mixer's master and bus volumes from `settings` (mute: master 0).
void ApplySoundSettings(const SoundSettings& settings);
/// ApplySoundSettings(LoadSoundSettings()).
void ApplyStoredSoundSettings();

}  // namespace game
