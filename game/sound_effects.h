// The game's sound effects, synthesised at start-up like its music: the
// engine's layered tones, the tyres' hiss, the wind, the crash and the UI click,
// and the scene components that play the click and the music.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_voice.h"
#include "platform/scene/component.h"

namespace game {

/// Every effect, made once per process at 48000 frames a second, mono.
struct SoundClips {
    /// The engine's three layers, each a seamless one-second loop at
    /// ENGINE_BASE_HZ, twice it and half of it; played faster as the car speeds up.
    std::shared_ptr<const platform::gfx::AudioClip> engine[3];
    /// Loops of noise: the tyres' hiss (bright) and the wind (dark).
    std::shared_ptr<const platform::gfx::AudioClip> tyres;
    std::shared_ptr<const platform::gfx::AudioClip> wind;
    /// One-shots: the crash (a low thump under a burst of noise, about a second)
    /// and the click of a button (a few milliseconds, soft).
    std::shared_ptr<const platform::gfx::AudioClip> crash;
    std::shared_ptr<const platform::gfx::AudioClip> click;
};

/// The pitch of the engine's main layer at playback speed 1, in hertz.
inline constexpr double ENGINE_BASE_HZ = 40.0;

const SoundClips& GameSounds();

/// Plays the click whenever a button of its scene is pressed, one there at its
/// Start or one made later (a panel built on demand): from Start to OnDestroy it
/// listens to every button's clicks (UiButton::AddClickListener).
class ButtonClicks final : public platform::CloneableComponent<ButtonClicks> {
public:
    ButtonClicks() = default;
    ButtonClicks(const ButtonClicks& other);

    void Start() override;
    void OnDestroy() override;
    /// Plays the click from its start.
    void Click();
    /// Whether the click is sounding now (false before Start).
    bool IsClickPlaying() const;

private:
    std::shared_ptr<platform::gfx::AudioVoice> voice_;
    std::uint64_t listener_ = 0;
};

/// A "Music" object playing `clip` looped on the music bus, quieter than the
/// engine, and a "ButtonClicks" object; applies the stored sound settings.
/// Answers the music's source.
platform::Handle<platform::gfx::AudioSource> AddSceneSound(
    std::shared_ptr<const platform::gfx::AudioClip> clip);

}  // namespace game
