/*
 * Imitates an advertising provider with countdowns alone. Initialize gives each configured
 * placement a wait in loading_, Update runs down the waits and the open placeholder, and Show
 * opens a placeholder and restarts that placement's wait. An empty video_placement_ or
 * banner_placement_ means that nothing is up. Until Initialize runs, loading_ is empty and every
 * placement is refused.
 */
#include "platform/services/offline_ad_provider.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/base/assert.h"

namespace platform {
namespace {

// The options come from the program, never from a player or a file.
void CheckSeconds([[maybe_unused]] double seconds, [[maybe_unused]] const char* name) {
    // Infinity would pass the >= 0 test, so isfinite is needed as well. Zero is allowed and makes
    // a placement ready at once.
    SEAMROAD_ASSERT(std::isfinite(seconds) && seconds >= 0.0,
                    std::string("offline ad provider: ") + name +
                        " must be a finite number of seconds >= 0, not " + std::to_string(seconds));
}

void CheckFraction([[maybe_unused]] float fraction, [[maybe_unused]] const char* name) {
    SEAMROAD_ASSERT(fraction > 0.0f && fraction <= 1.0f, std::string("offline ad provider: ") +
                                                             name + " must lie in (0, 1], not " +
                                                             std::to_string(fraction));
}

}  // namespace

OfflineAdProvider::OfflineAdProvider(Options options) : options_(std::move(options)) {
    CheckSeconds(options_.ready_delay_seconds, "ready_delay_seconds");
    CheckSeconds(options_.video_seconds, "video_seconds");
    CheckFraction(options_.banner_width_fraction, "banner_width_fraction");
    CheckFraction(options_.banner_height_fraction, "banner_height_fraction");
}

void OfflineAdProvider::Initialize(std::string_view game_id, bool test_mode) {
    // Running on would refill loading_ and make placements that are already ready wait again.
    if (initialized_) {
        return;
    }
    initialized_ = true;
    game_id_ = std::string(game_id);
    test_mode_ = test_mode;
    for (const auto& placement : options_.placements) {
        loading_[placement] = options_.ready_delay_seconds;
    }
}

bool OfflineAdProvider::IsReady(std::string_view placement_id) const {
    const auto found = loading_.find(placement_id);
    // The last test matters when ready_delay_seconds is 0: Show then resets the wait to 0, and the
    // placement on screen would otherwise count as ready.
    return found != loading_.end() && found->second <= 0.0 && video_placement_ != placement_id;
}

bool OfflineAdProvider::Show(std::string_view placement_id) {
    // One placeholder at a time: while one is up, a different placement is refused even if it is
    // ready.
    if (IsShowingVideo() || !IsReady(placement_id)) {
        return false;
    }
    video_placement_ = std::string(placement_id);
    video_remaining_ = options_.video_seconds;
    // The shown advertisement is used up; the next one loads once this one closes.
    loading_.find(placement_id)->second = options_.ready_delay_seconds;
    return true;
}

void OfflineAdProvider::SetBannerPosition(BannerPosition position) {
    banner_position_ = position;
}

bool OfflineAdProvider::ShowBanner(std::string_view placement_id) {
    if (!IsReady(placement_id)) {
        return false;
    }
    // Unlike Show, this leaves the wait in loading_ alone, so the banner's placement stays ready
    // and the call can be repeated.
    banner_placement_ = std::string(placement_id);
    return true;
}

void OfflineAdProvider::Update(double elapsed_seconds) {
    if (!std::isfinite(elapsed_seconds) || elapsed_seconds <= 0.0) {
        return;
    }
    // A placement loads only while its placeholder is not up, so the one that
    // closes within this step loads for the rest of the step alone.
    std::string closed;
    double since_close = 0.0;
    if (IsShowingVideo()) {
        video_remaining_ -= elapsed_seconds;
        if (video_remaining_ <= 0.0) {
            // With 2 s left and a step of 3 s, video_remaining_ becomes -1, so the closed
            // placement loads for 1 s while the others load for the full 3 s.
            since_close = -video_remaining_;
            closed = std::exchange(video_placement_, std::string());
            video_remaining_ = 0.0;
        }
    }
    for (auto& [placement, seconds] : loading_) {
        // The closed placement is compared first because video_placement_ has already been emptied
        // by then. The one still on screen gets a step of 0, which holds its wait.
        const double step = placement == closed             ? since_close
                            : placement == video_placement_ ? 0.0
                                                            : elapsed_seconds;
        // Clamped so that a ready placement rests at 0 however long the step.
        seconds = std::max(0.0, seconds - step);
    }
}

OfflineAdProvider::Area OfflineAdProvider::BannerArea() const {
    const float width = options_.banner_width_fraction;
    const float height = options_.banner_height_fraction;
    // Both axes start centred, and each switch then moves one of them. With width 0.6 and height
    // 0.1, BOTTOM_CENTER keeps x at 0.2 and sets y to 0.9, so the strip ends at the bottom edge.
    float x = (1.0f - width) / 2.0f;
    float y = (1.0f - height) / 2.0f;
    switch (banner_position_) {
        case BannerPosition::TOP_LEFT:
        case BannerPosition::BOTTOM_LEFT:
            x = 0.0f;
            break;
        case BannerPosition::TOP_RIGHT:
        case BannerPosition::BOTTOM_RIGHT:
            x = 1.0f - width;
            break;
        default:
            break;
    }
    switch (banner_position_) {
        case BannerPosition::TOP_LEFT:
        case BannerPosition::TOP_CENTER:
        case BannerPosition::TOP_RIGHT:
            y = 0.0f;
            break;
        case BannerPosition::BOTTOM_LEFT:
        case BannerPosition::BOTTOM_CENTER:
        case BannerPosition::BOTTOM_RIGHT:
            y = 1.0f - height;
            break;
        case BannerPosition::CENTER:
            break;
    }
    return {x, y, width, height};
}

}  // namespace platform
