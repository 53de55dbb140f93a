// Quality levels: how much the picture draws beside the road, below it and over
// it, so that a slow rasteriser (a software one, an old phone) still holds its
// frame rate. The game's rules are the same at every level; only the look
// changes.
//
// The player's choice is stored under QUALITY_KEY: Auto, Low or High. Auto
// takes the level a QualityProbe measured at the start of the first run (High
// until it has measured). Components read CurrentQuality() when they build or
// each frame, so a change shows on what is built from then on: new road pieces,
// the next crash, the car's shadow and the streaks at once.
//
// Thread: the frame thread only.
#pragma once

#include <chrono>
#include <span>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

namespace game {

/// Stored-settings key of the player's QualityChoice (0 Auto, 1 Low, 2 High).
inline constexpr std::string_view QUALITY_KEY = "quality";

/// What the player picked in the settings panel; the values are the stored ones.
enum class QualityChoice { AUTO = 0, LOW = 1, HIGH = 2 };

/// The level the picture is drawn at.
enum class QualityLevel { LOW, HIGH };

/// What a level switches.
struct QualityProfile {
    /// Most scenery spots on each side of a piece (RoadsideScenery::spots_per_side
    /// is held to it).
    int most_scenery_spots_per_side = 2;
    /// The blob shadow under the car.
    bool car_shadow = true;
    /// Most speed streaks shown.
    int most_speed_streaks = 10;
    /// Sparks thrown at a crash.
    int crash_sparks = 40;
    /// The ground grid's cells on a side; the grid keeps its extent, its cells
    /// grow to match (WorldBackdrop::ground_cells × ground_cell at High).
    int ground_cells = 28;
};

/// The profile of `level`.
QualityProfile QualityProfileOf(QualityLevel level);

/// The choice stored under QUALITY_KEY, Auto when absent. A value that is not
/// 0, 1 or 2 is logged as a warning naming the key and counts as Auto.
QualityChoice StoredQualityChoice();
/// Stores `choice` under QUALITY_KEY.
void StoreQualityChoice(QualityChoice choice);
/// "Auto", "Low", "High": the settings panel's labels.
std::string_view QualityChoiceName(QualityChoice choice);
/// The next choice of the settings panel's button: Auto, Low, High, Auto...
QualityChoice NextQualityChoice(QualityChoice choice);

/// Median frame time (milliseconds, wall) above which Auto picks Low: a frame
/// that cannot keep 50 frames a second.
inline constexpr double AUTO_LOW_ABOVE_MS = 20.0;

/// The median frame time above which Auto picks Low when the player caps the
/// frame rate at `frame_cap` frames a second (0: no cap): AUTO_LOW_ABOVE_MS, or a
/// quarter above the capped frame's period when that is longer, so that a frame
/// rate the cap holds down is not read as a slow machine.
double AutoLowAboveMs(int frame_cap);

/// The level for frames that took `frame_ms` (milliseconds each): Low when their
/// median is above `low_above_ms`, High otherwise and for no frames.
QualityLevel ChooseQualityFromFrames(std::span<const double> frame_ms, double low_above_ms);

/// The level to draw at now: the stored choice, or for Auto the measured level
/// (High until a QualityProbe measured one).
QualityLevel CurrentQuality();

/// The level Auto measured in this process, if any.
bool HasMeasuredQuality();
/// Sets (or, with `measured` false, forgets) the level Auto stands for.
void SetMeasuredQuality(QualityLevel level, bool measured = true);

/// Measures the wall time between the frames of its scene once, at the start of
/// the process's first run: it leaves out the first `skipped_frames` (the load),
/// then gathers frames for `measured_seconds` and sets the measured level from
/// their median. Does nothing once a level is measured.
class QualityProbe final : public platform::CloneableComponent<QualityProbe> {
public:
    int skipped_frames = 10;
    double measured_seconds = 1.0;

    void Update() override;

private:
    using Clock = std::chrono::steady_clock;
    int seen_frames_ = 0;
    Clock::time_point last_{};
    double gathered_ms_ = 0.0;
    std::vector<double> frame_ms_;
};

}  // namespace game
