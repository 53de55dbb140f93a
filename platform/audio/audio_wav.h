// Writing what the mixer plays to a WAV file (16-bit PCM), for runs without a
// sound card.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"

namespace platform::gfx {

/// Collects `mixer`'s output as 16-bit samples: Advance(seconds) mixes as many
/// frames as that many seconds hold (carrying the fraction of a frame to the
/// next call). The mixer must have no device sounding it at the same time.
class AudioRecorder {
public:
    explicit AudioRecorder(AudioMixer& mixer) : mixer_(mixer) {}

    void Advance(double seconds);
    /// Interleaved stereo samples so far.
    const std::vector<std::int16_t>& Samples() const { return samples_; }
    /// The recording as the bytes of a WAV file (RIFF, PCM, 16 bits, stereo).
    std::string WavBytes() const;
    /// Writes WavBytes() to `path` in one step; throws platform::Error naming it.
    void Write(const std::filesystem::path& path) const;

private:
    AudioMixer& mixer_;
    double owed_frames_ = 0.0;
    std::vector<float> block_;
    std::vector<std::int16_t> samples_;
};

}  // namespace platform::gfx
