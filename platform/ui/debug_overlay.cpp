/*
 * Gathers named figures and frame timings and shows them in one ImGui panel. The figures sit in a
 * process-wide map behind a mutex, so they may come from any thread. The timings are plain members
 * with no lock, so RecordFrame and Draw must not run at the same time.
 */
#include "platform/ui/debug_overlay.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <mutex>

namespace platform::gfx {
namespace {

std::mutex stats_mutex;

// Hold stats_mutex for as long as the returned reference is in use.
std::map<std::string, std::string, std::less<>>& Stats() {
    static std::map<std::string, std::string, std::less<>> stats;
    return stats;
}

}  // namespace

void SetDebugStat(std::string_view name, std::string_view value) {
    std::lock_guard lock(stats_mutex);
    Stats().insert_or_assign(std::string(name), std::string(value));
}

void SetLastSpawnTime(double milliseconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f ms", milliseconds);
    SetDebugStat("last spawn", text);
}

std::map<std::string, std::string, std::less<>> DebugStats() {
    std::lock_guard lock(stats_mutex);
    return Stats();
}

void DebugOverlay::RecordFrame(float unscaled_seconds) {
    // A NaN added to window_seconds_ would stay there, and the half-second test would never pass
    // again.
    if (!std::isfinite(unscaled_seconds) || unscaled_seconds < 0.0f)
        return;
    frame_ms_ = unscaled_seconds * 1000.0f;
    window_seconds_ += unscaled_seconds;
    ++window_frames_;
    // Divides by the time really elapsed: 30 frames in 0.5 s give 60, and one 2 s frame gives 0.5.
    if (window_seconds_ >= 0.5f) {
        fps_ = static_cast<float>(window_frames_) / window_seconds_;
        window_seconds_ = 0.0f;
        window_frames_ = 0;
    }
}

void DebugOverlay::Draw(const RenderStats& stats, float ui_scale) {
    if (!visible_)
        return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float margin = 10.0f * ui_scale;
    // The pivot (1, 0) pins the panel's top right corner, so longer text widens it leftwards.
    ImGui::SetNextWindowPos(ImVec2(display.x - margin, margin), ImGuiCond_Always,
                            ImVec2(1.0f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGui::Begin("##debug overlay", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs);
    ImGui::Text("FPS: %.1f", static_cast<double>(fps_));
    ImGui::Text("frame: %.2f ms", static_cast<double>(frame_ms_));
    ImGui::Text("draw calls: %d", stats.draw_calls);
    ImGui::Text("objects: %d drawn, %d culled", stats.objects_drawn, stats.objects_culled);
    // Loops over a copy, so the mutex is already released while drawing.
    for (const auto& [name, value] : DebugStats()) {
        ImGui::Text("%s: %s", name.c_str(), value.c_str());
    }
    ImGui::End();
}

}  // namespace platform::gfx
