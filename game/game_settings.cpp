/*
 * Gives the game its build-time values and one settings store that can be swapped. The macros
 * below are defaults, used when the build defines none.
 */
#include "game/game_settings.h"

#include <string>

#include "platform/base/log.h"
#include "platform/services/settings_store.h"

#ifndef SEAMROAD_SUPPORT_URL
#define SEAMROAD_SUPPORT_URL "https://example.org/seamroad/support"
#endif
#ifndef SEAMROAD_AD_GAME_ID
#define SEAMROAD_AD_GAME_ID "0000000"
#endif
#ifndef SEAMROAD_AD_TEST_MODE
#define SEAMROAD_AD_TEST_MODE 1
#endif

namespace game {

namespace {
platform::SettingsStore* installed_store = nullptr;
std::uint64_t store_generation = 0;
}  // namespace

std::string_view SupportAddress() {
    return SEAMROAD_SUPPORT_URL;
}
std::string_view AdGameId() {
    return SEAMROAD_AD_GAME_ID;
}
bool AdTestMode() {
    return SEAMROAD_AD_TEST_MODE != 0;
}

platform::SettingsStore& Settings() {
    return installed_store != nullptr ? *installed_store : platform::StoredSettings();
}

// The caller keeps ownership, so the store must outlive its use here. The generation rises even
// when the same pointer is installed again.
void UseSettingsStore(platform::SettingsStore* store) {
    installed_store = store;
    ++store_generation;
}

std::uint64_t SettingsStoreGeneration() {
    return store_generation;
}

// A negative cap is left in the store, so each call that meets it logs the warning again.
int StoredFrameCap() {
    const int cap = Settings().GetInt(MAX_FPS_KEY, 0);
    if (cap >= 0)
        return cap;
    platform::LogWarning("settings: \"" + std::string(MAX_FPS_KEY) + "\" is " +
                         std::to_string(cap) +
                         "; a frame cap is 0 (none) or a positive number of frames a second, "
                         "so none is used");
    return 0;
}

}  // namespace game
