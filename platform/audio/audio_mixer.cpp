/*
 * Sums the voice slots into a stereo buffer. For each slot, MixInto first takes over a new start
 * if the generation moved, then reads the wanted state and settings, and adds the clip's
 * interpolated samples at a gliding gain. Results go back through seen_generation,
 * ended_generation and position_seen. A voice must publish its clip and wanted state before it
 * bumps the generation, since the mixer reads them in the opposite order.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>

#include "platform/base/errors.h"

namespace platform::gfx {
namespace {

// Mixing runs on the audio thread, so an atomic that hid a lock could make it wait for the frame
// thread.
static_assert(std::atomic<float>::is_always_lock_free);
static_assert(std::atomic<double>::is_always_lock_free);
static_assert(std::atomic<const AudioClip*>::is_always_lock_free);

float CheckedVolume(float volume, const char* what) {
    // Tested first because NaN fails every ordering comparison and would pass through clamp
    // unchanged; infinities do clamp, to 0 or 1.
    if (std::isnan(volume))
        throw Error(std::string(what) + " must be a number, got NaN");
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

AudioMixer::AudioMixer(int sample_rate) : state_(std::make_shared<State>()) {
    if (sample_rate <= 0) {
        throw Error("audio mixer: the sample rate must be positive, got " +
                    std::to_string(sample_rate));
    }
    state_->sample_rate = sample_rate;
}

AudioMixer& AudioMixer::Shared() {
    static AudioMixer mixer(48000);
    return mixer;
}

int AudioMixer::SampleRate() const {
    return state_->sample_rate;
}

void AudioMixer::Mix(float* out, int frames) {
    MixInto(*state_, out, frames);
}

void AudioMixer::MixInto(State& state, float* out, int frames) {
    if (frames <= 0)
        return;
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kChannels, 0.0f);
    // Only mixing threads meet here (the device's and a test's or recorder's).
    while (state.mixing.test_and_set(std::memory_order_acquire))
        std::this_thread::yield();
    const float master = state.master_volume.load(std::memory_order_relaxed);
    // Slots that no voice holds are visited too: seen_generation must still advance after a voice
    // is destroyed, or its retired clip would never be freed.
    for (Slot& slot : state.slots) {
        const std::uint32_t generation = slot.generation.load(std::memory_order_acquire);
        if (generation != slot.mixed_generation) {
            // A start from the beginning: the clip is read after the generation,
            // so it is at least as new as the start it belongs to.
            slot.mixed_generation = generation;
            slot.mixed_clip = slot.clip.load(std::memory_order_acquire);
            slot.position = 0.0;
            slot.gain = -1.0f;  // no glide into a fresh start
            slot.sounding = true;
            // Published only after mixed_clip was replaced, because FreeRetired takes it as proof
            // that the older clip is no longer read here.
            slot.seen_generation.store(generation, std::memory_order_release);
        }
        const auto want = static_cast<Want>(slot.want.load(std::memory_order_acquire));
        const AudioClip* clip = slot.mixed_clip;
        // A paused slot keeps its position and gain, so playback resumes at the same frame.
        if (!slot.sounding || want == Want::kPause || clip == nullptr || clip->Frames() == 0)
            continue;
        const float fade_seconds = slot.fade_seconds.load(std::memory_order_relaxed);
        // Catching a zero fade here also keeps it out of the division below.
        if (want == Want::kStop && fade_seconds <= 0.0f) {
            slot.sounding = false;
            continue;
        }
        const int bus = std::clamp(slot.bus.load(std::memory_order_relaxed), 0, 1);
        const float target = slot.volume.load(std::memory_order_relaxed) *
                             state.bus_volume[bus].load(std::memory_order_relaxed) * master;
        // A negative gain marks a fresh start, which begins at the target. Otherwise a change from
        // 1 to 0.5 over 1000 frames moves by -0.0005 a frame, while a 0.5 second fade at 48000
        // takes off 1/24000 a frame, across as many calls as it needs.
        float gain = slot.gain < 0.0f ? target : slot.gain;
        // A stop with a fade lowers the gain to nothing over the fade's length.
        const float glide = want == Want::kStop
                                ? -1.0f / (fade_seconds * static_cast<float>(state.sample_rate))
                                : (target - gain) / static_cast<float>(frames);
        const auto clip_frames = static_cast<double>(clip->Frames());
        // Clip frames per output frame: a 44100 clip in a 48000 mix at pitch 1 advances by
        // 0.91875.
        const double step = static_cast<double>(clip->sample_rate) / state.sample_rate *
                            slot.pitch.load(std::memory_order_relaxed);
        const bool loop = slot.loop.load(std::memory_order_relaxed);
        const bool stereo = clip->channels >= 2;
        const auto stride = static_cast<std::size_t>(clip->channels);
        for (int frame = 0; frame < frames; ++frame) {
            gain = std::max(0.0f, gain + glide);
            if (want == Want::kStop && gain <= 0.0f) {
                slot.sounding = false;
                slot.position = 0.0;
                break;
            }
            // Linear interpolation between neighbouring frames; the last frame
            // leads back to the first when looping and to silence otherwise.
            const auto index = static_cast<std::size_t>(slot.position);
            const auto fraction = static_cast<float>(slot.position - static_cast<double>(index));
            std::size_t next = index + 1;
            const bool next_exists = next < clip->Frames() || loop;
            if (next >= clip->Frames())
                next = 0;
            const float* a = &clip->samples[index * stride];
            const float* b = &clip->samples[next * stride];
            const float left_b = next_exists ? b[0] : 0.0f;
            const float left = a[0] + (left_b - a[0]) * fraction;
            float right = left;
            if (stereo) {
                const float right_b = next_exists ? b[1] : 0.0f;
                right = a[1] + (right_b - a[1]) * fraction;
            }
            out[frame * kChannels] += left * gain;
            out[frame * kChannels + 1] += right * gain;
            slot.position += step;
            if (slot.position >= clip_frames) {
                if (loop) {
                    // The overshoot is carried over so the loop keeps its timing: 10.5 in a
                    // 10-frame clip becomes 0.5.
                    slot.position = std::fmod(slot.position, clip_frames);
                } else {
                    slot.sounding = false;
                    slot.position = 0.0;
                    // Names the start that ended, so a Play issued meanwhile, with a newer
                    // generation, still counts as playing.
                    slot.ended_generation.store(generation, std::memory_order_release);
                    break;
                }
            }
        }
        // A fade goes on from its own gain in the next call; otherwise the exact target is stored,
        // so rounding does not build up.
        slot.gain = want == Want::kStop ? gain : target;
        slot.position_seen.store(slot.position, std::memory_order_relaxed);
    }
    state.mixing.clear(std::memory_order_release);
    // Clipping needs only the caller's buffer, so it runs after the flag is released. Two voices
    // at 0.8 sum to 1.6 and clip to 1.
    for (int i = 0; i < frames * kChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::SetMasterVolume(float volume) {
    state_->master_volume.store(CheckedVolume(volume, "the master volume"));
}

float AudioMixer::MasterVolume() const {
    return state_->master_volume.load();
}

void AudioMixer::SetBusVolume(AudioBus bus, float volume) {
    state_->bus_volume[static_cast<int>(bus)].store(CheckedVolume(volume, "a bus volume"));
}

float AudioMixer::BusVolume(AudioBus bus) const {
    return state_->bus_volume[static_cast<int>(bus)].load();
}

// A voice counts from Play on, even before it is first mixed; paused and fading voices do not
// count.
int AudioMixer::PlayingCount() const {
    int count = 0;
    for (const Slot& slot : state_->slots) {
        if (slot.in_use.load() && slot.clip.load() != nullptr &&
            slot.want.load() == static_cast<int>(Want::kPlay) &&
            slot.ended_generation.load() != slot.generation.load())
            ++count;
    }
    return count;
}

}  // namespace platform::gfx
