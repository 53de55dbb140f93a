// The in-game log console: the last lines of the log (platform::RecentLogLines)
// with their levels, a level filter and Copy, over whatever the scene shows.
// The back-quote key or a tap of three fingers opens and closes it. It reads no
// other key, so closed or open it takes nothing from the game's keys.
#pragma once

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_element.h"

namespace game {

/// The lines the console shows at `lowest` level and above, oldest first, each
/// as "level: text" (at most `most`, the newest).
std::vector<std::string> ConsoleLines(const platform::LogRing& ring, platform::LogLevel lowest,
                                      std::size_t most);
/// The filter after `lowest`: everything, warnings and errors, errors only, round again.
platform::LogLevel NextConsoleFilter(platform::LogLevel lowest);
/// "Show: all", "Show: warnings", "Show: errors".
std::string ConsoleFilterLabel(platform::LogLevel lowest);

/// Draws the console's lines in its rectangle, newest at the bottom, as many as fit.
class LogConsoleView final
    : public platform::CloneableComponent<LogConsoleView, platform::gfx::UiElement> {
public:
    /// Shown from this level up.
    platform::LogLevel lowest = platform::LogLevel::INFO;
    float font_size = 0.8f;

    void DrawUi(const platform::gfx::UiFrame& frame) override;
};

/// Opens and closes `console` (its UI object, hidden at start) and serves its buttons.
class LogConsole final : public platform::CloneableComponent<LogConsole> {
public:
    platform::Handle<platform::GameObject> console;
    platform::Handle<LogConsoleView> view;
    platform::Handle<platform::gfx::UiButton> filter_button;
    platform::Handle<platform::gfx::UiButton> copy_button;

    void Start() override;
    /// Back quote going down, or a third finger landing, toggles the console.
    void Update() override;
    void RemapReferences(const platform::CloneMap& map) override;

    bool IsOpen() const { return console.IsLive() && console->IsActiveSelf(); }
    void Open();
    void Close();
    void Toggle() { IsOpen() ? Close() : Open(); }
    /// Shows the next level filter.
    void CycleFilter();
    /// Puts the shown lines on the clipboard (SDL); answers whether that worked.
    bool Copy();

private:
    std::size_t fingers_ = 0;
};

}  // namespace game
