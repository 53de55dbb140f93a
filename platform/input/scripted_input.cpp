/*
 * Keeps a schedule of key presses and releases by frame number and pushes those due into the
 * engine's input on each poll. Steps stay stored after use, and one added for a frame already
 * polled is not sent late.
 */
#include "platform/input/scripted_input.h"

#include "platform/scene/engine.h"

namespace platform {

void ScriptedInput::PressAt(std::uint64_t frame, Key key) {
    steps_.emplace(frame, Step{key, true});
}

void ScriptedInput::ReleaseAt(std::uint64_t frame, Key key) {
    steps_.emplace(frame, Step{key, false});
}

void ScriptedInput::TapAt(std::uint64_t frame, Key key) {
    PressAt(frame, key);
    ReleaseAt(frame + 1, key);
}

void ScriptedInput::HoldDuring(std::uint64_t first_frame, std::uint64_t last_frame, Key key) {
    PressAt(first_frame, key);
    ReleaseAt(last_frame + 1, key);
}

void ScriptedInput::PollInput(Engine& engine) {
    // A multimap keeps equal keys in insertion order, so steps of one frame are pushed as
    // scheduled.
    const auto [first, last] = steps_.equal_range(engine.GetTime().GetFrameCount());
    for (auto it = first; it != last; ++it) {
        if (it->second.down) {
            engine.GetInput().PushKeyDown(it->second.key);
        } else {
            engine.GetInput().PushKeyUp(it->second.key);
        }
    }
}

}  // namespace platform
