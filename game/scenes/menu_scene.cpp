// The menu scene: title, best score, the main buttons, the advertising buttons,
// the update-info, support and thank-you panels, and the loading screen.
#include <string>

#include "game/ads.h"
#include "game/error_line.h"
#include "game/game_settings.h"
#include "game/menuscript.h"
#include "game/music.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/settings_panel.h"
#include "game/scenes/ui_layout.h"
#include "game/sound_effects.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/frame_pacer.h"

namespace game::scenes {

using platform::GameObject;
using platform::Handle;
using platform::gfx::UiRect;

void BuildMenuScene(platform::Scene& /*scene*/) {
    MakeCamera("Main Camera", {0.0f, 6.0f, -20.0f}, {0.0f, -0.15f, 1.0f});
    MakeSun({50.0f, -30.0f, 0.0f});

    Handle<GameObject> controller = GameObject::Create("MenuController");
    Handle<menuscript> menu = controller->AddComponent<menuscript>();
    Handle<GameObject> ads_object = GameObject::Create("Ads");
    Handle<ADS> ads = ads_object->AddComponent<ADS>();
    ads->gameId = std::string(AdGameId());
    ads->testMode = AdTestMode();

    Handle<GameObject> canvas = MakeUiObject("Canvas", {});
    // The menu is buttons over a still view: no need for more frames than that.
    canvas->AddComponent<platform::gfx::FrameRateCap>();
    AddText(canvas, "Title", "SEAMROAD", UiRect::Centered(0.5f, 0.14f, 700, 90), 3.2f);
    AddText(canvas, "Tagline", "Keep the car on the road that builds itself.",
            UiRect::Centered(0.5f, 0.23f, 700, 30), 1.0f);
    AddText(canvas, "BestLabel", "BEST SCORE", UiRect::Centered(0.5f, 0.31f, 300, 28), 0.9f);
    menu->highscore =
        AddText(canvas, "HighScore", "0", UiRect::Centered(0.5f, 0.37f, 300, 50), 2.0f);

    {
        Handle<platform::gfx::UiText> error_text =
            AddText(canvas, "ErrorText", "", UiRect::Centered(0.5f, 0.95f, 1200, 24), 0.8f, 20);
        error_text->color = {1.0f, 0.45f, 0.4f, 1.0f};
        GameObject::Create("ErrorLine")->AddComponent<ErrorLine>()->text = error_text;
    }
    AddButton(canvas, "PlayButton", "Play", UiRect::Centered(0.5f, 0.48f, 260, 56), [menu] {
        // One load at a time: a second press while loading changes nothing.
        if (menu->GetLoad() == nullptr)
            menu->PlayGame(std::string(GAME_SCENE));
    });
    AddButton(canvas, "ShopButton", "Shop", UiRect::Centered(0.5f, 0.57f, 260, 48),
              [menu] { menu->Shop(); });
    AddButton(canvas, "UpdateInfoButton", "What's new", UiRect::Centered(0.5f, 0.65f, 260, 44),
              [menu] { menu->OpenUpdateInfo(); });
    AddButton(canvas, "SupportButton", "Support", UiRect::Centered(0.5f, 0.72f, 260, 44),
              [menu] { menu->OpenSuport(); });
    AddButton(canvas, "QuitButton", "Quit", UiRect::Centered(0.5f, 0.79f, 260, 44),
              [menu] { menu->QuitGame(); });

    AddButton(canvas, "WatchAdButton", "Watch an ad", UiRect::Centered(0.12f, 0.70f, 200, 40),
              [ads] { ads->Playadd(); });
    AddButton(canvas, "BonusAdButton", "Bonus", UiRect::Centered(0.12f, 0.76f, 200, 40),
              [ads] { ads->Clickadd(); });
    AddButton(canvas, "ThanksButton", "Thanks!", UiRect::Centered(0.12f, 0.82f, 200, 40),
              [ads] { ads->thx(); });

    // Panels over the menu, hidden until their buttons open them. They take every
    // click inside them, so the menu's buttons do not show through.
    const platform::Color kPanelColour{0.05f, 0.07f, 0.12f, 0.97f};
    Handle<GameObject> update_info = MakeUiObject("UpdateInfo", {});
    AddPanel(update_info, "UpdateInfoPanel", UiRect::Centered(0.5f, 0.5f, 620, 360), 10)->color =
        kPanelColour;
    AddText(update_info, "UpdateInfoTitle", "What's new", UiRect::Centered(0.5f, 0.32f, 560, 40),
            1.6f, 11);
    AddText(update_info, "UpdateInfoText",
            "One seed: the same road every run. Learn it.\n"
            "The score ball sets your speed.\n"
            "Pause with Esc, steer with A/D or the arrows.",
            UiRect::Centered(0.5f, 0.47f, 560, 120), 1.0f, 11);
    AddButton(
        update_info, "CloseUpdateInfo", "Close", UiRect::Centered(0.5f, 0.66f, 200, 44),
        [menu] { menu->CloseUpdateInfo(); }, 11);
    update_info->SetActive(false);
    menu->UpdateInfo = update_info;

    Handle<GameObject> support = MakeUiObject("Suport", {});
    AddPanel(support, "SupportPanel", UiRect::Centered(0.5f, 0.5f, 620, 340), 10)->color =
        kPanelColour;
    AddText(support, "SupportTitle", "Support the maker", UiRect::Centered(0.5f, 0.34f, 560, 40),
            1.6f, 11);
    AddText(support, "SupportText", "Like the game? The maker's page has more.",
            UiRect::Centered(0.5f, 0.45f, 560, 40), 1.0f, 11);
    AddButton(
        support, "OpenSupportPage", "Open the support page", UiRect::Centered(0.5f, 0.55f, 320, 48),
        [menu] { menu->OpenURLYouTube(); }, 11);
    AddButton(
        support, "CloseSupport", "Close", UiRect::Centered(0.5f, 0.65f, 200, 44),
        [menu] { menu->closeSuport(); }, 11);
    support->SetActive(false);
    menu->Suport = support;

    Handle<GameObject> thanks = MakeUiObject("ThanksScreen", {});
    AddPanel(thanks, "ThanksPanel", UiRect::Centered(0.5f, 0.5f, 520, 220), 10)->color =
        kPanelColour;
    AddText(thanks, "ThanksText", "Thank you for playing!", UiRect::Centered(0.5f, 0.45f, 480, 50),
            1.6f, 11);
    AddButton(
        thanks, "CloseThanks", "Close", UiRect::Centered(0.5f, 0.57f, 200, 44),
        [thanks] { thanks->SetActive(false); }, 11);
    thanks->SetActive(false);
    ads->ThanksScreen = thanks;
    menu->panels = {update_info, support, thanks};
    BuildSettingsPanel(canvas, menu);
    AddSceneSound(MenuMusic());

    Handle<GameObject> loading = MakeUiObject("LoadingScreen", {});
    AddPanel(loading, "LoadingPanel", UiRect::FullScreen(), 20)->color = {0.03f, 0.04f, 0.08f,
                                                                          0.96f};
    AddText(loading, "LoadingText", "Loading the road...", UiRect::Centered(0.5f, 0.45f, 500, 50),
            1.6f, 21);
    menu->slider = AddSlider(loading, "LoadingSlider", UiRect::Centered(0.5f, 0.55f, 520, 24), 21);
    loading->SetActive(false);
    menu->loadingScreenOBJ = loading;
}

}  // namespace game::scenes
