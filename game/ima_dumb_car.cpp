#include "game/ima_dumb_car.h"

#include "game/day_cycle.h"
#include "game/text_formats.h"
#include "game/trigger_driver.h"
#include "platform/base/log.h"
#include "platform/scene/time.h"

namespace game {

float SpeedForBallHeight(float height) {
    float bonus = height;
    // The reduction applies to the whole height, not just the part above 60: 50 gives 80, while 60
    // gives 48 + 30 = 78.
    if (bonus >= 60.0f)
        bonus *= 0.8f;
    return bonus + 30.0f;
}

void IMADumbCar::Start() {
    Car = Car->GetGameObject().GetComponent<platform::Rigidbody>();
    CrashScreen->SetActive(false);
    // The flag is class-wide: until this car's first step it would still tell of
    // the last run's crash to everything that asks in the first frame.
    canJump = true;
    RunOdometer::Reset();
    platform::LogInfo("VOIDSTART");
}

void IMADumbCar::Update() {
    exell = scoreballl->GetPosition().y;
    if (exell >= 60.0f)
        exell *= 0.8f;
    canJump = triggerDriver::canJump;
    if (!canJump) {
        speed = 0.0f;
        seeddial->SetText(FormatOneDecimal(speed));
        CrashScreen->SetActive(true);
        platform::Time::Current().SetTimeScale(0.0f);
        TheSong->Stop();
        return;
    }
    speed = exell + 30.0f;
    Car->SetVelocity(GetTransform().GetForward() * speed);
    RunOdometer::Add(static_cast<double>(speed) * platform::Time::Current().GetDeltaTime());
    seeddial->SetText(FormatOneDecimal(speed));
}

void IMADumbCar::RemapReferences(const platform::CloneMap& map) {
    CrashScreen = map.Map(CrashScreen);
    scoreballl = map.Map(scoreballl);
    seeddial = map.Map(seeddial);
    Car = map.Map(Car);
    TheSong = map.Map(TheSong);
}

}  // namespace game
