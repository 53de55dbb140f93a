#include "game/crash_effect.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/day_cycle.h"
#include "game/ima_dumb_car.h"
#include "game/player_settings.h"
#include "game/quality.h"
#include "game/text_formats.h"
#include "platform/scene/input.h"
#include "platform/scene/time.h"
#include "platform/ui/ui_draw.h"

namespace game {
namespace {

constexpr float kGravity = 1400.0f;       // reference pixels per second squared
constexpr float kShakeAmplitude = 0.35f;  // world units at the crash, easing to 0

}  // namespace

void CrashEffect::Update() {
    if (!IMADumbCar::IsCrashed())
        return;
    if (!begun_)
        Begin();
    // Time's scale is 0 after a crash: only the unscaled step moves on.
    const float dt = std::max(0.0f, platform::Time::Current().GetUnscaledDeltaTime());
    elapsed_ += dt;
    for (Spark& spark : sparks_) {
        spark.vy += kGravity * dt;
        spark.x += spark.vx * dt;
        spark.y += spark.vy * dt;
        spark.life -= dt;
    }
    std::erase_if(sparks_, [](const Spark& spark) { return spark.life <= 0.0f; });
    shake_dt_ = dt;
    if (!panel_shown_ && elapsed_ >= PANEL_AT)
        ShowPanel();
    if (panel_shown_ && menu.IsLive()) {
        const platform::Input& input = platform::Input::Current();
        const platform::Key retry = CurrentPlayerSettings().KeyFor(Action::RETRY);
        if (input.GetKeyDown(retry) || input.GetKeyDown(platform::Key::RETURN))
            menu->Retry();
    }
}

void CrashEffect::Begin() {
    begun_ = true;
    if (details.IsLive())
        details->SetActive(false);
    const std::int32_t run_score = score.IsLive() ? score->GetScore() : 0;
    if (score_value.IsLive())
        score_value->SetText(std::to_string(run_score));
    if (distance_value.IsLive())
        distance_value->SetText(FormatWhole(static_cast<float>(RunOdometer::Distance())) + " m");
    if (record.IsLive()) {
        if (time_value.IsLive())
            time_value->SetText(FormatOneDecimal(static_cast<float>(record->Seconds())) + " s");
        if (top_speed_value.IsLive())
            top_speed_value->SetText(FormatOneDecimal(record->TopSpeed()));
    }
    if (new_best.IsLive())
        new_best->SetActive(record.IsLive() && run_score > record->BestAtStart());
    // A fan of sparks thrown up from the car, the same fan every crash.
    std::uniform_real_distribution<float> angle(-2.6f, -0.55f);  // radians, upward
    std::uniform_real_distribution<float> speed(260.0f, 820.0f);
    std::uniform_real_distribution<float> life(0.35f, 0.85f);
    sparks_.clear();
    // As many as the quality level draws.
    const int count = QualityProfileOf(CurrentQuality()).crash_sparks;
    for (int i = 0; i < count; ++i) {
        const float a = angle(random_);
        const float v = speed(random_);
        sparks_.push_back({0.0f, 0.0f, std::cos(a) * v, std::sin(a) * v, life(random_)});
    }
}

void CrashEffect::ShowPanel() {
    panel_shown_ = true;
    if (details.IsLive())
        details->SetActive(true);
}

void CrashEffect::LateUpdate() {
    Shake(shake_dt_);
    shake_dt_ = 0.0f;
}

void CrashEffect::Shake(float dt) {
    if (!camera.IsLive() || dt <= 0.0f)
        return;
    platform::Vector3 next{};
    if (elapsed_ < SHAKE_SECONDS && !CurrentPlayerSettings().reduce_motion) {
        const float strength = kShakeAmplitude * (1.0f - elapsed_ / SHAKE_SECONDS);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        next = {unit(random_) * strength, unit(random_) * strength, 0.0f};
    }
    // The offset is added to wherever the camera rig put the camera. A rig that
    // places the camera every frame (the chase camera) has put it afresh; a still
    // one has not, and then the last offset is taken back, so the rig's own
    // placement is left as it was.
    platform::Transform& transform = *camera;
    platform::Vector3 placed = transform.GetLocalPosition();
    if (placed == shaken_at_)
        placed = placed - shake_offset_;
    shaken_at_ = placed + next;
    transform.SetLocalPosition(shaken_at_);
    shake_offset_ = next;
}

float CrashEffect::FadeAlpha() const {
    if (!begun_)
        return 0.0f;
    const float t = std::clamp((elapsed_ - FADE_START) / (FADE_END - FADE_START), 0.0f, 1.0f);
    return FADE_ALPHA * t * t * (3.0f - 2.0f * t);
}

void CrashEffect::DrawUi(const platform::gfx::UiFrame& frame) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    const float alpha = FadeAlpha();
    if (alpha > 0.0f) {
        list->AddRectFilled(ImVec2(0.0f, 0.0f), ImVec2(frame.screen_width, frame.screen_height),
                            platform::gfx::ui_draw::Packed({0.0f, 0.0f, 0.0f, alpha}));
    }
    const float ox = origin_x * frame.screen_width;
    const float oy = origin_y * frame.screen_height;
    const float thickness = std::max(1.5f, 2.5f * frame.ui_scale);
    for (const Spark& spark : sparks_) {
        const float glow = std::clamp(spark.life / 0.4f, 0.0f, 1.0f);
        const ImVec2 head(ox + spark.x * frame.ui_scale, oy + spark.y * frame.ui_scale);
        // A short streak along the spark's motion.
        const ImVec2 tail(head.x - spark.vx * 0.025f * frame.ui_scale,
                          head.y - spark.vy * 0.025f * frame.ui_scale);
        list->AddLine(tail, head,
                      platform::gfx::ui_draw::Packed({1.0f, 0.55f + 0.4f * glow, 0.15f, glow}),
                      thickness);
    }
}

void CrashEffect::RemapReferences(const platform::CloneMap& map) {
    details = map.Map(details);
    new_best = map.Map(new_best);
    score_value = map.Map(score_value);
    distance_value = map.Map(distance_value);
    time_value = map.Map(time_value);
    top_speed_value = map.Map(top_speed_value);
    score = map.Map(score);
    record = map.Map(record);
    camera = map.Map(camera);
    menu = map.Map(menu);
}

}  // namespace game
