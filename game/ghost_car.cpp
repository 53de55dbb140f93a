#include "game/ghost_car.h"

#include <cmath>

#include "game/day_cycle.h"
#include "game/ima_dumb_car.h"
#include "game/road_choice.h"
#include "game/text_formats.h"
#include "platform/scene/time.h"

namespace game {

void GhostRecorder::Start() {
    run_ = {};
    run_.seed = ChosenRoad().seed;
    run_.autopilot = autopilot;
    time_ = 0.0;
    next_sample_ = 0.0;
    counting_ = false;
    Sample();
}

void GhostRecorder::FixedUpdate() {
    if (counting_ && !IMADumbCar::IsCrashed())
        time_ += platform::Time::Current().GetFixedDeltaTime();
}

void GhostRecorder::Update() {
    if (!IMADumbCar::IsCrashed() && time_ + 1e-9 >= next_sample_)
        Sample();
    // The steps of the scene's first frame run before the car's first frame gives
    // it its speed, however long that frame is: run time starts after it.
    counting_ = true;
}

void GhostRecorder::Sample() {
    if (!car.IsLive() || run_.frames.size() >= MAX_GHOST_FRAMES)
        return;
    GhostFrame frame;
    frame.time = static_cast<float>(time_);
    // The odometer starts again when the car starts, which may come after this
    // component's start: the first frame is the start of the run.
    frame.distance = run_.frames.empty() ? 0.0f : static_cast<float>(RunOdometer::Distance());
    frame.position = car->GetPosition();
    frame.rotation = car->GetRotation();
    // Two samples of one frame time (a pause at the start) keep the first.
    if (!run_.frames.empty() && !(frame.time > run_.frames.back().time))
        return;
    run_.frames.push_back(frame);
    while (next_sample_ <= time_ + 1e-9)
        next_sample_ += 1.0 / GHOST_RATE_HZ;
}

void GhostRecorder::RemapReferences(const platform::CloneMap& map) {
    car = map.Map(car);
}

void GhostCar::Start() {
    time_ = 0.0;
    counting_ = false;
    ghost_.reset();
    if (GhostShown())
        ghost_ = LoadGhost(ChosenRoad().seed);
    if (look.IsLive())
        look->SetActive(false);
    if (gap_text.IsLive())
        gap_text->SetText("");
}

void GhostCar::FixedUpdate() {
    if (counting_ && ghost_ && !IMADumbCar::IsCrashed())
        time_ += platform::Time::Current().GetFixedDeltaTime();
}

void GhostCar::Update() {
    // Run time starts after the first frame, as GhostRecorder's does.
    counting_ = true;
    if (!ghost_ || IMADumbCar::IsCrashed())
        return;
    const std::optional<GhostFrame> pose = ghost_->PoseAt(static_cast<float>(time_));
    if (look.IsLive()) {
        look->SetActive(pose.has_value());
        if (pose) {
            look->GetTransform().SetPosition(pose->position);
            look->GetTransform().SetRotation(pose->rotation);
            ++frames_shown_;
        }
    }
    if (!gap_text.IsLive())
        return;
    const std::optional<float> ghost_time =
        ghost_->TimeAtDistance(static_cast<float>(RunOdometer::Distance()));
    gap_text->SetText(ghost_time ? "GHOST " + FormatGap(time_ - *ghost_time) : "");
}

void GhostCar::RemapReferences(const platform::CloneMap& map) {
    look = map.Map(look);
    gap_text = map.Map(gap_text);
}

std::string FormatGap(double seconds) {
    const double tenths = std::round(seconds * 10.0);
    const std::string shown = FormatOneDecimal(static_cast<float>(std::fabs(tenths) / 10.0));
    return (tenths < 0.0 ? "-" : "+") + shown + " s";
}

}  // namespace game
