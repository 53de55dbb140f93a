// An advertising service that needs no network: placeholders instead of ads.
//
// Each configured placement becomes ready `ready_delay_seconds` after Initialize,
// as if its advertisement had loaded. Showing one puts up a full-screen
// placeholder for `video_seconds`; when it closes, that placement loads again
// (ready after another delay). The banner is a strip at the chosen position.
// The provider only keeps the state; the renderer draws it (IsShowingVideo,
// VideoLabel, IsBannerVisible, BannerArea, ...). Time advances only by Update.
//
// Frame thread only.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ad_service.h"

namespace platform {

class OfflineAdProvider final : public AdService {
public:
    struct Options {
        /// Seconds from Initialize (or from a placeholder closing) until a placement is ready.
        double ready_delay_seconds = 1.0;
        /// Seconds a full-screen placeholder stays up.
        double video_seconds = 5.0;
        /// The placements that exist; any other identifier is never ready.
        std::vector<std::string> placements = {"banner", "video"};
        /// The banner's size as fractions of the screen's width and height.
        float banner_width_fraction = 0.6f;
        float banner_height_fraction = 0.1f;
    };

    /// A rectangle in fractions of the screen: origin at the top left, y down.
    struct Area {
        float x;
        float y;
        float width;
        float height;
        bool operator==(const Area&) const = default;
    };

    /// Text of the full-screen placeholder.
    static constexpr std::string_view kVideoLabel = "Advertisement (offline placeholder)";
    /// Text of the banner placeholder.
    static constexpr std::string_view kBannerLabel = "Advertisement banner (offline placeholder)";

    /// A time that is negative or not finite, or a banner fraction outside (0, 1],
    /// is a programming error (SEAMROAD_ASSERT).
    explicit OfflineAdProvider(Options options);
    OfflineAdProvider() : OfflineAdProvider(Options{}) {}

    void Initialize(std::string_view game_id, bool test_mode) override;
    bool IsReady(std::string_view placement_id) const override;
    bool Show(std::string_view placement_id) override;
    void SetBannerPosition(BannerPosition position) override;
    bool ShowBanner(std::string_view placement_id) override;
    /// Advances the loading and the placeholder by `elapsed_seconds`; a negative
    /// or non-finite step is ignored.
    void Update(double elapsed_seconds) override;

    bool IsInitialized() const { return initialized_; }
    const std::string& game_id() const { return game_id_; }
    bool test_mode() const { return test_mode_; }

    /// Whether the full-screen placeholder is up, for which placement, and for how
    /// many more seconds.
    bool IsShowingVideo() const { return !video_placement_.empty(); }
    const std::string& VideoPlacement() const { return video_placement_; }
    double VideoRemainingSeconds() const { return video_remaining_; }
    std::string_view VideoLabel() const { return kVideoLabel; }

    bool IsBannerVisible() const { return !banner_placement_.empty(); }
    const std::string& BannerPlacement() const { return banner_placement_; }
    BannerPosition banner_position() const { return banner_position_; }
    /// Where the banner goes for the current position and size.
    Area BannerArea() const;
    std::string_view BannerLabel() const { return kBannerLabel; }

private:
    Options options_;
    bool initialized_ = false;
    std::string game_id_;
    bool test_mode_ = false;
    // Seconds until each placement is ready; 0 once it is.
    std::map<std::string, double, std::less<>> loading_;
    std::string video_placement_;
    double video_remaining_ = 0.0;
    std::string banner_placement_;
    BannerPosition banner_position_ = BannerPosition::BOTTOM_CENTER;
};

}  // namespace platform
