/*
 * Plays a clip through a voice on the shared mixer, created when first needed. Play copies the
 * public fields to the voice and starts it; Update copies volume, loop and bus again, so edited
 * fields reach a sounding clip. A changed clip field waits for the next Play.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_mixer.h"

namespace platform::gfx {

AudioSource::AudioSource(const AudioSource& other)
    : CloneableComponent<AudioSource>(other),
      clip(other.clip),
      play_on_awake(other.play_on_awake),
      loop(other.loop),
      volume(other.volume),
      stop_fade(other.stop_fade),
      bus(other.bus) {}

AudioVoice& AudioSource::Voice() {
    if (!voice_)
        voice_ = std::make_unique<AudioVoice>(AudioMixer::Shared());
    return *voice_;
}

void AudioSource::Play() {
    AudioVoice& voice = Voice();
    voice.SetVolume(volume);
    voice.SetLoop(loop);
    voice.SetBus(bus);
    // SetClip stops the voice and retires its clip, which replaying the same clip can do without.
    if (voice.Clip() != clip)
        voice.SetClip(clip);
    voice.Play();
}

void AudioSource::Stop() {
    if (voice_)
        voice_->Stop(stop_fade);
}

void AudioSource::Pause() {
    if (voice_)
        voice_->Pause();
}

void AudioSource::UnPause() {
    if (voice_)
        voice_->UnPause();
}

bool AudioSource::IsPlaying() const {
    return voice_ && voice_->IsPlaying();
}

bool AudioSource::IsPaused() const {
    return voice_ && voice_->IsPaused();
}

double AudioSource::GetTime() const {
    return voice_ ? voice_->Time() : 0.0;
}

void AudioSource::SetVolume(float value) {
    // The voice comes first: NaN throws here before the field changes, and the field then takes
    // the clamped value.
    Voice().SetVolume(value);
    volume = Voice().Volume();
}

void AudioSource::SetLoop(bool value) {
    loop = value;
    Voice().SetLoop(value);
}

void AudioSource::Awake() {
    if (play_on_awake && clip)
        Play();
}

void AudioSource::Update() {
    if (!voice_)
        return;
    voice_->SetVolume(volume);
    voice_->SetLoop(loop);
    voice_->SetBus(bus);
}

void AudioSource::OnDestroy() {
    voice_.reset();
}

}  // namespace platform::gfx
