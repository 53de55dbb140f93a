// CrashEffect: the moment between leaving the road and the crash panel. On the
// crash screen, on unscaled time (the game's time stands still after a crash):
// the camera shakes, sparks fly from the car, the picture fades darker, and then
// the panel with the run's figures comes up, with "New best!" when the run beat
// the best stored when it began. The player's retry key (Space unless rebound)
// or Return there retries. With reduce motion on, the camera does not shake.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "game/crash_menu.h"
#include "game/highscresteer.h"
#include "game/run_record.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_text.h"

namespace game {

class CrashEffect final
    : public platform::CloneableComponent<CrashEffect, platform::gfx::UiElement> {
public:
    /// Seconds (unscaled) of the shake, of the sparks' emission, of the fade, and
    /// when the panel comes up.
    static constexpr float SHAKE_SECONDS = 0.45f;
    static constexpr float FADE_START = 0.1f;
    static constexpr float FADE_END = 0.85f;
    static constexpr float PANEL_AT = 0.9f;
    /// How dark the picture gets behind the panel (alpha of black).
    static constexpr float FADE_ALPHA = 0.55f;

    /// The panel with its texts and buttons; hidden until the effect ends.
    platform::Handle<platform::GameObject> details;
    /// "New best!", shown with the panel when the run beat the stored best.
    platform::Handle<platform::GameObject> new_best;
    /// The figures' values.
    platform::Handle<platform::gfx::UiText> score_value;
    platform::Handle<platform::gfx::UiText> distance_value;
    platform::Handle<platform::gfx::UiText> time_value;
    platform::Handle<platform::gfx::UiText> top_speed_value;
    /// Where the figures come from.
    platform::Handle<highscresteer> score;
    platform::Handle<RunRecord> record;
    /// The camera that shakes (optional).
    platform::Handle<platform::Transform> camera;
    /// Retry, for the key.
    platform::Handle<crashmenu> menu;
    /// Where the sparks start, as fractions of the screen (the car's place).
    float origin_x = 0.5f;
    float origin_y = 0.74f;

    /// Runs only while the car has crashed (its object is the crash screen).
    void Update() override;
    /// The shake, after the camera rig placed the camera for this frame.
    void LateUpdate() override;
    void RemapReferences(const platform::CloneMap& map) override;
    /// The fade and the sparks, under the panel.
    void DrawUi(const platform::gfx::UiFrame& frame) override;

    /// Unscaled seconds since the crash; 0 before it.
    float Elapsed() const { return elapsed_; }
    bool PanelShown() const { return panel_shown_; }
    /// Alpha of the darkening at this point of the effect.
    float FadeAlpha() const;
    std::size_t LiveSparks() const { return sparks_.size(); }

private:
    struct Spark {
        float x, y;    // reference pixels from the origin, y down
        float vx, vy;  // reference pixels per second
        float life;    // seconds left
    };

    void Begin();
    void ShowPanel();
    void Shake(float dt);

    bool begun_ = false;
    bool panel_shown_ = false;
    float elapsed_ = 0.0f;
    platform::Vector3 shake_offset_{};
    // Where the shake left the camera (local), to tell whether a rig moved it since.
    platform::Vector3 shaken_at_{};
    float shake_dt_ = 0.0f;
    std::vector<Spark> sparks_;
    std::minstd_rand random_{0x5eedu};
};

}  // namespace game
