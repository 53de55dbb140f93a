/*
 * Turns the car's speed, acceleration and turning into the volume and pitch of looping engine,
 * tyre and wind voices, plus a single crash sound. Start sets the loops playing silently; each
 * Update then compares speed and heading with those kept from the one before, smooths the results
 * and sets the voices. A pause holds the voices, and a crash ends this updating for good.
 */
#include "game/engine_sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/pausee.h"
#include "game/sound_effects.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace game {
namespace {

using platform::gfx::AudioVoice;

// Each layer's share of the engine's loudness.
constexpr float kLayerGain[3] = {0.75f, 0.35f, 0.45f};

float Heading(const platform::Transform& transform) {
    const platform::Vector3 forward = transform.GetForward();
    return std::atan2(forward.x, forward.z) * 180.0f / std::numbers::pi_v<float>;
}

// Moves `value` toward `target`, most of the way in about `seconds`.
float Approach(float value, float target, float seconds, float dt) {
    // The exponential keeps the easing alike at any frame rate and never overshoots; after dt
    // equal to seconds, about 63% of the gap is closed.
    return value + (target - value) * (1.0f - std::exp(-dt / seconds));
}

}  // namespace

float EnginePitchForSpeed(float speed) {
    // Idle at 0.8; a rise of an octave for every 50 units a second.
    return 0.8f * std::exp2(std::max(speed, 0.0f) / 50.0f);
}

struct EngineSound::Voices {
    explicit Voices(platform::gfx::AudioMixer& mixer)
        : engine{AudioVoice(mixer), AudioVoice(mixer), AudioVoice(mixer)},
          tyres(mixer),
          wind(mixer),
          crash(mixer) {}
    AudioVoice engine[3];
    AudioVoice tyres;
    AudioVoice wind;
    AudioVoice crash;

    template <typename F>
    void Each(F f) {
        for (AudioVoice& layer : engine)
            f(layer);
        f(tyres);
        f(wind);
        f(crash);
    }
};

// Takes over only the car, not the voices, so a clone gets its own in Start.
EngineSound::EngineSound(const EngineSound& other)
    : platform::CloneableComponent<EngineSound>(other), car(other.car) {}

EngineSound::~EngineSound() = default;

void EngineSound::Start() {
    const SoundClips& clips = GameSounds();
    voices_ = std::make_shared<Voices>(platform::gfx::AudioMixer::Shared());
    for (int i = 0; i < 3; ++i) {
        voices_->engine[i].SetClip(clips.engine[i]);
        voices_->engine[i].SetLoop(true);
        voices_->engine[i].SetVolume(0.0f);
    }
    voices_->tyres.SetClip(clips.tyres);
    voices_->wind.SetClip(clips.wind);
    for (AudioVoice* loop : {&voices_->tyres, &voices_->wind}) {
        loop->SetLoop(true);
        loop->SetVolume(0.0f);
    }
    voices_->crash.SetClip(clips.crash);
    // Loop() is false for the crash voice alone, which therefore waits for the crash.
    voices_->Each([](AudioVoice& voice) {
        if (voice.Loop())
            voice.Play();
    });
    last_heading_ = Heading(GetTransform());
}

void EngineSound::Update() {
    if (!voices_ || !car.IsLive())
        return;
    // Held while the pause menu is open; after a crash the crash rings out.
    if (pausee::GameIsPaused != paused_ && !crashed_) {
        paused_ = pausee::GameIsPaused;
        voices_->Each([this](AudioVoice& voice) { paused_ ? voice.Pause() : voice.UnPause(); });
    }
    // Once crashed_ is set, updates end here, so the crash plays only once.
    if (paused_ || crashed_)
        return;
    if (IMADumbCar::IsCrashed()) {
        crashed_ = true;
        for (AudioVoice& layer : voices_->engine)
            layer.Stop(0.15f);
        voices_->tyres.Stop(0.1f);
        voices_->wind.Stop(0.4f);
        voices_->crash.Play();
        return;
    }
    const float dt = platform::Time::Current().GetDeltaTime();
    // Both rates below divide by dt.
    if (dt <= 0.0f)
        return;
    const float speed = car->speed;
    // Throttle: a steady cruise holds it part-way; gaining speed opens it.
    const float gain_rate = (speed - last_speed_) / dt;
    last_speed_ = speed;
    // Steady speed wants 0.55; gaining 9 units per second each second reaches 1, and losing 5
    // reaches the floor of 0.3.
    const float wanted = std::clamp(0.55f + gain_rate / 20.0f, 0.3f, 1.0f);
    throttle_ = Approach(throttle_, wanted, 0.25f, dt);

    float heading = Heading(GetTransform());
    // Takes the short way round: from 179 to -179 degrees is a turn of 2, not -358.
    float turned = std::remainder(heading - last_heading_, 360.0f);
    last_heading_ = heading;
    turn_rate_ = Approach(turn_rate_, std::abs(turned) / dt, 0.1f, dt);

    const float pitch = EnginePitchForSpeed(speed);
    const float loudness = 0.35f + 0.65f * throttle_;
    for (int i = 0; i < 3; ++i) {
        voices_->engine[i].SetPitch(pitch);
        voices_->engine[i].SetVolume(kLayerGain[i] * loudness);
    }
    const float moving = std::clamp(speed / 20.0f, 0.0f, 1.0f);
    // Needs both speed and turning; loudest, at 0.35, from 20 units and 40 degrees a second.
    voices_->tyres.SetVolume(0.35f * moving * std::clamp(turn_rate_ / 40.0f, 0.0f, 1.0f));
    voices_->tyres.SetPitch(0.8f + 0.4f * moving);
    // Silent up to speed 15, then rising to its cap of 0.4 at 63.
    voices_->wind.SetVolume(std::clamp((speed - 15.0f) / 120.0f, 0.0f, 0.4f));
    voices_->wind.SetPitch(0.7f + speed / 150.0f);
}

void EngineSound::OnDestroy() {
    // Update does nothing once the voices are gone.
    voices_.reset();
}

void EngineSound::RemapReferences(const platform::CloneMap& map) {
    car = map.Map(car);
}

}  // namespace game
