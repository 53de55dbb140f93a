/*
 * Drives the offline ad provider by hand, with Update as its only source of time, through loading,
 * showing and reloading. A placement loads for the ready delay after Initialize, can then be
 * shown, and a closed video has to load again. Shows are refused, not queued, while a placement is
 * not ready or another video is up. The remaining tests cover banner geometry, options that fail
 * an assertion and the default process-wide service.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/services/ad_service.h"
#include "platform/services/offline_ad_provider.h"
#include "tests/support/assertions.h"

namespace {

using platform::BannerPosition;
using platform::OfflineAdProvider;

// Gives a delay of 1 s and a video of 3 s. The tests step by multiples of 0.25, which binary
// floating point holds exactly, so remaining times can be compared with EXPECT_EQ.
OfflineAdProvider::Options ShortTimes() {
    OfflineAdProvider::Options options;
    options.ready_delay_seconds = 1.0;
    options.video_seconds = 3.0;
    return options;
}

TEST(OfflineAdProvider, PlacementsBecomeReadyAfterTheDelayAndNotBefore) {
    OfflineAdProvider ads(ShortTimes());
    // Ten seconds is well past the delay, but time that passes before Initialize does not count
    // towards loading.
    ads.Update(10.0);
    EXPECT_FALSE(ads.IsReady("video")) << "nothing is ready before Initialize";
    EXPECT_FALSE(ads.Show("video"));

    ads.Initialize("3456789", true);
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_EQ(ads.game_id(), "3456789");
    EXPECT_TRUE(ads.test_mode());
    ads.Update(0.5);
    EXPECT_FALSE(ads.IsReady("video"));
    EXPECT_FALSE(ads.Show("video"));
    EXPECT_FALSE(ads.ShowBanner("banner"));
    EXPECT_FALSE(ads.IsShowingVideo());
    EXPECT_FALSE(ads.IsBannerVisible());

    // Half of the delay has passed here. If it were added, infinity would finish the load at once,
    // -1 would set it back and NaN would spoil every later sum.
    for (const double bad : {-1.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()}) {
        ads.Update(bad);
    }
    EXPECT_FALSE(ads.IsReady("video")) << "bad steps advance nothing";

    // 0.5 + 0.5 reaches the delay of 1.0 exactly, and reaching it is enough. The earlier bad steps
    // must have left the first half intact.
    ads.Update(0.5);
    EXPECT_TRUE(ads.IsReady("video"));
    EXPECT_TRUE(ads.IsReady("banner"));
    EXPECT_FALSE(ads.IsReady("Video")) << "identifiers are exact";
    EXPECT_FALSE(ads.IsReady("rewardedVideo"));
    EXPECT_FALSE(ads.Show("rewardedVideo"));

    // Neither the identifier nor the loading state is reset, so a repeated call cannot take a
    // ready placement away.
    ads.Initialize("other", false);
    EXPECT_EQ(ads.game_id(), "3456789") << "a second Initialize changes nothing";
    EXPECT_TRUE(ads.IsReady("video"));
}

TEST(OfflineAdProvider, VideoPlaceholderStaysUpForItsDurationThenThePlacementReloads) {
    OfflineAdProvider ads(ShortTimes());
    ads.Initialize("3456789", false);
    ads.Update(1.0);
    ASSERT_TRUE(ads.Show("video"));
    EXPECT_TRUE(ads.IsShowingVideo());
    EXPECT_EQ(ads.VideoPlacement(), "video");
    EXPECT_EQ(ads.VideoRemainingSeconds(), 3.0);
    EXPECT_EQ(ads.VideoLabel(), "Advertisement (offline placeholder)");
    // A placement being shown is used up: it is not ready again until it has closed and reloaded.
    // The banner placement keeps its own state and stays ready.
    EXPECT_FALSE(ads.IsReady("video"));
    EXPECT_FALSE(ads.Show("video"));
    EXPECT_TRUE(ads.IsReady("banner"));
    EXPECT_FALSE(ads.Show("banner")) << "one full-screen placeholder at a time";

    ads.Update(2.5);
    EXPECT_TRUE(ads.IsShowingVideo());
    EXPECT_EQ(ads.VideoRemainingSeconds(), 0.5);
    // Of the 0.75 s, 0.5 closes the video and 0.25 goes to the reload. The next 0.5 brings that to
    // 0.75, still short of 1.0, and the last 0.25 completes it.
    ads.Update(0.75);  // closes, and loads for the 0.25 s after closing
    EXPECT_FALSE(ads.IsShowingVideo());
    EXPECT_FALSE(ads.IsReady("video"));
    ads.Update(0.5);
    EXPECT_FALSE(ads.IsReady("video"));
    ads.Update(0.25);
    EXPECT_TRUE(ads.IsReady("video"));
    EXPECT_TRUE(ads.Show("video"));
}

TEST(OfflineAdProvider, BannerIsAStripAtItsPosition) {
    OfflineAdProvider ads(ShortTimes());
    ads.Initialize("3456789", false);
    // The position may be set before the banner can be shown and is kept until then.
    ads.SetBannerPosition(BannerPosition::BOTTOM_CENTER);
    EXPECT_FALSE(ads.ShowBanner("banner"));
    ads.Update(1.0);
    ASSERT_TRUE(ads.ShowBanner("banner"));
    EXPECT_TRUE(ads.IsBannerVisible());
    EXPECT_EQ(ads.BannerPlacement(), "banner");
    EXPECT_EQ(ads.banner_position(), BannerPosition::BOTTOM_CENTER);
    EXPECT_EQ(ads.BannerLabel(), "Advertisement banner (offline placeholder)");

    // Default size 0.6 x 0.1 of the screen, origin top left.
    const struct {
        BannerPosition position;
        OfflineAdProvider::Area area;
    } kCases[] = {
        {BannerPosition::BOTTOM_CENTER, {0.2f, 0.9f, 0.6f, 0.1f}},
        {BannerPosition::TOP_LEFT, {0.0f, 0.0f, 0.6f, 0.1f}},
        {BannerPosition::TOP_RIGHT, {0.4f, 0.0f, 0.6f, 0.1f}},
        {BannerPosition::CENTER, {0.2f, 0.45f, 0.6f, 0.1f}},
        {BannerPosition::BOTTOM_LEFT, {0.0f, 0.9f, 0.6f, 0.1f}},
    };
    // The visible banner moves without being shown again. For BOTTOM_CENTER x is (1 - 0.6) / 2 =
    // 0.2 and y is 1 - 0.1 = 0.9; for CENTER y is (1 - 0.1) / 2 = 0.45.
    for (const auto& c : kCases) {
        ads.SetBannerPosition(c.position);
        const auto area = ads.BannerArea();
        EXPECT_FLOAT_EQ(area.x, c.area.x);
        EXPECT_FLOAT_EQ(area.y, c.area.y);
        EXPECT_FLOAT_EQ(area.width, c.area.width);
        EXPECT_FLOAT_EQ(area.height, c.area.height);
    }
}

TEST(OfflineAdProviderDeathTest, BadOptionsAreAProgrammingError) {
    SKIP_WITHOUT_ASSERTIONS();
    // Starts from valid options and changes one field, so the assertion that fires can only be
    // about that field.
    const auto with = [](auto change) {
        auto options = ShortTimes();
        change(options);
        return options;
    };
    using Options = OfflineAdProvider::Options;
    EXPECT_ASSERTION_FAILURE(
        OfflineAdProvider(with([](Options& o) { o.ready_delay_seconds = -1.0; })),
        "ready_delay_seconds must be a finite number of seconds >= 0");
    EXPECT_ASSERTION_FAILURE(OfflineAdProvider(with([](Options& o) {
                                 o.video_seconds = std::numeric_limits<double>::quiet_NaN();
                             })),
                             "video_seconds must be a finite number");
    // Zero is outside the range for the width, and 1.5, more than the whole screen, is outside it
    // for the height.
    EXPECT_ASSERTION_FAILURE(
        OfflineAdProvider(with([](Options& o) { o.banner_width_fraction = 0.0f; })),
        "banner_width_fraction must lie in");
    EXPECT_ASSERTION_FAILURE(
        OfflineAdProvider(with([](Options& o) { o.banner_height_fraction = 1.5f; })),
        "banner_height_fraction must lie in");
}

TEST(Advertising, ProcessWideServiceIsTheOfflineProviderByDefault) {
    // A pointer cast yields null for another type, where a reference cast would throw.
    EXPECT_NE(dynamic_cast<OfflineAdProvider*>(&platform::Advertising()), nullptr);
}

}  // namespace
