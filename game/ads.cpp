/*
 * Drives the advertising service from a start-up routine and from button handlers. The routine
 * suspends between readiness checks, so frames go on while the banner is pending; the press
 * handler keeps its turn in the settings store.
 */
#include "game/ads.h"

#include "game/game_settings.h"
#include "platform/services/ad_service.h"
#include "platform/services/settings_store.h"

namespace game {

namespace {
constexpr std::string_view kVideoPlacement = "video";
}

ADS::ADS() : gameId(AdGameId()) {}

void ADS::Start() {
    StartRoutine(ShowBannerWhenReady());
}

platform::Routine ADS::ShowBannerWhenReady() {
    platform::AdService& ads = platform::Advertising();
    ads.Initialize(gameId, testMode);
    while (!ads.IsReady(placementIdd))
        co_await platform::NextFrame();
    ads.SetBannerPosition(platform::BannerPosition::BOTTOM_CENTER);
    ads.ShowBanner(placementIdd);
}

void ADS::SaveaddnumKey() {
    Settings().SetInt(ADNUM_KEY, adnum);
}

void ADS::LoadaddnumKey() {
    adnum = Settings().GetInt(ADNUM_KEY, 0);
}

void ADS::Playadd() {
    platform::AdService& ads = platform::Advertising();
    if (ads.IsReady(kVideoPlacement))
        ads.Show(kVideoPlacement);
}

void ADS::Clickadd() {
    LoadaddnumKey();
    // With nothing stored, the first press reads 0 and stores 1 without a video; the second reads
    // 1, tries the video and stores 0.
    if (adnum == 1) {
        Playadd();
        adnum = 0;
        SaveaddnumKey();
    } else {
        adnum = 1;
    }
    SaveaddnumKey();
}

void ADS::thx() {
    ThanksScreen->SetActive(true);
}

}  // namespace game
