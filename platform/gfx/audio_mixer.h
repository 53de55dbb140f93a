// The engine's software mixer: every playing audio source summed into one
// interleaved stereo stream.
//
// The audio device's callback calls Mix on SDL's audio thread; tests call it
// directly to read what would be heard, with no device at all. Sources are
// changed on the frame thread; one lock guards the voices, held only for the
// length of one Mix call or one source change. Mix never allocates.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/gfx/audio_clip.h"

namespace platform::gfx {

class AudioVoice;

class AudioMixer {
public:
    static constexpr int kChannels = 2;

    /// `sample_rate` in frames per second; throws std::invalid_argument unless positive.
    explicit AudioMixer(int sample_rate = 48000);

    /// The process-wide mixer at 48000 frames per second: the one the scene's
    /// audio sources play through and the audio device sounds.
    static AudioMixer& Shared();

    int SampleRate() const;
    /// Writes `frames` stereo frames (2 × frames floats) to `out`, overwriting it:
    /// the sum of the playing sources, each at its volume, times the master
    /// volume, clipped to -1..1. Safe to call from any thread.
    void Mix(float* out, int frames);

    /// Master volume, clamped to 0..1; NaN throws std::invalid_argument.
    void SetMasterVolume(float volume);
    float MasterVolume() const;
    /// How many sources are playing now.
    int PlayingCount() const;

private:
    friend class AudioVoice;
    friend class AudioDevice;

    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;  // in clip frames
        float volume = 1.0f;
        bool playing = false;
        bool loop = false;
    };
    // Shared with every source so that either may outlive the other.
    struct State {
        int sample_rate = 48000;
        float master_volume = 1.0f;
        mutable std::mutex mutex;
        std::vector<Voice*> voices;
    };

    static void MixInto(State& state, float* out, int frames);

    std::shared_ptr<State> state_;
};

}  // namespace platform::gfx
