/*
 * Drives one mixer slot from the frame thread. Starts, clip changes and unfaded stops write the
 * slot's atomics and then bump the generation, so the mixer begins again with what was written
 * before. playing_ and paused_ record what was asked for, while the mixer's ended_generation tells
 * when a clip ran out. A replaced clip waits in the retired list until the mixer has moved past
 * it.
 */
#include "platform/audio/audio_voice.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/base/errors.h"

namespace platform::gfx {

AudioVoice::AudioVoice(AudioMixer& mixer) : mixer_(mixer.state_) {
    std::lock_guard lock(mixer_->frame_mutex);
    // The exchange claims a free slot in one step; slot_ ends at kMaxVoices if there is none. A
    // claimed slot may hold an earlier voice's settings, hence the resets below.
    for (slot_ = 0; slot_ < AudioMixer::kMaxVoices; ++slot_) {
        bool free = false;
        if (Slot().in_use.compare_exchange_strong(free, true))
            break;
    }
    if (slot_ == AudioMixer::kMaxVoices) {
        throw Error("audio mixer: all " + std::to_string(AudioMixer::kMaxVoices) +
                    " voices are in use");
    }
    AudioMixer::Slot& slot = Slot();
    slot.volume.store(1.0f);
    slot.pitch.store(1.0f);
    slot.loop.store(false);
    slot.bus.store(static_cast<int>(AudioBus::kEffects));
    slot.fade_seconds.store(0.0f);
    slot.want.store(static_cast<int>(AudioMixer::Want::kStop));
    slot.clip.store(nullptr);
    Restart();
}

AudioVoice::~AudioVoice() {
    // The stop is written before the generation moves, and the slot is given up last, so its next
    // owner starts from a newer generation. The mixer may still be reading the clip, so the shared
    // state's retired list keeps it alive.
    Slot().want.store(static_cast<int>(AudioMixer::Want::kStop));
    RetireClip();
    Restart();
    std::lock_guard lock(mixer_->frame_mutex);
    Slot().in_use.store(false);
}

void AudioVoice::Restart() {
    Slot().generation.fetch_add(1, std::memory_order_release);
}

// Callers must follow with Restart: a clip dropped at generation 7 is held until the mixer has
// seen 8, which Restart brings about.
void AudioVoice::RetireClip() {
    if (clip_) {
        std::lock_guard lock(mixer_->frame_mutex);
        // The mixer lets go of the old clip once it has seen the next start.
        mixer_->retired.push_back(
            {std::move(clip_), slot_, Slot().generation.load(std::memory_order_relaxed) + 1});
    }
    clip_.reset();
    Slot().clip.store(nullptr, std::memory_order_release);
}

// Goes through the retired clips of every slot, including those left by destroyed voices.
void AudioVoice::FreeRetired() {
    std::lock_guard lock(mixer_->frame_mutex);
    std::erase_if(mixer_->retired, [this](const AudioMixer::Retired& retired) {
        // With after at 8, seen 7 gives -1 and the clip stays; across the wrap, seen 1 minus after
        // 0xffffffff gives 2 and it is freed.
        const auto seen =
            mixer_->slots[retired.slot].seen_generation.load(std::memory_order_acquire);
        // Generations wrap; the difference says which came first.
        return static_cast<std::int32_t>(seen - retired.after) >= 0;
    });
}

void AudioVoice::SetClip(std::shared_ptr<const AudioClip> clip) {
    FreeRetired();
    Slot().want.store(static_cast<int>(AudioMixer::Want::kStop));
    Slot().fade_seconds.store(0.0f);
    RetireClip();
    clip_ = std::move(clip);
    Slot().clip.store(clip_.get(), std::memory_order_release);
    Restart();
    playing_ = false;
    paused_ = false;
}

std::shared_ptr<const AudioClip> AudioVoice::Clip() const {
    return clip_;
}

void AudioVoice::Play() {
    FreeRetired();
    playing_ = clip_ != nullptr;
    paused_ = false;
    Slot().fade_seconds.store(0.0f);
    Slot().want.store(
        static_cast<int>(playing_ ? AudioMixer::Want::kPlay : AudioMixer::Want::kStop));
    Restart();
}

void AudioVoice::Stop(float fade_seconds) {
    if (std::isnan(fade_seconds))
        throw Error("audio voice: the fade must be a number of seconds, got NaN");
    if (!playing_ && !paused_)
        return;  // already stopped, or fading out: a repeated Stop changes nothing
    // Only a voice that is still playing can fade: a paused one, or a one-shot that has run out,
    // is rewound at once.
    const bool fading = fade_seconds > 0.0f && playing_ && IsPlaying();
    Slot().fade_seconds.store(fading ? fade_seconds : 0.0f);
    Slot().want.store(static_cast<int>(AudioMixer::Want::kStop));
    // A fade keeps the sound where it is until it has died away; the mixer
    // rewinds it then. A fade already under way goes on as it was.
    if (!fading && (playing_ || paused_))
        Restart();
    playing_ = false;
    paused_ = false;
}

void AudioVoice::Pause() {
    if (!IsPlaying())
        return;
    // No Restart here or in UnPause, because a new generation would rewind the clip.
    Slot().want.store(static_cast<int>(AudioMixer::Want::kPause));
    playing_ = false;
    paused_ = true;
}

void AudioVoice::UnPause() {
    if (!paused_)
        return;
    paused_ = false;
    playing_ = clip_ != nullptr;
    Slot().want.store(
        static_cast<int>(playing_ ? AudioMixer::Want::kPlay : AudioMixer::Want::kStop));
}

bool AudioVoice::IsPlaying() const {
    // playing_ stays true after a one-shot runs out; the matching ended_generation is what reveals
    // the end.
    return playing_ && Slot().ended_generation.load(std::memory_order_acquire) !=
                           Slot().generation.load(std::memory_order_relaxed);
}

bool AudioVoice::IsPaused() const {
    return paused_;
}

double AudioVoice::Time() const {
    if (!clip_ || clip_->sample_rate <= 0 || !(IsPlaying() || paused_))
        return 0.0;
    // Until the mixer has seen this start, position_seen still belongs to an earlier one.
    if (Slot().seen_generation.load(std::memory_order_acquire) !=
        Slot().generation.load(std::memory_order_relaxed))
        return 0.0;  // started again, not yet mixed
    return Slot().position_seen.load(std::memory_order_relaxed) / clip_->sample_rate;
}

void AudioVoice::SetLoop(bool loop) {
    Slot().loop.store(loop, std::memory_order_relaxed);
}

bool AudioVoice::Loop() const {
    return Slot().loop.load(std::memory_order_relaxed);
}

void AudioVoice::SetVolume(float volume) {
    if (std::isnan(volume))
        throw Error("audio source volume must be a number, got NaN");
    Slot().volume.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

float AudioVoice::Volume() const {
    return Slot().volume.load(std::memory_order_relaxed);
}

void AudioVoice::SetPitch(float pitch) {
    if (std::isnan(pitch))
        throw Error("audio voice pitch must be a number, got NaN");
    // The lower bound keeps the clip moving forward; a pitch of zero would hold it on one frame
    // and a negative one would run off its start.
    Slot().pitch.store(std::clamp(pitch, 1.0f / 64.0f, 16.0f), std::memory_order_relaxed);
}

float AudioVoice::Pitch() const {
    return Slot().pitch.load(std::memory_order_relaxed);
}

void AudioVoice::SetBus(AudioBus bus) {
    Slot().bus.store(static_cast<int>(bus), std::memory_order_relaxed);
}

}  // namespace platform::gfx
