// A voice of the mixer: one clip, played once or looped, at a volume. The
// AudioSource scene component plays through one; tests and tools may use a
// voice directly.
#pragma once

#include <memory>

#include "platform/gfx/audio_clip.h"
#include "platform/gfx/audio_mixer.h"

namespace platform::gfx {

/// Plays its clip through the mixer it was made with. The source and the mixer
/// may end in either order. Frame thread only (the mixer's thread reads it under
/// the mixer's lock).
class AudioVoice {
public:
    explicit AudioVoice(AudioMixer& mixer);
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    /// The clip to play (null: nothing). Changing it stops the source.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> Clip() const;

    /// Starts the clip from its beginning (restarts it when already playing).
    /// Without a clip nothing plays.
    void Play();
    /// Stops and rewinds; silent from the next mixed frame on.
    void Stop();
    /// Silent from the next mixed frame on, keeping the position; UnPause goes on
    /// from there. Does nothing unless playing.
    void Pause();
    /// Goes on from where Pause left the clip; does nothing unless paused (a
    /// stopped or restarted voice is no longer paused).
    void UnPause();
    bool IsPlaying() const;
    bool IsPaused() const;
    /// The playback position in seconds of the clip (0 without a clip).
    double Time() const;

    /// When set, the clip starts over at its end instead of stopping.
    void SetLoop(bool loop);
    bool Loop() const;

    /// Volume, clamped to 0..1; NaN throws std::invalid_argument.
    void SetVolume(float volume);
    float Volume() const;

private:
    std::shared_ptr<AudioMixer::State> mixer_;
    AudioMixer::Voice voice_;
    bool paused_ = false;  // guarded by the mixer's lock, like voice_
};

}  // namespace platform::gfx
