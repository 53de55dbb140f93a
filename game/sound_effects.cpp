// Sections:
//   [synthesis]  the clips
//   [clicks]     ButtonClicks
//   [scene]      AddSceneSound
#include "game/sound_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "game/sound_settings.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_button.h"

namespace game {
namespace {

using platform::gfx::AudioClip;

constexpr int kRate = 48000;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// [synthesis]
struct Noise {
    std::uint32_t state;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

std::shared_ptr<AudioClip> Clip(const char* name, std::vector<double> samples, double peak) {
    double highest = 0.0;
    for (double sample : samples)
        highest = std::max(highest, std::abs(sample));
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sample_rate = kRate;
    clip->channels = 1;
    const double scale = highest > 0.0 ? peak / highest : 0.0;
    for (double sample : samples)
        clip->samples.push_back(static_cast<float>(sample * scale));
    return clip;
}

// A whole number of cycles in one second, so the loop has no seam. `shape`
// takes the phase in cycles.
template <typename Shape>
std::shared_ptr<AudioClip> EngineLayer(const char* name, double hz, double peak, Shape shape) {
    std::vector<double> samples(kRate);
    for (int i = 0; i < kRate; ++i)
        samples[static_cast<std::size_t>(i)] = shape(hz * i / kRate);
    return Clip(name, std::move(samples), peak);
}

// Noise through a one-pole low-pass at `low_hz` minus one at `high_hz` (a band),
// cross-faded over its last tenth into its first so that it loops smoothly.
std::shared_ptr<AudioClip> NoiseLoop(const char* name, double seconds, double high_hz,
                                     double low_hz, double peak, std::uint32_t seed) {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    const std::size_t overlap = frames / 10;
    std::vector<double> raw(frames + overlap);
    Noise noise{seed};
    const double a_low = 1.0 - std::exp(-kTwoPi * low_hz / kRate);
    const double a_high = 1.0 - std::exp(-kTwoPi * high_hz / kRate);
    double low = 0.0;
    double high = 0.0;
    for (double& sample : raw) {
        const double x = noise.Next();
        low += a_low * (x - low);
        high += a_high * (x - high);
        sample = low - high;
    }
    std::vector<double> samples(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(frames));
    for (std::size_t i = 0; i < overlap; ++i) {
        const double w = static_cast<double>(i) / static_cast<double>(overlap);
        samples[i] = samples[i] * w + raw[frames + i] * (1.0 - w);
    }
    return Clip(name, std::move(samples), peak);
}

std::shared_ptr<AudioClip> CrashClip() {
    const auto frames = static_cast<std::size_t>(1.2 * kRate);
    std::vector<double> samples(frames);
    Noise noise{0x51ED270Bu};
    double low = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The thump: a sine falling from 90 Hz to 35 Hz, the phase the integral
        // of that exponential sweep, dying away over a few tenths of a second.
        const double phase = 35.0 * t + (55.0 / 12.0) * (1.0 - std::exp(-12.0 * t));
        const double thump = std::sin(kTwoPi * phase) * std::exp(-t / 0.28);
        // The crunch: darkened noise, short.
        low += 0.25 * (noise.Next() - low);
        const double crunch = low * std::exp(-t / 0.12) * 0.8;
        const double attack = std::min(1.0, t / 0.003);
        samples[i] = attack * (thump + crunch);
    }
    return Clip("crash", std::move(samples), 0.95);
}

std::shared_ptr<AudioClip> ClickClip() {
    const auto frames = static_cast<std::size_t>(0.025 * kRate);
    std::vector<double> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        samples[i] =
            std::sin(kTwoPi * 1400.0 * t) * std::exp(-t / 0.005) * std::min(1.0, t / 0.001);
    }
    return Clip("click", std::move(samples), 0.3);
}

SoundClips MakeClips() {
    SoundClips clips;
    // Main layer: a softened sawtooth; then a square an octave up; then a rumble
    // of narrow pulses an octave down.
    clips.engine[0] = EngineLayer("engine", ENGINE_BASE_HZ, 0.6, [](double phase) {
        double sum = 0.0;
        for (int k = 1; k <= 8; ++k)
            sum += std::sin(kTwoPi * k * phase) / k;
        return sum;
    });
    clips.engine[1] = EngineLayer("engine octave", 2.0 * ENGINE_BASE_HZ, 0.35, [](double phase) {
        double sum = 0.0;
        for (int k = 1; k <= 9; k += 2)
            sum += std::sin(kTwoPi * k * phase) / k;
        return sum;
    });
    clips.engine[2] = EngineLayer("engine rumble", 0.5 * ENGINE_BASE_HZ, 0.4, [](double phase) {
        const double p = phase - std::floor(phase);
        return std::exp(-p * 9.0) - 1.0 / 9.0;
    });
    clips.tyres = NoiseLoop("tyres", 1.0, 1800.0, 7000.0, 0.5, 0x1234567u);
    clips.wind = NoiseLoop("wind", 2.0, 120.0, 900.0, 0.6, 0x7654321u);
    clips.crash = CrashClip();
    clips.click = ClickClip();
    return clips;
}

}  // namespace

const SoundClips& GameSounds() {
    static const SoundClips clips = MakeClips();
    return clips;
}

// [clicks]
ButtonClicks::ButtonClicks(const ButtonClicks& other)
    : platform::CloneableComponent<ButtonClicks>(other) {}

void ButtonClicks::Start() {
    voice_ = std::make_shared<platform::gfx::AudioVoice>(platform::gfx::AudioMixer::Shared());
    voice_->SetClip(GameSounds().click);
    voice_->SetBus(platform::gfx::AudioBus::kEffects);
    // The voice, not this component, is captured: the listener may be told of a
    // click while this component is on its way out.
    std::weak_ptr<platform::gfx::AudioVoice> voice = voice_;
    const std::uint64_t scene = GetGameObject().GetScene().GetId();
    listener_ =
        platform::gfx::UiButton::AddClickListener([voice, scene](platform::gfx::UiButton& button) {
            if (button.GetGameObject().GetScene().GetId() != scene)
                return;
            if (const auto click = voice.lock())
                click->Play();
        });
}

void ButtonClicks::OnDestroy() {
    platform::gfx::UiButton::RemoveClickListener(std::exchange(listener_, 0));
    voice_.reset();
}

void ButtonClicks::Click() {
    if (voice_)
        voice_->Play();
}

bool ButtonClicks::IsClickPlaying() const {
    return voice_ && voice_->IsPlaying();
}

// [scene]
platform::Handle<platform::gfx::AudioSource> AddSceneSound(
    std::shared_ptr<const platform::gfx::AudioClip> clip) {
    ApplyStoredSoundSettings();
    platform::Handle<platform::GameObject> music = platform::GameObject::Create("Music");
    platform::Handle<platform::gfx::AudioSource> song =
        music->AddComponent<platform::gfx::AudioSource>();
    song->clip = std::move(clip);
    song->loop = true;
    song->bus = platform::gfx::AudioBus::kMusic;
    // Under the engine, which plays at about twice this.
    song->volume = 0.4f;
    // A crash stops the music; it dies away instead of breaking off.
    song->stop_fade = 1.2f;
    platform::GameObject::Create("ButtonClicks")->AddComponent<ButtonClicks>();
    return song;
}

}  // namespace game
