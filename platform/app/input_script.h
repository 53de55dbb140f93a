// Input scripts: a player's keys, clicks and touches as a JSON list of timed
// events, played into a run or recorded from one.
//
//   [{"t": 1.25, "key": "escape", "down": true},      a key goes down (or up)
//    {"t": 1.30, "key": "Escape"},                    a tap: down, up in the next frame
//    {"t": 2.0, "click": [640, 345]},                 left button down, up in the next frame
//    {"t": 2.5, "mouse": [640, 345], "down": true},   left button down (or up) at a point
//    {"t": 3.0, "touch": [200, 600], "phase": "began", "finger": 0}]   began/moved/ended/canceled
//
// `t` is in seconds of unscaled frame time since the start of the run; an event
// is applied in the input phase of the first frame that starts at or after it.
// Points are window coordinates (origin at the top left, as the desktop
// reports a pointer). Key names are KeyName's, in any case ("escape",
// "LeftArrow"). Entries must come in order of time.
//
// InputScriptPlayer feeds the events through SDL's event queue when a window
// (or the offscreen driver) runs, so they take the very path a player's input
// takes (UI pointer, engine input); the first finger down also moves and
// presses the pointer, as on a touch screen. Without video it pushes them
// straight into the engine's input. InputScriptRecorder writes what came
// through a window's event queue in the same form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/math/vector2.h"
#include "platform/scene/frame_hooks.h"
#include "platform/scene/input.h"

namespace platform::gfx {

class Window;

struct InputScriptEvent {
    enum class Kind { KEY, CLICK, MOUSE, TOUCH };
    double t = 0.0;
    Kind kind = Kind::KEY;
    Key key = Key::A;
    /// KEY and MOUSE: down or up. A KEY without "down" is a tap.
    bool down = true;
    bool tap = false;
    /// CLICK, MOUSE, TOUCH: window coordinates.
    Vector2 point;
    int finger = 0;
    TouchPhase phase = TouchPhase::BEGAN;
};

/// An input script that cannot be used; the message names the entry and what is wrong.
class InputScriptError : public Error {
public:
    using Error::Error;
};

/// Reads a script from JSON text. Throws InputScriptError naming the entry
/// ("entry 3: ...") for a bad entry, or the text's own fault.
std::vector<InputScriptEvent> ParseInputScript(const std::string& text);
/// Reads `path` (at most 16 MiB). Throws InputScriptError naming the file.
std::vector<InputScriptEvent> LoadInputScript(const std::filesystem::path& path);
/// The JSON text of `events`, one entry per line.
std::string FormatInputScript(const std::vector<InputScriptEvent>& events);

/// Plays a script into the engine. Register it with Engine::AddFrameHooks before
/// the window's hooks, so that the events it queues are read in the same frame.
class InputScriptPlayer final : public FrameHooks {
public:
    explicit InputScriptPlayer(std::vector<InputScriptEvent> events);

    void PollInput(Engine& engine) override;
    /// Whether every event has been applied.
    bool IsDone() const { return next_ == events_.size() && pending_releases_.empty(); }

private:
    void Queue(Engine& engine, const InputScriptEvent& event);
    void QueueTouchPointer(std::uint32_t window_id, const InputScriptEvent& event);

    std::vector<InputScriptEvent> events_;
    std::size_t next_ = 0;
    /// Taps and clicks to release in the next frame.
    std::vector<InputScriptEvent> pending_releases_;
    /// The finger that moves the pointer, as a touch screen's first finger does; -1: none.
    int pointer_finger_ = -1;
};

/// Records key, mouse-button and touch events that come through `window`'s
/// event queue, stamped with the start of the frame that read them.
class InputScriptRecorder {
public:
    /// Listens to `window`, which must outlive the recorder's use; `engine` gives the clock.
    InputScriptRecorder(Engine& engine, Window& window);

    const std::vector<InputScriptEvent>& Events() const { return *events_; }

private:
    // Shared with the window's listener, which outlives the recorder.
    std::shared_ptr<std::vector<InputScriptEvent>> events_;
};

}  // namespace platform::gfx
