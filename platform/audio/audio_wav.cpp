/*
 * Pulls sound from the mixer by elapsed time and serializes it as WAV. Advance appends converted
 * samples to one growing buffer, and WavBytes puts a header before whatever has gathered. Nothing
 * clears the buffer, so a later Write repeats the earlier sound too.
 */
#include "platform/audio/audio_wav.h"

#include <algorithm>
#include <cmath>

#include "platform/base/atomic_file.h"

namespace platform::gfx {
namespace {

// Lowest byte first, as RIFF wants on any host: value 0x1234 in 2 bytes gives 34 12.
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
}

}  // namespace

void AudioRecorder::Advance(double seconds) {
    owed_frames_ += seconds * mixer_.SampleRate();
    const auto frames = static_cast<int>(std::floor(owed_frames_));
    if (frames <= 0)
        return;
    // Keeps the fraction: 1.44 owed frames mix 1 and carry 0.44, so short steps don't drift.
    owed_frames_ -= frames;
    block_.resize(static_cast<std::size_t>(frames) * AudioMixer::kChannels);
    mixer_.Mix(block_.data(), frames);
    for (float sample : block_)
        samples_.push_back(static_cast<std::int16_t>(std::lround(sample * 32767.0f)));
}

std::string AudioRecorder::WavBytes() const {
    const auto data_bytes = static_cast<std::uint32_t>(samples_.size() * 2);
    const auto rate = static_cast<std::uint32_t>(mixer_.SampleRate());
    constexpr std::uint32_t kChannels = AudioMixer::kChannels;
    std::string out;
    out.reserve(44 + data_bytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8 bytes of tag and size: 44 - 8 = 36.
    Put(out, 36 + data_bytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, kChannels, 2);
    Put(out, rate, 4);
    Put(out, rate * kChannels * 2, 4);  // bytes a second
    Put(out, kChannels * 2, 2);         // bytes a frame
    Put(out, 16, 2);
    out += "data";
    Put(out, data_bytes, 4);
    for (std::int16_t sample : samples_)
        Put(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

void AudioRecorder::Write(const std::filesystem::path& path) const {
    WriteFileAtomically(path, WavBytes());
}

}  // namespace platform::gfx
