/*
 * Settles whether the picture is drawn at the Low or High level and turns a level into drawing
 * limits. A stored choice of Low or High wins; under Auto the answer is one process-wide measured
 * level, which reads High until something sets it. QualityProbe::Update sets it by timing frames
 * and comparing their median with a limit that follows the frame cap.
 */
#include "game/quality.h"

#include <algorithm>
#include <string>

#include "game/game_settings.h"
#include "platform/base/log.h"
#include "platform/services/settings_store.h"

namespace game {

namespace {

struct Measured {
    QualityLevel level = QualityLevel::HIGH;
    bool measured = false;
};

Measured& MeasuredLevel() {
    static Measured measured;
    return measured;
}

}  // namespace

QualityProfile QualityProfileOf(QualityLevel level) {
    if (level == QualityLevel::HIGH)
        return {};
    QualityProfile low;
    low.most_scenery_spots_per_side = 1;
    low.car_shadow = false;
    low.most_speed_streaks = 4;
    low.crash_sparks = 12;
    low.ground_cells = 14;
    return low;
}

QualityChoice StoredQualityChoice() {
    const int stored = Settings().GetInt(QUALITY_KEY, 0);
    if (stored >= 0 && stored <= 2)
        return static_cast<QualityChoice>(stored);
    // Read every frame: one warning per bad value is enough.
    static int warned_about = 0;
    // 0 is a valid choice and never gets here, so it can stand for nothing warned about yet. Two
    // bad values in turn, 7 then 9, give a warning each.
    if (stored == warned_about)
        return QualityChoice::AUTO;
    warned_about = stored;
    platform::LogWarning("settings: \"" + std::string(QUALITY_KEY) + "\" is " +
                         std::to_string(stored) +
                         "; the quality is 0 (auto), 1 (low) or 2 (high), so auto is used");
    return QualityChoice::AUTO;
}

void StoreQualityChoice(QualityChoice choice) {
    Settings().SetInt(QUALITY_KEY, static_cast<int>(choice));
}

std::string_view QualityChoiceName(QualityChoice choice) {
    switch (choice) {
        case QualityChoice::LOW:
            return "Low";
        case QualityChoice::HIGH:
            return "High";
        case QualityChoice::AUTO:
            break;
    }
    return "Auto";
}

QualityChoice NextQualityChoice(QualityChoice choice) {
    switch (choice) {
        case QualityChoice::AUTO:
            return QualityChoice::LOW;
        case QualityChoice::LOW:
            return QualityChoice::HIGH;
        case QualityChoice::HIGH:
            break;
    }
    return QualityChoice::AUTO;
}

double AutoLowAboveMs(int frame_cap) {
    if (frame_cap <= 0)
        return AUTO_LOW_ABOVE_MS;
    // A cap of 30 gives 1.25 * 1000 / 30, about 41.7 ms, so frames held at 33.3 ms still count as
    // High; a cap of 120 gives 10.4 ms, and the 20 ms floor applies.
    return std::max(AUTO_LOW_ABOVE_MS, 1.25 * 1000.0 / static_cast<double>(frame_cap));
}

QualityLevel ChooseQualityFromFrames(std::span<const double> frame_ms, double low_above_ms) {
    if (frame_ms.empty())
        return QualityLevel::HIGH;
    std::vector<double> sorted(frame_ms.begin(), frame_ms.end());
    // With an even count this is the upper of the two middle values: 16, 17, 21 and 90 give 21,
    // which is Low at a limit of 20.
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    return *middle > low_above_ms ? QualityLevel::LOW : QualityLevel::HIGH;
}

QualityLevel CurrentQuality() {
    switch (StoredQualityChoice()) {
        case QualityChoice::LOW:
            return QualityLevel::LOW;
        case QualityChoice::HIGH:
            return QualityLevel::HIGH;
        case QualityChoice::AUTO:
            break;
    }
    return MeasuredLevel().level;
}

bool HasMeasuredQuality() {
    return MeasuredLevel().measured;
}

void SetMeasuredQuality(QualityLevel level, bool measured) {
    // Forgetting also puts the level back to High, so CurrentQuality need not look at the measured
    // flag.
    MeasuredLevel() = {measured ? level : QualityLevel::HIGH, measured};
}

void QualityProbe::Update() {
    if (HasMeasuredQuality())
        return;
    const Clock::time_point now = Clock::now();
    // The count is compared before it grows, so with 10 skipped frames the first 11 calls only set
    // last_ and the 12th adds the first interval.
    if (seen_frames_++ > skipped_frames) {
        const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
        frame_ms_.push_back(ms);
        gathered_ms_ += ms;
    }
    last_ = now;
    if (gathered_ms_ < measured_seconds * 1000.0)
        return;
    const double low_above = AutoLowAboveMs(StoredFrameCap());
    const QualityLevel level = ChooseQualityFromFrames(frame_ms_, low_above);
    SetMeasuredQuality(level);
    platform::LogInfo(std::string("quality: auto chose ") +
                      (level == QualityLevel::LOW ? "low" : "high") + " from " +
                      std::to_string(frame_ms_.size()) + " frames (low above a median of " +
                      std::to_string(low_above) + " ms)");
    frame_ms_.clear();
}

}  // namespace game
