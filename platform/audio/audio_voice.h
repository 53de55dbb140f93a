// A voice of the mixer: one clip, played once or looped, at a volume. The
// AudioSource scene component plays through one; tests and tools may use a
// voice directly.
#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"

namespace platform::gfx {

/// Plays its clip through the mixer it was made with, in one of the mixer's
/// voice slots. The source and the mixer may end in either order. One thread
/// (the frame thread) at a time; no call waits for the mixer's thread.
class AudioVoice {
public:
    /// Takes a free slot of `mixer`; throws platform::Error when all
    /// AudioMixer::kMaxVoices are taken.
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
    /// Stops and rewinds; silent from the next mixed frame on. With `fade_seconds`
    /// above 0 the sound already playing fades out over that long instead (the
    /// voice counts as stopped at once).
    void Stop(float fade_seconds = 0.0f);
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

    /// Volume, clamped to 0..1; NaN throws platform::Error.
    void SetVolume(float volume);
    float Volume() const;

    /// Playback speed (1: as recorded; 2: an octave up), clamped to 1/64..16;
    /// NaN throws platform::Error.
    void SetPitch(float pitch);
    float Pitch() const;

    /// The volume group the voice plays in (effects unless set).
    void SetBus(AudioBus bus);

private:
    AudioMixer::Slot& Slot() const { return mixer_->slots[slot_]; }
    // Starts over from the beginning: the mixer rewinds at the next generation.
    void Restart();
    // Hands the slot's current clip to the mixer's retired list.
    void RetireClip();
    void FreeRetired();

    std::shared_ptr<AudioMixer::State> mixer_;
    int slot_ = 0;
    std::shared_ptr<const AudioClip> clip_;
    bool playing_ = false;
    bool paused_ = false;
};

}  // namespace platform::gfx
