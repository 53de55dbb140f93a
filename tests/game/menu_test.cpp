// Score and best score, the menu's background load, pause and the ads' turns.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ads.h"
#include "game/highscresteer.h"
#include "game/menuscript.h"
#include "game/pausee.h"
#include "game/scenes/game_scenes.h"
#include "game/shop_menu.h"
#include "game/sound_settings.h"
#include "game/text_formats.h"
#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/services/ad_service.h"
#include "platform/services/offline_ad_provider.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "tests/game/game_test_support.h"

namespace {

using platform::GameObject;
using platform::Handle;

// A half goes up: 2.5 gives "3", where rounding halves to even would give "2". A small negative
// value loses its sign as a whole number, so -0.4 reads "0" and not "-0", but keeps it with one
// decimal.
TEST(FormatsTest, WholeNumbersRoundToNearestAndTenthsKeepOneDigit) {
    const struct {
        float value;
        const char* whole;
        const char* tenths;
    } kCases[] = {{12.4f, "12", "12.4"}, {12.6f, "13", "12.6"}, {2.5f, "3", "2.5"},
                  {-0.4f, "0", "-0.4"},  {0.0f, "0", "0.0"},    {89.0f, "89", "89.0"}};
    for (const auto& c : kCases) {
        EXPECT_EQ(game::FormatWhole(c.value), c.whole) << c.value;
        EXPECT_EQ(game::FormatOneDecimal(c.value), c.tenths) << c.value;
    }
}

// The score is the height of the score ball, rounded to a whole number. The test moves the ball by
// hand and runs one frame for the keeper to read it.
TEST(ScoreTest, BestScoreFollowsTheScoreAndIsStoredWhenBeaten) {
    game_test::ScratchFolder folder;
    game_test::TestSettings settings(folder.path());
    settings.store().SetInt("highscore", 12);
    // Flushed before the keeper runs, so that any unsaved change seen later comes from the keeper
    // and not from this set-up.
    ASSERT_TRUE(settings.store().Flush());
    game_test::EngineWithPhysics world;
    Handle<GameObject> ball = GameObject::Create("ScoreBall");
    Handle<game::highscresteer> keeper =
        GameObject::Create("ScoreKeeper")->AddComponent<game::highscresteer>();
    keeper->scoreball = ball->GetTransformHandle();
    keeper->highscore = GameObject::Create("Best")->AddComponent<platform::gfx::UiText>();
    keeper->scoretext = GameObject::Create("Score")->AddComponent<platform::gfx::UiText>();

    // 12.4 rounds to 12, which only equals the stored best and does not beat it.
    ball->GetTransform().SetPosition({0.0f, 12.4f, 0.0f});
    world.engine.RunFrame(0.02f);
    EXPECT_EQ(keeper->scoretext->GetText(), "12");
    EXPECT_EQ(keeper->highscore->GetText(), "12");
    EXPECT_FALSE(settings.store().HasUnsavedChanges());  // equal: nothing written

    // Each height beats the last best: the scores are 13, 20 and 32, since 31.5 rounds up. After
    // every frame both texts and the stored value must agree.
    for (float height : {12.6f, 20.2f, 31.5f}) {
        ball->GetTransform().SetPosition({0.0f, height, 0.0f});
        world.engine.RunFrame(0.02f);
        EXPECT_EQ(keeper->scoretext->GetText(), game::FormatWhole(height));
        EXPECT_EQ(keeper->highscore->GetText(), keeper->scoretext->GetText());
        EXPECT_EQ(std::to_string(settings.store().GetInt("highscore")),
                  keeper->highscore->GetText());
    }
    // A falling ball lowers the score to 5, while the best stays at the 32 reached above.
    ball->GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    world.engine.RunFrame(0.02f);
    EXPECT_EQ(keeper->GetScore(), 5);
    EXPECT_EQ(keeper->highscore->GetText(), "32");
}

TEST(PauseTest, PauseResumeAndTheMenuFromThePause) {
    game_test::EngineWithPhysics world;
    bool menu_built = false;
    world.engine.GetSceneManager().RegisterScene(
        "Menu", [&menu_built](platform::Scene&) { menu_built = true; });
    Handle<GameObject> panel = GameObject::Create("PauseMenu");
    // The panel starts hidden, so that its being active after pausegame is the pause's doing.
    panel->SetActive(false);
    Handle<game::pausee> pause = GameObject::Create("Pause")->AddComponent<game::pausee>();
    pause->PauseMenuUI = panel;
    platform::Time& time = world.engine.GetTime();

    pause->pausegame();
    EXPECT_TRUE(panel->IsActiveSelf());
    EXPECT_EQ(time.GetTimeScale(), 0.0f);
    EXPECT_TRUE(game::pausee::GameIsPaused);
    pause->Resume();
    EXPECT_FALSE(panel->IsActiveSelf());
    EXPECT_EQ(time.GetTimeScale(), 1.0f);
    EXPECT_FALSE(game::pausee::GameIsPaused);

    pause->pausegame();
    pause->LoadMenu();
    // The change of scene takes effect while a frame runs, not inside LoadMenu, so the checks come
    // after this one.
    world.engine.RunFrame(0.02f);
    EXPECT_TRUE(menu_built);
    EXPECT_EQ(world.engine.GetSceneManager().GetActiveScene().GetName(), "Menu");
    EXPECT_EQ(time.GetTimeScale(), 0.0f);  // the menu's play starts time again
    // GameIsPaused is static and outlives this engine. Left set, it would make a later test in the
    // same process start out paused.
    game::pausee::GameIsPaused = false;
    time.SetTimeScale(1.0f);
}

// A cap of 0 is a valid stored value and also the result when nothing is stored, both without a
// warning. Only the negative value is replaced by 0 and reported.
TEST(SettingsTest, TheStoredFrameCapIsZeroOrPositiveAndANegativeOneIsNamed) {
    const struct {
        int stored;  // < -100: nothing stored
        int cap;
        std::size_t warnings;
    } kCases[] = {{-1000, 0, 0}, {0, 0, 0}, {45, 45, 0}, {-3, 0, 1}};
    for (const auto& c : kCases) {
        game_test::ScratchFolder folder;
        game_test::TestSettings settings(folder.path());
        // The row with -1000 leaves the key out of the store altogether, which tests the missing
        // setting and not a negative one.
        if (c.stored > -100)
            settings.store().SetInt("max_fps", c.stored);
        // The capture starts after the store is filled, so the count covers what reading the cap
        // logs.
        platform::CapturedLog log;
        EXPECT_EQ(game::StoredFrameCap(), c.cap) << c.stored;
        const auto entries = log.Entries();
        ASSERT_EQ(entries.size(), c.warnings) << c.stored;
        // Only the row with -3 expects a warning, which is why the text looked for can name that
        // value outright.
        if (c.warnings > 0) {
            EXPECT_NE(entries[0].line.find("\"max_fps\" is -3"), std::string::npos)
                << entries[0].line;
        }
    }
}

// Each row spoils one key and leaves the other two unset, so the single warning expected must come
// from the spoiled one. A volume of 150 is used as 100, one of -20 as 0, and a mute of 7 counts as
// not muted.
TEST(SettingsTest, StoredSoundOutOfRangeIsCorrectedWithAWarningAndNotRewritten) {
    const struct {
        std::string_view key;
        int stored;
        const char* used;
    } kCases[] = {{game::VOLUME_MASTER_KEY, 150, "100 is used"},
                  {game::VOLUME_MUSIC_KEY, -20, "0 is used"},
                  {game::MUTE_KEY, 7, "0 is used"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.key));
        game_test::ScratchFolder folder;
        game_test::TestSettings settings(folder.path());
        settings.store().SetInt(c.key, c.stored);
        // With the odd value already on disk, the store has nothing unsaved. The last check can
        // then show that loading corrected the value in use without writing it back.
        ASSERT_TRUE(settings.store().Flush());
        platform::CapturedLog log;
        const game::SoundSettings sound = game::LoadSoundSettings();
        EXPECT_FALSE(sound.mute);
        EXPECT_GE(sound.master, 0);
        EXPECT_LE(sound.master, 100);
        EXPECT_GE(sound.music, 0);
        const auto entries = log.Entries();
        // Exactly one entry: the keys that are not stored fall back without a warning.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, platform::LogLevel::WARNING);
        EXPECT_NE(
            entries[0].line.find("\"" + std::string(c.key) + "\" is " + std::to_string(c.stored)),
            std::string::npos)
            << entries[0].line;
        EXPECT_NE(entries[0].line.find(c.used), std::string::npos) << entries[0].line;
        EXPECT_EQ(settings.store().GetInt(c.key), c.stored) << "the file keeps its value";
        EXPECT_FALSE(settings.store().HasUnsavedChanges());
    }
}

// Follows one press of Play through the background load: the request, the scene staged and held at
// 0.9, then its activation a frame later. A scene name that is not registered is tried first and
// must change nothing.
TEST(MenuTest, PlayLoadsBehindTheLoadingScreenAndStartsAtNinetyPercent) {
    game_test::ScratchFolder folder;
    game_test::TestSettings settings(folder.path());
    game_test::EngineWithPhysics world;
    // The small scene builds one object, and finding "Road" at the end proves that this builder
    // ran.
    world.engine.GetSceneManager().RegisterScene(
        "Game", [](platform::Scene&) { GameObject::Create("Road"); });
    Handle<game::menuscript> menu = GameObject::Create("Menu")->AddComponent<game::menuscript>();
    Handle<GameObject> loading = GameObject::Create("Loading");
    loading->SetActive(false);
    menu->loadingScreenOBJ = loading;
    menu->slider = GameObject::Create("Slider")->AddComponent<platform::gfx::UiSlider>();
    menu->highscore = GameObject::Create("Best")->AddComponent<platform::gfx::UiText>();
    // Time stands still, as it does when the menu is reached from a pause, so the test can see
    // that PlayGame starts it again.
    world.engine.GetTime().SetTimeScale(0.0f);
    world.engine.RunFrame(0.02f);
    EXPECT_EQ(menu->highscore->GetText(), "0");  // nothing stored yet

    {
        // The capture lives only in this block, so it holds the failed request's message and
        // nothing from the load that follows.
        platform::CapturedLog log;
        menu->PlayGame("NoSuchScene");  // logged and shown; nothing starts
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_NE(log.Entries()[0].line.find("NoSuchScene"), std::string::npos);
        EXPECT_FALSE(loading->IsActiveSelf());
        EXPECT_EQ(menu->GetLoad(), nullptr);
        EXPECT_EQ(world.engine.GetTime().GetTimeScale(), 0.0f);
    }
    menu->PlayGame("Game");
    // Time, loading screen and bar are all set by the call itself, before any frame has run.
    EXPECT_EQ(world.engine.GetTime().GetTimeScale(), 1.0f);
    EXPECT_TRUE(loading->IsActiveSelf());
    EXPECT_EQ(menu->slider->value, 0.0f);
    world.engine.RunFrame(0.02f);  // the scene is staged at the end of this frame
    const auto load = menu->GetLoad();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->GetProgress(), 0.9f);
    // Activation is still withheld, which is why the progress rests at 0.9 and the load is not
    // done.
    EXPECT_FALSE(load->allow_scene_activation);
    world.engine.RunFrame(0.02f);  // the routine sees 0.9, fills the bar, lets it in
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(world.engine.GetSceneManager().GetActiveScene().GetName(), "Game");
    EXPECT_TRUE(GameObject::Find("Road").IsLive());
}

// The turn is kept in the settings, so the alternation goes on over a restart. Two launches of
// three presses each are played against a provider whose videos load and end without any delay.
TEST(AdsTest, EveryOtherBonusPressShowsAVideoAcrossRestarts) {
    game_test::ScratchFolder folder;
    platform::OfflineAdProvider::Options options;
    options.ready_delay_seconds = 0.0;
    options.video_seconds = 0.0;
    auto provider = std::make_unique<platform::OfflineAdProvider>(options);
    // Moving the unique_ptr hands over ownership but leaves the object where it is, so this
    // reference still reaches the provider once it is installed.
    platform::OfflineAdProvider& ads = *provider;
    platform::InstallAdvertising(std::move(provider));

    // Each launch: a store reopened on the same folder and a fresh component.
    std::vector<bool> shown;
    for (int launch = 0; launch < 2; ++launch) {
        // The settings come before the engine, so the engine is torn down first, while the store
        // is still in use. Both end with each round, which makes the next round a true restart.
        game_test::TestSettings settings(folder.path());
        game_test::EngineWithPhysics world;
        Handle<game::ADS> component = GameObject::Create("Ads")->AddComponent<game::ADS>();
        world.engine.RunFrame(0.02f);
        for (int press = 0; press < 3; ++press) {
            ads.Update(0.01);  // the last placeholder closes, the video loads again
            component->Clickadd();
            shown.push_back(ads.IsShowingVideo());
        }
        // The turn has to reach the disk before this store goes, because the next launch reads it
        // back from the folder.
        ASSERT_TRUE(settings.store().Flush());
    }
    // The second launch begins with a video because the first ended on a press without one. Had
    // the turn been lost, its presses would repeat the first three: false, true, false.
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false, true}));

    game_test::TestSettings settings(folder.path());
    settings.store().SetInt("addnumKey", 7);  // not 1: no video, the next turn is one
    game_test::EngineWithPhysics world;
    Handle<game::ADS> component = GameObject::Create("Ads")->AddComponent<game::ADS>();
    ads.Update(0.01);
    component->Clickadd();
    EXPECT_FALSE(ads.IsShowingVideo());
    // The odd value has been replaced by 1, so the turn is back in its normal course and the next
    // press would show a video.
    EXPECT_EQ(settings.store().GetInt("addnumKey"), 1);
    component->Playadd();  // always a video when ready, the turn untouched
    EXPECT_TRUE(ads.IsShowingVideo());
    EXPECT_EQ(settings.store().GetInt("addnumKey"), 1);
    // The installed provider is shared by the whole process, so it is taken out again before other
    // tests run.
    platform::InstallAdvertising(nullptr);
}

// The component starts a routine that waits for the banner's placement. The test counts its
// routines to see that it is still waiting, and that it ends once the banner is up.
TEST(AdsTest, TheBannerWaitsUntilItsPlacementIsReady) {
    platform::OfflineAdProvider::Options options;
    options.ready_delay_seconds = 1.0;
    auto provider = std::make_unique<platform::OfflineAdProvider>(options);
    platform::OfflineAdProvider& ads = *provider;
    platform::InstallAdvertising(std::move(provider));
    {
        game_test::EngineWithPhysics world;
        Handle<game::ADS> component = GameObject::Create("Ads")->AddComponent<game::ADS>();
        // The id and the test mode are set before the first frame, so they are in place when the
        // component initializes the ads.
        component->gameId = "1234";
        component->testMode = true;
        // Ten frames of 0.05 s make 0.5 s, short of the 1 s the placement needs, so the banner
        // must not be up yet.
        world.engine.RunFrames(10, 0.05f);
        EXPECT_TRUE(ads.IsInitialized());
        EXPECT_EQ(ads.game_id(), "1234");
        EXPECT_TRUE(ads.test_mode());
        EXPECT_FALSE(ads.IsBannerVisible());
        EXPECT_EQ(component->GetRoutineCount(), 1u);
        // This takes the provider past its delay. The waiting routine notices in the next frame,
        // shows the banner and finishes.
        ads.Update(1.0);
        world.engine.RunFrame(0.05f);
        EXPECT_TRUE(ads.IsBannerVisible());
        EXPECT_EQ(ads.banner_position(), platform::BannerPosition::BOTTOM_CENTER);
        EXPECT_EQ(component->GetRoutineCount(), 0u);
    }
    platform::InstallAdvertising(nullptr);
}

}  // namespace

namespace {

// Calls the click handler of the first button with this label directly, without any pointer input,
// and returns at once. If there is no such button, FAIL leaves only this helper: the test is
// marked as failed, but the caller carries on.
void PressButton(platform::Engine& engine, const std::string& label) {
    for (const auto& button : engine.FindComponents<platform::gfx::UiButton>()) {
        if (button->label == label) {
            button->on_click();
            return;
        }
    }
    FAIL() << "no button labelled " << label;
}

// Walks through the real scenes by their button labels. With nothing stored the shop starts on
// Ember.
TEST(ShopTest, MenuToShopAChosenColourIsKeptAndBackToTheMenu) {
    game_test::ScratchFolder folder;
    game_test::TestSettings settings(folder.path());
    game_test::EngineWithPhysics world;
    game::scenes::RegisterGameScenes(world.engine.GetSceneManager());
    world.engine.GetSceneManager().LoadSceneNow("Menu");
    world.engine.RunFrame(0.02f);
    PressButton(world.engine, "Shop");
    // The click only asks for the shop, so frames must run before the scene and its texts can be
    // checked.
    world.engine.RunFrames(2, 0.02f);
    ASSERT_EQ(world.engine.GetSceneManager().GetActiveScene().GetName(), "ball_shop");
    EXPECT_EQ(GameObject::Find("Selection")->GetComponent<platform::gfx::UiText>()->GetText(),
              "Chosen: Ember");
    PressButton(world.engine, "Gold");
    // Gold is stored as number 3, already at the click and with no frame in between. The name
    // looked up and the text on screen must follow at once too.
    EXPECT_EQ(settings.store().GetInt("ball_colour"), 3);
    EXPECT_EQ(game::ChosenBallColour().name, "Gold");
    EXPECT_EQ(GameObject::Find("Selection")->GetComponent<platform::gfx::UiText>()->GetText(),
              "Chosen: Gold");
    PressButton(world.engine, "Back to the menu");
    world.engine.RunFrame(0.02f);
    EXPECT_EQ(world.engine.GetSceneManager().GetActiveScene().GetName(), "Menu");

    // The menu's panels open and close.
    PressButton(world.engine, "Support");
    // Whether the panel is found stands for whether it is open: once closed, Find no longer
    // returns a live object.
    EXPECT_TRUE(GameObject::Find("Suport").IsLive());
    PressButton(world.engine, "Close");  // the support panel's own close button
    EXPECT_FALSE(GameObject::Find("Suport").IsLive());
}

}  // namespace
