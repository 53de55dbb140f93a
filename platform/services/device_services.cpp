/*
 * Ties three services to the engine's life: the constructor registers a scene-switch listener and
 * the frame hooks, EndFrame does the per-frame work, and the destructor unregisters and flushes.
 */
#include "platform/services/device_services.h"

#include "platform/scene/engine.h"
#include "platform/services/ad_service.h"
#include "platform/services/browser.h"
#include "platform/services/settings_store.h"

namespace platform {

DeviceServices::DeviceServices(Engine& engine, SettingsStore& settings, AdService& ads,
                               Browser& browser)
    : engine_(engine), settings_(settings), ads_(ads), browser_(browser) {
    switch_listener_ =
        engine_.GetSceneManager().AddSwitchListener([this](const Scene&) { settings_.SaveSoon(); });
    engine_.AddFrameHooks(this);
}

DeviceServices::~DeviceServices() {
    // The engine holds this pointer and the listener captures it, so both registrations must end
    // before the object does.
    engine_.RemoveFrameHooks(this);
    engine_.GetSceneManager().RemoveSwitchListener(switch_listener_);
    settings_.Flush();
}

void DeviceServices::EndFrame(Engine& engine) {
    settings_.Tick();
    ads_.Update(engine.GetTime().GetUnscaledDeltaTime());
    browser_.ReapFinished();
}

}  // namespace platform
