// DebugOverlay: the F3 panel with frames per second, frame time, draw calls
// and the stats other layers report (such as the time of the last road spawn).
//
// SetDebugStat is process-wide and thread-safe, so any layer can report a
// figure without knowing the window; the overlay shows every stat by name.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/render/scene_renderer.h"

namespace platform::gfx {

/// Sets (or replaces) the stat `name` shown by the overlay as "name: value".
void SetDebugStat(std::string_view name, std::string_view value);
/// The stat "last spawn" as milliseconds with two decimals.
void SetLastSpawnTime(double milliseconds);
/// A copy of every stat by name.
std::map<std::string, std::string, std::less<>> DebugStats();

class DebugOverlay {
public:
    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    void Toggle() { visible_ = !visible_; }

    /// Counts a frame of `unscaled_seconds`; frames per second average over half a second.
    void RecordFrame(float unscaled_seconds);
    float FramesPerSecond() const { return fps_; }
    float FrameMilliseconds() const { return frame_ms_; }

    /// Draws the panel in the top right corner when visible (inside a GUI frame).
    void Draw(const RenderStats& stats, float ui_scale);

private:
    bool visible_ = false;
    float fps_ = 0.0f;
    float frame_ms_ = 0.0f;
    float window_seconds_ = 0.0f;
    int window_frames_ = 0;
};

}  // namespace platform::gfx
