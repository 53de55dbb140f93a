// The game's music, made by the game itself: two short looping tunes (a calm
// one for the menu, a driving arcade one in A minor for the run: lead, arpeggio,
// bass and drums) synthesised from oscillators and envelopes into mono clips at
// start-up. No recorded audio is shipped.
#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"

namespace game {

/// Tempo of the run's tune in beats per minute, and its length in bars of four beats.
inline constexpr double kRunMusicTempo = 140.0;
inline constexpr int kRunMusicBars = 8;
/// The same for the menu's tune.
inline constexpr double kMenuMusicTempo = 96.0;
inline constexpr int kMenuMusicBars = 8;

/// Renders the run's tune at `sample_rate` (frames per second; throws
/// std::invalid_argument below 8000). The clip's end is its loop point and the
/// loop is seamless: notes that ring past the end continue at its start. The same
/// rate always gives the same samples. Peak level is 0.8.
std::shared_ptr<platform::gfx::AudioClip> SynthesizeRunMusic(int sample_rate = 48000);
/// The menu's tune, likewise (peak level 0.8).
std::shared_ptr<platform::gfx::AudioClip> SynthesizeMenuMusic(int sample_rate = 48000);
/// The menu's tune at 48000 frames a second, made once per process.
std::shared_ptr<const platform::gfx::AudioClip> MenuMusic();

}  // namespace game
