/*
 * Connects an SDL output device to the mixer's shared state. The constructor opens and starts the
 * device, after which SDL calls Callback from its own thread with buffers to fill. A failed start
 * leaves device_ at 0, which SetPaused and the destructor check.
 */
#include "platform/audio/audio_device.h"

#include <string>

#include "platform/base/log.h"

namespace platform::gfx {

AudioDevice::AudioDevice(AudioMixer& mixer) : mixer_(mixer.state_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarning(std::string("audio: no audio system (") + SDL_GetError() +
                   "); the game runs silent");
        return;
    }
    audio_initialised_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = mixer_->sample_rate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = AudioMixer::kChannels;
    wanted.samples = 1024;
    wanted.callback = &AudioDevice::Callback;
    // A raw pointer, valid for as long as callbacks run because mixer_ shares ownership of the
    // state.
    wanted.userdata = mixer_.get();
    SDL_AudioSpec obtained{};
    // No allowed changes: SDL converts our stereo float stream to the device's format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        LogWarning(std::string("audio: no output device (") + SDL_GetError() +
                   "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio_initialised_ = false;
        return;
    }
    // SDL opens a device paused, so nothing would play without this call.
    SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
    // Closing first ends the callbacks before the members, and with them this share of the mixer
    // state, are released.
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    if (audio_initialised_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::SetPaused(bool paused) {
    if (device_ != 0)
        SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioDevice::Callback(void* userdata, Uint8* stream, int length) {
    auto* state = static_cast<AudioMixer::State*>(userdata);
    // SDL gives the length in bytes: 8192 bytes are 1024 stereo frames of 8 bytes.
    const int frames = length / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    AudioMixer::MixInto(*state, reinterpret_cast<float*>(stream), frames);
}

}  // namespace platform::gfx
