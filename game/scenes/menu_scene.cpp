// The menu scene: title, best score, the main buttons, the advertising buttons,
// the update-info, support and thank-you panels, and the loading screen.
#include <string>

#include "game/ads.h"
#include "game/error_line.h"
#include "game/game_settings.h"
#include "game/menuscript.h"
#include "game/music.h"
#include "game/player_settings.h"
#include "game/scenes/common_screens.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/road_panels.h"
#include "game/scenes/settings_panel.h"
#include "game/scenes/ui_layout.h"
#include "game/sound_effects.h"
#include "platform/render/camera.h"
#include "platform/render/frame_pacer.h"
#include "platform/render/window.h"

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
    AddText(canvas, "Title", "SEAMROAD",
            {UiRect::Centered(0.5f, 0.14f, 700, 90), PortraitRow(SAFE_TOP, 100)}, 3.2f);
    AddText(canvas, "Tagline", "Keep the car on the road that builds itself.",
            {UiRect::Centered(0.5f, 0.23f, 700, 30), PortraitRow(180, 50)}, 0.95f);
    AddText(canvas, "BestLabel", "BEST SCORE",
            {UiRect::Centered(0.5f, 0.31f, 300, 28), PortraitRow(250, 30)}, 0.9f);
    menu->highscore = AddText(canvas, "HighScore", "0",
                              {UiRect::Centered(0.5f, 0.37f, 300, 50), PortraitRow(282, 60)}, 2.0f);

    {
        Handle<platform::gfx::UiText> error_text = AddText(
            canvas, "ErrorText", "",
            {UiRect::Centered(0.5f, 0.95f, 1200, 24), PortraitRow(1280 - SAFE_BOTTOM - 40, 40)},
            0.8f, 20);
        error_text->color = WarningAccentOf(CurrentPlayerSettings().palette);
        GameObject::Create("ErrorLine")->AddComponent<ErrorLine>()->text = error_text;
    }
    // The main column: one row per button, in landscape at fixed heights of the
    // screen, in portrait as thumb-high rows. The row after Support is kept free
    // for one more button.
    constexpr float kLandscapeRows[] = {0.48f, 0.57f, 0.65f, 0.72f, 0.79f, 0.86f};
    constexpr float kLandscapeHeights[] = {56, 48, 44, 44, 44, 44};
    auto row = [&](int index) {
        return Place(UiRect::Centered(0.5f, kLandscapeRows[index], 260, kLandscapeHeights[index]),
                     PortraitRow(372.0f + static_cast<float>(index) * 112.0f, TOUCH_ROW, 72));
    };
    AddButton(canvas, "PlayButton", "Play", row(0), [menu] {
        // The browser plays full screen; it allows asking only from a press like this.
        if (platform::gfx::Window* window = platform::gfx::Window::Current())
            window->RequestFullscreen();
        // One load at a time: a second press while loading changes nothing.
        if (menu->GetLoad() == nullptr)
            menu->PlayGame(std::string(GAME_SCENE));
    });
    // In portrait, Shop and Records share a row, and What's new and Support, so
    // that the road choice gets a row of its own; in landscape the road choice and
    // the records stand in a column at the right.
    auto half = [&](int index, int column) {
        return Place(row(index).landscape, PortraitCell(372.0f + static_cast<float>(index) * 112.0f,
                                                        TOUCH_ROW, column, 2, 72));
    };
    AddButton(canvas, "ShopButton", "Shop", half(1, 0), [menu] { menu->Shop(); });
    AddButton(canvas, "UpdateInfoButton", "What's new", half(2, 0),
              [menu] { menu->OpenUpdateInfo(); });
    AddButton(canvas, "SupportButton", "Support", Place(row(3).landscape, *half(2, 1).portrait),
              [menu] { menu->OpenSuport(); });
    AddButton(canvas, "QuitButton", "Quit", row(5), [menu] { menu->QuitGame(); });

    // The advertising buttons: a column at the left in landscape, a row under the
    // main column in portrait, clear of the banner along the bottom tenth.
    auto ad = [](int index) {
        return Place(UiRect::Centered(0.12f, 0.70f + 0.06f * static_cast<float>(index), 200, 40),
                     PortraitCell(1044, TOUCH_ROW, index, 3));
    };
    AddButton(canvas, "WatchAdButton", "Watch an ad", ad(0), [ads] { ads->Playadd(); });
    AddButton(canvas, "BonusAdButton", "Bonus", ad(1), [ads] { ads->Clickadd(); });
    AddButton(canvas, "ThanksButton", "Thanks!", ad(2), [ads] { ads->thx(); });

    // Panels over the menu, hidden until their buttons open them. They take every
    // click inside them and are opaque: on their dark colour even a few percent
    // let the menu's labels show through as if they could be pressed.
    const platform::Color kPanelColour{0.05f, 0.07f, 0.12f, 1.0f};
    Handle<GameObject> update_info = MakeUiObject("UpdateInfo", {});
    AddPanel(update_info, "UpdateInfoPanel",
             {UiRect::Centered(0.5f, 0.5f, 620, 380), PortraitRow(330, 620, 16)}, 10)
        ->color = kPanelColour;
    AddText(update_info, "UpdateInfoTitle", "What's new",
            {UiRect::Centered(0.5f, 0.31f, 560, 40), PortraitRow(370, 60, 40)}, 1.6f, 11);
    AddText(update_info, "UpdateInfoText",
            "Classic: the same road every run. Learn it.\n"
            "Road: a new random road, today's, or a code.\n"
            "The score ball sets your speed.\n"
            "Steer with A/D or the arrows,\n"
            "or hold the screen's left or right half.\n"
            "Pause with Esc.",
            {UiRect::Centered(0.5f, 0.47f, 560, 180), PortraitRow(440, 310, 40)}, 1.0f, 11);
    AddButton(
        update_info, "CloseUpdateInfo", "Close",
        {UiRect::Centered(0.5f, 0.67f, 200, 44), PortraitRow(800, TOUCH_ROW, 72)},
        [menu] { menu->CloseUpdateInfo(); }, 11);
    update_info->SetActive(false);
    menu->UpdateInfo = update_info;

    Handle<GameObject> support = MakeUiObject("Suport", {});
    AddPanel(support, "SupportPanel",
             {UiRect::Centered(0.5f, 0.5f, 620, 340), PortraitRow(350, 560, 16)}, 10)
        ->color = kPanelColour;
    AddText(support, "SupportTitle", "Support the maker",
            {UiRect::Centered(0.5f, 0.34f, 560, 40), PortraitRow(390, 60, 40)}, 1.6f, 11);
    AddText(support, "SupportText", "Like the game? The maker's page has more.",
            {UiRect::Centered(0.5f, 0.45f, 560, 40), PortraitRow(460, 60, 40)}, 0.95f, 11);
    AddButton(
        support, "OpenSupportPage", "Open the support page",
        {UiRect::Centered(0.5f, 0.55f, 320, 48), PortraitRow(560, TOUCH_ROW, 48)},
        [menu] { menu->OpenURLYouTube(); }, 11);
    AddButton(
        support, "CloseSupport", "Close",
        {UiRect::Centered(0.5f, 0.65f, 200, 44), PortraitRow(776, TOUCH_ROW, 72)},
        [menu] { menu->closeSuport(); }, 11);
    support->SetActive(false);
    menu->Suport = support;

    Handle<GameObject> thanks = MakeUiObject("ThanksScreen", {});
    AddPanel(thanks, "ThanksPanel",
             {UiRect::Centered(0.5f, 0.5f, 520, 220), PortraitRow(440, 400, 16)}, 10)
        ->color = kPanelColour;
    AddText(thanks, "ThanksText", "Thank you for playing!",
            {UiRect::Centered(0.5f, 0.45f, 480, 50), PortraitRow(500, 80, 40)}, 1.6f, 11);
    AddButton(
        thanks, "CloseThanks", "Close",
        {UiRect::Centered(0.5f, 0.57f, 200, 44), PortraitRow(680, TOUCH_ROW, 72)},
        [thanks] { thanks->SetActive(false); }, 11);
    thanks->SetActive(false);
    ads->ThanksScreen = thanks;
    menu->panels = {update_info, support, thanks};
    BuildSettingsPanel(canvas, menu, row(4));
    auto side = [&](int index, Place portrait) {
        return Place(UiRect::Centered(0.88f, 0.70f + 0.06f * static_cast<float>(index), 220, 40),
                     *portrait.portrait);
    };
    BuildRoadPanel(canvas, menu, side(0, row(3)));
    BuildRecordsPanel(canvas, menu, side(1, half(1, 1)));
    // While a panel is open, the menu's buttons beside it take no click: beneath
    // each panel, above the menu, a clear catcher covers the whole screen. Close
    // and Escape still close the panel.
    for (const Handle<GameObject>& panel : menu->panels)
        AddPanel(panel, panel->GetName() + "ClickCatcher", UiRect::FullScreen(), 9)->color =
            platform::Color{0.0f, 0.0f, 0.0f, 0.0f};
    AddSceneSound(MenuMusic());

    Handle<GameObject> loading = MakeUiObject("LoadingScreen", {});
    AddPanel(loading, "LoadingPanel", UiRect::FullScreen(), 20)->color = {0.03f, 0.04f, 0.08f,
                                                                          0.96f};
    AddText(loading, "LoadingText", "Loading the road...",
            {UiRect::Centered(0.5f, 0.45f, 500, 50), PortraitRow(540, 60, 40)}, 1.6f, 21);
    menu->slider =
        AddSlider(loading, "LoadingSlider",
                  {UiRect::Centered(0.5f, 0.55f, 520, 24), PortraitRow(640, 32, 48)}, 21);
    loading->SetActive(false);
    menu->loadingScreenOBJ = loading;
    BuildCommonScreens();
}

}  // namespace game::scenes
