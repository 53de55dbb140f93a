// A sound held in memory: interleaved 32-bit float samples at a sample rate.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform::gfx {

struct AudioClip {
    std::string name;
    int sample_rate = 48000;     // frames per second
    int channels = 1;            // 1 (mono, played on both sides) or 2 (left, right)
    std::vector<float> samples;  // interleaved, nominally in -1..1

    /// Number of frames (one sample per channel).
    std::size_t Frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    /// Length in seconds.
    double Seconds() const {
        return sample_rate > 0 ? static_cast<double>(Frames()) / sample_rate : 0.0;
    }
};

}  // namespace platform::gfx
