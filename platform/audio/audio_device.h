// The sound card: an SDL audio device whose callback runs the mixer.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/audio/audio_mixer.h"

namespace platform::gfx {

/// Opens the default output device for `mixer` (stereo float at the mixer's
/// rate; SDL converts to what the device takes). Where SDL has no audio or no
/// device, it logs one warning and stays closed: the game runs silent and the
/// mixer can still be read. SDL's dummy driver (SDL_AUDIODRIVER=dummy) opens and
/// consumes the mix without a sound card.
class AudioDevice {
public:
    explicit AudioDevice(AudioMixer& mixer);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsOpen() const { return device_ != 0; }
    /// Holds the device back (focus lost) or lets it play again; no-op when closed.
    void SetPaused(bool paused);

private:
    static void Callback(void* userdata, Uint8* stream, int length);

    std::shared_ptr<AudioMixer::State> mixer_;
    SDL_AudioDeviceID device_ = 0;
    bool audio_initialised_ = false;
};

}  // namespace platform::gfx
