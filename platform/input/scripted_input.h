// ScriptedInput: a scripted input source for headless runs and tests — key
// presses and releases scheduled by frame number, pushed into the engine's
// input in the input phase of that frame. Register it with
// Engine::AddFrameHooks.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/scene/frame_hooks.h"
#include "platform/scene/input.h"

namespace platform {

class ScriptedInput : public FrameHooks {
public:
    /// `key` goes down in frame `frame` (Time::GetFrameCount numbering, from 1).
    void PressAt(std::uint64_t frame, Key key);
    void ReleaseAt(std::uint64_t frame, Key key);
    /// Down in `frame`, up in the frame after.
    void TapAt(std::uint64_t frame, Key key);
    /// Held from `first_frame` through `last_frame`.
    void HoldDuring(std::uint64_t first_frame, std::uint64_t last_frame, Key key);

    void PollInput(Engine& engine) override;

private:
    struct Step {
        Key key;
        bool down;
    };
    std::multimap<std::uint64_t, Step> steps_;
};

}  // namespace platform
