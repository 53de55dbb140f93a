/*
 * Sums the registered voices into a stereo float buffer, resampling each clip to the output rate
 * on the way. All settings and the voice list live in one shared State, which voices and the audio
 * device also hold. Each voice keeps its own position between calls, so consecutive buffers join
 * without a gap. The state's mutex keeps a voice from changing or disappearing in the middle of a
 * mix.
 */
#include "platform/gfx/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace platform::gfx {
namespace {

float CheckedVolume(float volume, const char* what) {
    // NaN is refused first because clamp would let it through; infinities simply clamp to 0 or 1.
    if (std::isnan(volume))
        throw std::invalid_argument(std::string(what) + " must be a number, got NaN");
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

AudioMixer::AudioMixer(int sample_rate) : state_(std::make_shared<State>()) {
    if (sample_rate <= 0) {
        throw std::invalid_argument("audio mixer: the sample rate must be positive, got " +
                                    std::to_string(sample_rate));
    }
    state_->sample_rate = sample_rate;
}

AudioMixer& AudioMixer::Shared() {
    static AudioMixer mixer(48000);
    return mixer;
}

int AudioMixer::SampleRate() const {
    // Read without the lock: the rate is set in the constructor and not changed afterwards.
    return state_->sample_rate;
}

void AudioMixer::Mix(float* out, int frames) {
    MixInto(*state_, out, frames);
}

void AudioMixer::MixInto(State& state, float* out, int frames) {
    if (frames <= 0)
        return;
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kChannels, 0.0f);
    std::lock_guard lock(state.mutex);
    for (Voice* voice : state.voices) {
        // A clip without frames has no sample to read, so it must be skipped before the indexing
        // below.
        if (!voice->playing || !voice->clip || voice->clip->Frames() == 0)
            continue;
        const AudioClip& clip = *voice->clip;
        const auto clip_frames = static_cast<double>(clip.Frames());
        // Clip frames to advance per output frame: a 24000 Hz clip in a 48000 Hz mix moves by 0.5,
        // so each clip frame spans two output frames.
        const double step = static_cast<double>(clip.sample_rate) / state.sample_rate;
        const float gain = voice->volume * state.master_volume;
        const bool stereo = clip.channels >= 2;
        const auto stride = static_cast<std::size_t>(clip.channels);
        for (int frame = 0; frame < frames; ++frame) {
            // Linear interpolation between neighbouring frames; the last frame
            // leads back to the first when looping and to silence otherwise.
            const auto index = static_cast<std::size_t>(voice->position);
            // At position 2.25 this is 0.25: samples 0.4 and 0.8 then blend to 0.4 + 0.4 × 0.25 =
            // 0.5.
            const auto fraction = static_cast<float>(voice->position - static_cast<double>(index));
            std::size_t next = index + 1;
            const bool next_exists = next < clip.Frames() || voice->loop;
            if (next >= clip.Frames())
                next = 0;
            const float* a = &clip.samples[index * stride];
            const float* b = &clip.samples[next * stride];
            const float left_b = next_exists ? b[0] : 0.0f;
            float left = a[0] + (left_b - a[0]) * fraction;
            // A mono clip sounds the same on both sides; with more than two channels only the
            // first two are heard.
            float right = left;
            if (stereo) {
                const float right_b = next_exists ? b[1] : 0.0f;
                right = a[1] + (right_b - a[1]) * fraction;
            }
            out[frame * kChannels] += left * gain;
            out[frame * kChannels + 1] += right * gain;
            voice->position += step;
            if (voice->position >= clip_frames) {
                if (voice->loop) {
                    // Keeps the overshoot so that the loop stays in time: 100.5 in a clip of 100
                    // frames becomes 0.5. The remainder also copes with a step longer than the
                    // whole clip.
                    voice->position = std::fmod(voice->position, clip_frames);
                } else {
                    voice->playing = false;
                    voice->position = 0.0;
                    break;
                }
            }
        }
    }
    // Clipped only after all voices are summed, since a later voice may bring a sum back into
    // range: 0.7 + 0.6 - 0.4 gives 0.9, not 0.6.
    for (int i = 0; i < frames * kChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::SetMasterVolume(float volume) {
    const float checked = CheckedVolume(volume, "the master volume");
    std::lock_guard lock(state_->mutex);
    state_->master_volume = checked;
}

float AudioMixer::MasterVolume() const {
    std::lock_guard lock(state_->mutex);
    return state_->master_volume;
}

int AudioMixer::PlayingCount() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(
        std::count_if(state_->voices.begin(), state_->voices.end(),
                      [](const Voice* voice) { return voice->playing && voice->clip; }));
}

}  // namespace platform::gfx
