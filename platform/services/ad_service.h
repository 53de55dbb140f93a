// The advertising service the game talks to: five calls and a per-frame hook.
//
// A provider decides everything behind these calls (where ads come from, when a
// placement is ready). The game asks IsReady before it shows anything; showing a
// placement that is not ready is refused, never an error. Placements are named
// by exact, case-sensitive identifiers ("banner", "video").
//
// Frame thread only.
#pragma once

#include <memory>
#include <string_view>

namespace platform {

/// Where the banner sits on the screen.
enum class BannerPosition {
    TOP_LEFT,
    TOP_CENTER,
    TOP_RIGHT,
    CENTER,
    BOTTOM_LEFT,
    BOTTOM_CENTER,
    BOTTOM_RIGHT,
};

class AdService {
public:
    virtual ~AdService() = default;

    /// Starts the service for `game_id`; `test_mode` asks for test advertisements.
    /// Placements become ready some time later. A second call changes nothing.
    virtual void Initialize(std::string_view game_id, bool test_mode) = 0;
    /// Whether `placement_id` can be shown now.
    virtual bool IsReady(std::string_view placement_id) const = 0;
    /// Shows `placement_id` full-screen; false (and nothing shown) when it is not ready.
    virtual bool Show(std::string_view placement_id) = 0;
    /// Where ShowBanner puts the banner; may be called at any time.
    virtual void SetBannerPosition(BannerPosition position) = 0;
    /// Shows the banner `placement_id`; false (and nothing shown) when it is not ready.
    virtual bool ShowBanner(std::string_view placement_id) = 0;

    /// Per-frame hook: `elapsed_seconds` of real (unscaled) time since the last
    /// call, so that advertisements run on while the game is paused.
    virtual void Update(double elapsed_seconds) = 0;
};

/// The process-wide service the game's components use: an OfflineAdProvider with
/// its default options unless another one was installed.
AdService& Advertising();

/// Replaces the process-wide service (null puts a fresh offline provider back).
/// Call it before any component has taken a reference to the old one.
void InstallAdvertising(std::unique_ptr<AdService> service);

}  // namespace platform
