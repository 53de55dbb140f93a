// The ghost in a run: GhostRecorder samples the car's pose at GHOST_RATE_HZ of
// run time; GhostCar replays the kept best run of the road as a translucent car
// and shows the gap to it ("+1.4 s": the player reached this distance 1.4 s after
// the ghost did; "-0.8 s": 0.8 s before it). Run time here is physics time (the
// fixed steps taken from the scene's second frame on), the time of the car's last
// move, so a ghost of the same driving stands on the car whatever the frame rate
// of either run and however long its first frame took.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/ghost.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/ui_text.h"

namespace game {

class GhostRecorder final : public platform::CloneableComponent<GhostRecorder> {
public:
    /// The car whose pose is recorded.
    platform::Handle<platform::Transform> car;
    /// Whether the autopilot drives this run (kept with the ghost).
    bool autopilot = false;

    /// Records the first frame (run time 0).
    void Start() override;
    /// Until the crash: counts the fixed step.
    void FixedUpdate() override;
    /// Records a frame once 1 / GHOST_RATE_HZ seconds of run time have passed
    /// since the last one, at most MAX_GHOST_FRAMES.
    void Update() override;
    void RemapReferences(const platform::CloneMap& map) override;

    /// Seconds of run time so far.
    double Time() const { return time_; }
    /// The frames so far, with the road's seed (score and totals are the caller's).
    const GhostRun& Run() const { return run_; }

private:
    void Sample();
    double time_ = 0.0;
    double next_sample_ = 0.0;
    bool counting_ = false;
    GhostRun run_;
};

class GhostCar final : public platform::CloneableComponent<GhostCar> {
public:
    /// The translucent car, shown while the ghost drives.
    platform::Handle<platform::GameObject> look;
    /// Where the gap to the ghost is shown; empty text without a ghost.
    platform::Handle<platform::gfx::UiText> gap_text;

    /// Loads the ghost of the chosen road (when ghosts are shown).
    void Start() override;
    /// Until the crash: counts the fixed step.
    void FixedUpdate() override;
    /// Until the crash: places the look at the ghost's pose for the run time and
    /// shows the gap.
    void Update() override;
    void RemapReferences(const platform::CloneMap& map) override;

    /// Whether a ghost was loaded for this run.
    bool HasGhost() const { return ghost_.has_value(); }
    /// Frames in which a ghost was shown, over the process (the report's figure).
    static std::uint64_t FramesShown() { return frames_shown_; }

private:
    std::optional<GhostRun> ghost_;
    double time_ = 0.0;
    bool counting_ = false;
    static inline std::uint64_t frames_shown_ = 0;
};

/// A gap in seconds as the HUD shows it: "+1.4 s", "-0.8 s", "+0.0 s".
std::string FormatGap(double seconds);

}  // namespace game
