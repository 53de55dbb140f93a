/*
 * Registers a voice in the mixer's shared list and changes it under the mixer's lock, so a mix
 * pass sees each change whole. Setting a clip stops and rewinds the voice, so Play has to come
 * after SetClip; without a clip it leaves the voice silent.
 */
#include "platform/gfx/audio_source.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace platform::gfx {

AudioSource::AudioSource(AudioMixer& mixer) : mixer_(mixer.state_) {
    std::lock_guard lock(mixer_->mutex);
    mixer_->voices.push_back(&voice_);
}

AudioSource::~AudioSource() {
    // The pointer must leave the list before voice_ is destroyed. Holding the shared state keeps
    // this mutex alive even if the mixer went first.
    std::lock_guard lock(mixer_->mutex);
    std::erase(mixer_->voices, &voice_);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    std::lock_guard lock(mixer_->mutex);
    voice_.clip = std::move(clip);
    voice_.playing = false;
    voice_.position = 0.0;
}

std::shared_ptr<const AudioClip> AudioSource::Clip() const {
    std::lock_guard lock(mixer_->mutex);
    return voice_.clip;
}

void AudioSource::Play() {
    std::lock_guard lock(mixer_->mutex);
    voice_.position = 0.0;
    voice_.playing = voice_.clip != nullptr;
}

void AudioSource::Stop() {
    std::lock_guard lock(mixer_->mutex);
    voice_.playing = false;
    voice_.position = 0.0;
}

bool AudioSource::IsPlaying() const {
    std::lock_guard lock(mixer_->mutex);
    return voice_.playing;
}

void AudioSource::SetLoop(bool loop) {
    std::lock_guard lock(mixer_->mutex);
    voice_.loop = loop;
}

bool AudioSource::Loop() const {
    std::lock_guard lock(mixer_->mutex);
    return voice_.loop;
}

void AudioSource::SetVolume(float volume) {
    // Tested before clamping because std::clamp returns NaN unchanged, both its comparisons being
    // false.
    if (std::isnan(volume))
        throw std::invalid_argument("audio source volume must be a number, got NaN");
    std::lock_guard lock(mixer_->mutex);
    voice_.volume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSource::Volume() const {
    std::lock_guard lock(mixer_->mutex);
    return voice_.volume;
}

}  // namespace platform::gfx
