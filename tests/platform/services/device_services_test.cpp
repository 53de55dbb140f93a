/*
 * Checks that the device services, attached to an engine, keep the settings store and the ads
 * going as frames run. Engine frames prompt settings writes at intervals and at scene switches,
 * and the end of the services flushes what is left. The store reads a clock the test moves by
 * hand, separate from the engine's frame time, so a write happens only when the test lets time
 * pass.
 */
#include "platform/services/device_services.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/scene/engine.h"
#include "platform/services/browser.h"
#include "platform/services/offline_ad_provider.h"
#include "platform/services/settings_store.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

class DeviceServicesTest : public ::testing::Test {
protected:
    // Two empty scenes are enough for a switch. A is loaded at once so that the later load of B is
    // a real change of scene.
    void SetUp() override {
        engine.GetSceneManager().RegisterScene("A", [](platform::Scene&) {});
        engine.GetSceneManager().RegisterScene("B", [](platform::Scene&) {});
        engine.GetSceneManager().LoadSceneNow("A");
    }
    test_support::TempDir scratch{"services"};
    // Refers to the path inside scratch, so scratch has to be declared before it.
    const std::filesystem::path& folder = scratch.path();
    std::chrono::steady_clock::time_point now{};
    platform::Engine engine;
    platform::OfflineAdProvider ads{platform::OfflineAdProvider::Options{}};
    // /bin/true exits successfully and opens nothing.
    platform::Browser browser{"/bin/true"};
};

TEST_F(DeviceServicesTest, SettingsReachTheDiskOnTheIntervalAtSwitchesAndAtTheEnd) {
    platform::SettingsStore::Options options;
    options.clock = [this] { return now; };
    platform::SettingsStore settings(folder, options);
    {
        platform::DeviceServices services(engine, settings, ads, browser);
        settings.SetInt("highscore", 1);
        // The frames add up to 0.3 s of engine time, but the store's own clock has not moved, so
        // its interval has not begun to run out.
        engine.RunFrames(3, 0.1f);
        settings.WaitForWriter();
        EXPECT_EQ(settings.CompletedWrites(), 0u) << "written before its interval";
        now += 2s;
        engine.RunFrame(0.1f);
        settings.WaitForWriter();
        EXPECT_EQ(settings.CompletedWrites(), 1u);

        // Another game holds the settings' lock: the write waits for it, the
        // switching frame does not.
        const int lock = open((folder / "settings.json.lock").c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(flock(lock, LOCK_EX), 0);
        settings.SetInt("highscore", 2);
        engine.GetSceneManager().LoadScene("B");
        engine.RunFrame(0.1f);
        EXPECT_EQ(settings.CompletedWrites(), 1u);
        // Closing the only descriptor releases the lock and lets the waiting writer go on.
        close(lock);
        settings.WaitForWriter();
        EXPECT_EQ(settings.CompletedWrites(), 2u) << "a scene switch asks for a write";

        // Nothing is flushed by hand; the services end with this block and must write the 3
        // themselves.
        settings.SetInt("highscore", 3);
    }
    EXPECT_EQ(settings.CompletedWrites(), 3u) << "ending the services flushes";
    EXPECT_EQ(platform::SettingsStore(folder).GetInt("highscore"), 3);
}

TEST_F(DeviceServicesTest, AdsRunOnUnscaledTimeSoTheyReadyWhilePaused) {
    platform::SettingsStore settings(folder);
    platform::DeviceServices services(engine, settings, ads, browser);
    ads.Initialize("0000000", true);
    engine.GetTime().SetTimeScale(0.0f);
    EXPECT_FALSE(ads.IsReady("video"));
    // Fifteen frames make 1.5 s of unscaled time, while scaled time stands still at a time scale
    // of 0.
    engine.RunFrames(15, 0.1f);
    EXPECT_TRUE(ads.IsReady("video"));
}

}  // namespace
