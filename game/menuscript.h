// menuscript: the menu scene's buttons — play (the game scene loads in the
// background behind the loading screen and starts once the load reports 0.9),
// shop, quit, the update-info and support panels, and the support page — and the
// best-score display. Escape closes the panel on top.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"

namespace game {

class menuscript final : public platform::CloneableComponent<menuscript> {
public:
    /// Information panel about the latest update.
    platform::Handle<platform::GameObject> UpdateInfo;
    /// Support panel.
    platform::Handle<platform::GameObject> Suport;
    /// Loading screen.
    platform::Handle<platform::GameObject> loadingScreenOBJ;
    /// Loading progress (0 to 1).
    platform::Handle<platform::gfx::UiSlider> slider;
    /// Best-score display.
    platform::Handle<platform::gfx::UiText> highscore;
    /// The maker's support page (the deployer's setting by default).
    std::string support_address;
    /// The panels over the menu that Escape closes (the update info, the support
    /// panel, the thank-you screen); the loading screen is not one of them.
    std::vector<platform::Handle<platform::GameObject>> panels;

    menuscript();

    /// Shows the stored best score.
    void Start() override;
    /// Escape hides the open one of `panels` that is drawn on top (nothing when
    /// none is open).
    void Update() override;

    /// Starts loading scene `LEV` behind the loading screen, then sets the time scale
    /// to 1. When the build has no scene of that name nothing starts: the error is
    /// logged and shown on the ErrorLine, the loading screen is hidden again and the
    /// time scale is left alone. A load whose scene fails to build is logged, shown
    /// there and dropped likewise, so Play may be pressed again.
    void PlayGame(const std::string& LEV);
    void loadscreeewn();
    void QuitGame();
    /// Loads "ball_shop" at once.
    void Shop();
    void OpenUpdateInfo();
    void CloseUpdateInfo();
    void OpenSuport();
    void closeSuport();
    /// Opens support_address in the device's browser (http and https only).
    void OpenURLYouTube();

    /// The running background load, or null (also after a failed one).
    const std::shared_ptr<platform::SceneLoadOperation>& GetLoad() const { return async; }

private:
    platform::Routine Loadplay(std::string LEV);
    std::shared_ptr<platform::SceneLoadOperation> async;
};

}  // namespace game
