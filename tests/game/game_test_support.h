// Shared set-up of the game's tests and benchmarks: a scratch folder, a settings store of the
// test's own that the game's components use, and an engine with physics.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/game_settings.h"
#include "platform/physics/physics.h"
#include "platform/scene/engine.h"
#include "platform/services/settings_store.h"
#include "tests/support/temp_dir.h"

namespace game_test {

/// A fresh folder under the system's temporary folder, removed at the end.
class ScratchFolder : public test_support::TempDir {
public:
    ScratchFolder() : TempDir("game-test") {}
};

/// A settings store on a folder that the game's components use while it lives.
class TestSettings {
public:
    explicit TestSettings(const std::filesystem::path& folder)
        : store_(std::make_unique<platform::SettingsStore>(folder)) {
        game::UseSettingsStore(store_.get());
    }
    ~TestSettings() { game::UseSettingsStore(nullptr); }
    TestSettings(const TestSettings&) = delete;
    TestSettings& operator=(const TestSettings&) = delete;
    platform::SettingsStore& store() { return *store_; }

private:
    std::unique_ptr<platform::SettingsStore> store_;
};

/// An engine with physics, whose hooks rethrow so a failing component fails the test.
struct EngineWithPhysics {
    platform::Engine engine;
    platform::Physics physics{engine};
    EngineWithPhysics() { engine.SetHookErrorPolicy(platform::HookErrorPolicy::RETHROW); }
};

}  // namespace game_test
