/*
 * Runs the menu: buttons show or hide panels, change scene, quit or open the support page. Play
 * passes through PlayGame into the Loadplay routine, which polls the shared `async` operation once
 * a frame and moves the slider. A failure, whether thrown at the start or reported during the
 * load, ends with the loading screen hidden, `async` reset and the message both logged and
 * recorded.
 */
#include "game/menuscript.h"

#include <exception>
#include <string>

#include "game/error_line.h"
#include "game/game_settings.h"
#include "game/key_capture.h"
#include "platform/base/application.h"
#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/input.h"
#include "platform/scene/time.h"
#include "platform/services/browser.h"
#include "platform/services/settings_store.h"
#include "platform/ui/ui_element.h"

namespace game {

menuscript::menuscript() : support_address(SupportAddress()) {}

void menuscript::Start() {
    highscore->SetText(std::to_string(Settings().GetInt(HIGHSCORE_KEY, 0)));
}

void menuscript::Update() {
    if (!platform::Input::Current().GetKeyDown(platform::Key::ESCAPE))
        return;
    // Escape cancels a "press a key" of the settings panel, and only that.
    if (KeyCapture::TookKeysThisFrame())
        return;
    const auto elements = platform::gfx::UiElementsInDrawOrder(platform::Engine::Instance());
    // Walks from the element drawn last to the first, so the first one found under an open panel
    // belongs to the panel on top. Only that panel closes; the next one needs another press.
    for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
        const platform::Transform& shown = element->Get()->GetTransform();
        for (const platform::Handle<platform::GameObject>& panel : panels) {
            if (!panel.IsLive() || !panel->IsActiveInHierarchy())
                continue;
            const platform::Transform& root = panel->GetTransform();
            if (shown.IsChildOf(root)) {
                panel->SetActive(false);
                return;
            }
        }
    }
}

void menuscript::PlayGame(const std::string& LEV) {
    try {
        StartRoutine(Loadplay(LEV));
    } catch (const std::exception& failure) {
        // The menu stays as it was: no loading screen over it, no load held.
        loadingScreenOBJ->SetActive(false);
        async.reset();
        const std::string message = "cannot play \"" + LEV + "\": " + failure.what();
        platform::LogError("menuscript: " + message);
        RecordGameError(message);
        return;
    }
    // Skipped when the start throws, so a refused scene name does not change the time scale.
    platform::Time::Current().SetTimeScale(1.0f);
}

// `LEV` is taken by value because the routine outlives the call to PlayGame and still needs the
// name for a failure message frames later.
platform::Routine menuscript::Loadplay(std::string LEV) {
    loadingScreenOBJ->SetActive(true);
    async = platform::Engine::Instance().GetSceneManager().LoadSceneAsync(LEV);
    async->allow_scene_activation = false;
    while (!async->IsDone()) {
        // A load whose builder failed never completes; waiting on would hang the menu.
        if (!async->GetFailure().empty()) {
            const std::string message = "loading \"" + LEV + "\" failed: " + async->GetFailure();
            platform::LogError("menuscript: " + message);
            RecordGameError(message);
            loadingScreenOBJ->SetActive(false);
            // A later press of Play may start a new load.
            async.reset();
            co_return;
        }
        slider->value = async->GetProgress();
        // Activation is held back until the load reports 0.9; the slider then jumps to full and
        // the scene may start. The loop goes on until IsDone answers true.
        if (async->GetProgress() == 0.9f) {
            slider->value = 1.0f;
            async->allow_scene_activation = true;
        }
        co_await platform::NextFrame();
    }
}

void menuscript::loadscreeewn() {
    loadingScreenOBJ->SetActive(true);
}

void menuscript::QuitGame() {
    platform::Application::Quit();
}

void menuscript::Shop() {
    platform::Engine::Instance().GetSceneManager().LoadScene(SHOP_SCENE);
}

void menuscript::OpenUpdateInfo() {
    UpdateInfo->SetActive(true);
}
void menuscript::CloseUpdateInfo() {
    UpdateInfo->SetActive(false);
}
void menuscript::OpenSuport() {
    Suport->SetActive(true);
}
void menuscript::closeSuport() {
    Suport->SetActive(false);
}

void menuscript::OpenURLYouTube() {
    platform::OpenAddressInBrowser(support_address);
}

}  // namespace game
