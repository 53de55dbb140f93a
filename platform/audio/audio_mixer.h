// The engine's software mixer: every playing voice summed into one interleaved
// stereo stream.
//
// The audio device's callback calls Mix on SDL's audio thread; tests and the
// headless recorder call it directly to read what would be heard, with no
// device at all. Voices are changed on the frame thread, and the two threads
// never wait on each other: each voice is a slot of atomics (its clip, volume,
// pitch, loop, bus and the play state the frame thread asks for) that Mix reads
// at the start of each call, and Mix reports back through atomics (position,
// end of a one-shot). Mix never allocates and never frees a clip: a replaced
// clip is kept alive on the frame thread until Mix has let go of it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform::gfx {

class AudioVoice;

/// The groups of voices that have a volume of their own.
enum class AudioBus : int { kEffects = 0, kMusic = 1 };

class AudioMixer {
public:
    static constexpr int kChannels = 2;
    /// Voices that can exist at once on one mixer.
    static constexpr int kMaxVoices = 64;

    /// `sample_rate` in frames per second; throws platform::Error unless positive.
    explicit AudioMixer(int sample_rate = 48000);

    /// The process-wide mixer at 48000 frames per second: the one the scene's
    /// audio sources play through and the audio device sounds.
    static AudioMixer& Shared();

    int SampleRate() const;
    /// Writes `frames` stereo frames (2 × frames floats) to `out`, overwriting it:
    /// the sum of the playing voices, each at its volume times its bus's volume,
    /// times the master volume, clipped to -1..1. A volume that changes while a
    /// voice plays glides to its new value over the call, so it does not click.
    /// Any thread; two calls at once take turns (the frame thread's setters never
    /// wait for a call).
    void Mix(float* out, int frames);

    /// Master volume, clamped to 0..1; NaN throws platform::Error.
    void SetMasterVolume(float volume);
    float MasterVolume() const;
    /// A bus's volume, clamped to 0..1; NaN throws platform::Error.
    void SetBusVolume(AudioBus bus, float volume);
    float BusVolume(AudioBus bus) const;
    /// How many voices are playing now, as the frame thread sees them.
    int PlayingCount() const;

private:
    friend class AudioVoice;
    friend class AudioDevice;

    enum class Want : int { kStop = 0, kPlay = 1, kPause = 2 };

    // One voice. The frame thread writes the atomics above the line; only the
    // mixing thread touches the fields below it.
    struct Slot {
        std::atomic<bool> in_use{false};
        std::atomic<const AudioClip*> clip{nullptr};
        // Bumped by every start from the beginning (Play, Stop, a new clip).
        std::atomic<std::uint32_t> generation{0};
        std::atomic<int> want{static_cast<int>(Want::kStop)};
        std::atomic<float> volume{1.0f};
        std::atomic<float> pitch{1.0f};
        std::atomic<float> fade_seconds{0.0f};
        std::atomic<bool> loop{false};
        std::atomic<int> bus{static_cast<int>(AudioBus::kEffects)};
        // Written by the mixing thread.
        std::atomic<std::uint32_t> seen_generation{0};
        std::atomic<std::uint32_t> ended_generation{0xffffffffu};
        std::atomic<double> position_seen{0.0};
        // ---
        std::uint32_t mixed_generation = 0xffffffffu;
        const AudioClip* mixed_clip = nullptr;
        double position = 0.0;  // in clip frames
        float gain = 0.0f;      // what the last frame was mixed at
        bool sounding = false;  // playing or fading out at this generation
    };
    // A clip the frame thread dropped, held until its slot's mix has seen `after`.
    struct Retired {
        std::shared_ptr<const AudioClip> clip;
        int slot;
        std::uint32_t after;
    };
    // Shared with every voice so that either may outlive the other.
    struct State {
        int sample_rate = 48000;
        std::atomic<float> master_volume{1.0f};
        std::atomic<float> bus_volume[2] = {1.0f, 1.0f};
        std::atomic_flag mixing = ATOMIC_FLAG_INIT;
        Slot slots[kMaxVoices];
        // Frame-side bookkeeping (slot claims, retired clips); Mix never takes it.
        std::mutex frame_mutex;
        std::vector<Retired> retired;
    };

    static void MixInto(State& state, float* out, int frames);

    std::shared_ptr<State> state_;
};

}  // namespace platform::gfx
