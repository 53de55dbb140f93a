// AudioSource: the scene component that plays a sound (the game's music, for
// one) through the shared mixer.
//
// Its fields are set in the scene; Play applies them. With play_on_awake the
// clip starts when the component wakes. Changing `volume` or `loop` on a
// playing source takes effect in its next Update (or at once through the
// setters). Destroying the component silences it.
#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_voice.h"
#include "platform/scene/component.h"

namespace platform::gfx {

class AudioSource final : public CloneableComponent<AudioSource> {
public:
    AudioSource() = default;
    /// A clone copies the fields and plays nothing yet.
    AudioSource(const AudioSource& other);

    std::shared_ptr<const AudioClip> clip;
    bool play_on_awake = true;
    bool loop = false;
    /// 0..1; out-of-range values are clamped when applied, NaN throws there.
    float volume = 1.0f;
    /// Seconds over which Stop fades the sound out (0: silent at once).
    float stop_fade = 0.0f;
    /// The volume group it plays in.
    AudioBus bus = AudioBus::kEffects;

    /// Starts `clip` from its beginning with the current loop and volume.
    void Play();
    /// Stops and rewinds (fading out over `stop_fade`).
    void Stop();
    /// Holds the clip where it is (while the game is paused); UnPause goes on from
    /// there. Only a playing source pauses; Stop and Play end the pause.
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    bool IsPaused() const;
    /// The playback position in seconds of the clip.
    double GetTime() const;
    void SetVolume(float value);
    void SetLoop(bool value);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    AudioVoice& Voice();
    std::unique_ptr<AudioVoice> voice_;
};

}  // namespace platform::gfx
