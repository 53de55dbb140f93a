// IMADumbCar: drives the car's rigid body along the car's forward direction at a
// speed of 30 plus a bonus from the score ball's height, shows the speed, and
// ends the run when triggerDriver reports lost contact: the speed display shows
// 0.0, the crash screen appears, time stops and the music stops.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/ui_text.h"

namespace game {

class IMADumbCar final : public platform::CloneableComponent<IMADumbCar> {
public:
    /// Crash screen panel; hidden at start, shown on a crash.
    platform::Handle<platform::GameObject> CrashScreen;
    /// The score ball, whose world height drives the speed.
    platform::Handle<platform::Transform> scoreballl;
    /// Speed display.
    platform::Handle<platform::gfx::UiText> seeddial;
    /// Current speed, recomputed every frame (units per second).
    float speed = 0.0f;
    /// Speed bonus taken from the score ball's height.
    float exell = 0.0f;
    /// The car's rigid body.
    platform::Handle<platform::Rigidbody> Car;
    /// The music, stopped on a crash.
    platform::Handle<platform::gfx::AudioSource> TheSong;

    /// Takes the rigid body of Car's own object, hides the crash screen, sets the
    /// crash flag back for the new run, logs "VOIDSTART".
    void Start() override;
    void Update() override;
    void RemapReferences(const platform::CloneMap& map) override;

    /// Whether the car's copy of the contact flag says the run has ended.
    static bool IsCrashed() { return !canJump; }

private:
    static inline bool canJump = true;
};

/// The car's speed for a score-ball height: 30 + h below 60, 30 + 0.8 × h from 60 on.
float SpeedForBallHeight(float height);

}  // namespace game
