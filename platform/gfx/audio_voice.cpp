/*
 * Plays one clip through the mixer by editing a voice that the mixer's list points to. Every
 * change and read takes the mixer's lock, which also guards paused_. Playing and paused are never
 * both set here: Pause trades the first for the second, UnPause trades back, and SetClip, Play and
 * Stop drop the pause.
 */
#include "platform/gfx/audio_voice.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace platform::gfx {

AudioVoice::AudioVoice(AudioMixer& mixer) : mixer_(mixer.state_) {
    std::lock_guard lock(mixer_->mutex);
    // The list holds the address of voice_, so this object must stay in place until the destructor
    // removes it.
    mixer_->voices.push_back(&voice_);
}

AudioVoice::~AudioVoice() {
    std::lock_guard lock(mixer_->mutex);
    std::erase(mixer_->voices, &voice_);
}

void AudioVoice::SetClip(std::shared_ptr<const AudioClip> clip) {
    std::lock_guard lock(mixer_->mutex);
    voice_.clip = std::move(clip);
    voice_.playing = false;
    voice_.position = 0.0;
    paused_ = false;
}

std::shared_ptr<const AudioClip> AudioVoice::Clip() const {
    std::lock_guard lock(mixer_->mutex);
    return voice_.clip;
}

void AudioVoice::Play() {
    std::lock_guard lock(mixer_->mutex);
    voice_.position = 0.0;
    voice_.playing = voice_.clip != nullptr;
    paused_ = false;
}

void AudioVoice::Stop() {
    std::lock_guard lock(mixer_->mutex);
    voice_.playing = false;
    voice_.position = 0.0;
    // Without this, a later UnPause would start the stopped clip again from frame 0.
    paused_ = false;
}

void AudioVoice::Pause() {
    std::lock_guard lock(mixer_->mutex);
    // A second Pause also returns here, leaving paused_ set so that UnPause still works.
    if (!voice_.playing)
        return;
    voice_.playing = false;
    paused_ = true;
}

void AudioVoice::UnPause() {
    std::lock_guard lock(mixer_->mutex);
    if (!paused_)
        return;
    paused_ = false;
    voice_.playing = voice_.clip != nullptr;
}

bool AudioVoice::IsPlaying() const {
    std::lock_guard lock(mixer_->mutex);
    return voice_.playing;
}

bool AudioVoice::IsPaused() const {
    std::lock_guard lock(mixer_->mutex);
    return paused_;
}

double AudioVoice::Time() const {
    std::lock_guard lock(mixer_->mutex);
    if (!voice_.clip || voice_.clip->sample_rate <= 0)
        return 0.0;
    // The position counts clip frames, so the clip's own rate converts it: frame 22050 at 44100
    // per second gives 0.5.
    return voice_.position / voice_.clip->sample_rate;
}

void AudioVoice::SetLoop(bool loop) {
    std::lock_guard lock(mixer_->mutex);
    voice_.loop = loop;
}

bool AudioVoice::Loop() const {
    std::lock_guard lock(mixer_->mutex);
    return voice_.loop;
}

void AudioVoice::SetVolume(float volume) {
    if (std::isnan(volume))
        throw std::invalid_argument("audio source volume must be a number, got NaN");
    std::lock_guard lock(mixer_->mutex);
    // Out-of-range volumes are pulled in, not rejected: 1.5 becomes 1, -0.2 becomes 0.
    voice_.volume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioVoice::Volume() const {
    std::lock_guard lock(mixer_->mutex);
    return voice_.volume;
}

}  // namespace platform::gfx
