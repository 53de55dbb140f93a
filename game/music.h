// The game's music, made by the game itself: a short looping arcade tune in
// A minor (lead, arpeggio, bass and drums) synthesised from oscillators and
// envelopes into one mono clip at start-up. No recorded audio is shipped.
#pragma once

#include <memory>

#include "platform/gfx/audio_clip.h"

namespace platform::gfx {

/// Tempo of the tune in beats per minute, and its length in bars of four beats.
inline constexpr double kGameMusicTempo = 140.0;
inline constexpr int kGameMusicBars = 8;

/// Renders the tune at `sample_rate` (frames per second; throws
/// std::invalid_argument below 8000). The clip loops seamlessly: notes that ring
/// past the end continue at its start. The same rate always gives the same
/// samples. Peak level is 0.8.
std::shared_ptr<AudioClip> SynthesizeGameMusic(int sample_rate = 48000);

}  // namespace platform::gfx
