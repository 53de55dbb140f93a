// DeviceServices: the frame loop's upkeep of the services a game uses beside its
// scenes — the stored settings' coalesced writes, the advertising provider's
// clock, and the reaping of finished browser openers.
//
// Once a frame (after the scene switch) it ticks the settings, advances the ads
// by the unscaled step (placeholders close while the game is paused) and reaps
// openers. At every scene switch the settings' writer is asked for a write (the
// frame does not wait for it); they are flushed when the services end, which the
// game does at quit. The game program makes one after its Engine;
// tests give it their own store, provider and browser.
#pragma once

#include "platform/scene/frame_hooks.h"
#include "platform/scene/scene_manager.h"

namespace platform {

class AdService;
class Browser;
class SettingsStore;

class DeviceServices : public FrameHooks {
public:
    /// Registers with `engine`; none of the references is owned, all must outlive this.
    DeviceServices(Engine& engine, SettingsStore& settings, AdService& ads, Browser& browser);
    /// Flushes the settings and unregisters.
    ~DeviceServices() override;
    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    void EndFrame(Engine& engine) override;

private:
    Engine& engine_;
    SettingsStore& settings_;
    AdService& ads_;
    Browser& browser_;
    SceneManager::ListenerId switch_listener_;
};

}  // namespace platform
