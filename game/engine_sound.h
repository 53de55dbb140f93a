// EngineSound: the car as heard. Three layered engine tones whose pitch follows
// the car's speed and whose loudness follows its throttle (how hard it is
// gaining speed), the tyres' hiss while the car turns, and the wind, louder and
// higher as the speed rises. On a crash they break off and the crash plays once;
// while the game is paused everything holds.
#pragma once

#include <memory>

#include "game/ima_dumb_car.h"
#include "platform/audio/audio_voice.h"
#include "platform/scene/component.h"

namespace game {

/// The engine's playback speed (1: ENGINE_BASE_HZ) at `speed` units a second.
float EnginePitchForSpeed(float speed);

class EngineSound final : public platform::CloneableComponent<EngineSound> {
public:
    EngineSound() = default;
    /// A clone copies the fields and plays nothing yet.
    EngineSound(const EngineSound& other);
    ~EngineSound() override;

    /// The car whose speed is heard; none: the sound stays silent.
    platform::Handle<IMADumbCar> car;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const platform::CloneMap& map) override;

private:
    struct Voices;
    std::shared_ptr<Voices> voices_;
    float throttle_ = 0.0f;
    float last_speed_ = 0.0f;
    float last_heading_ = 0.0f;
    float turn_rate_ = 0.0f;  // degrees per second, smoothed
    bool crashed_ = false;
    bool paused_ = false;
};

}  // namespace game
