// ErrorLine: a small line of text on the game's screens that shows the last
// error the game met (a road piece that could not be made, a scene that could
// not be loaded), so a player sees what the log says.
//
// The last error is one process-wide text, set by RecordGameError and read by
// every ErrorLine each frame. Thread-safe.
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/ui/ui_text.h"

namespace game {

/// Makes `message` the last error shown on screen. Does not write the log: the
/// caller logs it, or passes the failure on to the engine, which logs it.
void RecordGameError(std::string message);
/// The last recorded error; empty when there was none since the last clear.
std::string LastGameError();
void ClearGameError();

class ErrorLine final : public platform::CloneableComponent<ErrorLine> {
public:
    /// The text that shows "Error: <last error>", or nothing while there is none.
    platform::Handle<platform::gfx::UiText> text;

    void LateUpdate() override;
};

}  // namespace game
