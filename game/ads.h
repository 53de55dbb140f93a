// ADS: the advertising component. When it starts it initialises the service and
// waits, frame by frame, until the banner placement is ready, then shows the
// banner at the bottom centre. Its buttons show a video, show one on every second
// press (the turn counted across launches under "addnumKey"), and show the
// thank-you screen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routine.h"

namespace game {

class ADS final : public platform::CloneableComponent<ADS> {
public:
    /// Thank-you panel.
    platform::Handle<platform::GameObject> ThanksScreen;
    /// The game's identifier with the advertising service (the deployer's setting).
    std::string gameId;
    /// Banner placement identifier.
    std::string placementIdd = "banner";
    /// Initialise the service in test mode.
    bool testMode = false;

    ADS();

    void Start() override;

    void SaveaddnumKey();
    void LoadaddnumKey();
    /// Shows "video" when it is ready.
    void Playadd();
    /// Shows "video" on every second press (when ready; a turn is used up either way).
    void Clickadd();
    /// Shows the thank-you screen.
    void thx();

private:
    platform::Routine ShowBannerWhenReady();
    std::int32_t adnum = 0;
};

}  // namespace game
