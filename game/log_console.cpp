/*
 * Shows recent log lines in two ways that share one level filter, the view's `lowest`: DrawUi
 * reads the log ring afresh on each draw and paints the rows that fit, while Copy turns the ring
 * into text through ConsoleLines for the SDL clipboard. LogConsole switches the UI object on and
 * off and relabels its buttons. Its handles may be dead, so each is tested with IsLive before it
 * is dereferenced.
 */
#include "game/log_console.h"

#include <SDL.h>

#include <algorithm>

#include "platform/scene/input.h"
#include "platform/ui/gui_context.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_text_field.h"

namespace game {

using platform::LogLevel;

std::vector<std::string> ConsoleLines(const platform::LogRing& ring, LogLevel lowest,
                                      std::size_t most) {
    const std::vector<platform::LogEntry> entries = ring.Lines(lowest);
    // Skips the oldest entries beyond `most`: with 10 entries and `most` 4, `first` is 6 and
    // entries 6 to 9 remain. The comparison comes first because the sizes are unsigned: 3 - 4
    // would wrap to a huge number.
    const std::size_t first = entries.size() > most ? entries.size() - most : 0;
    std::vector<std::string> lines;
    lines.reserve(entries.size() - first);
    for (std::size_t i = first; i < entries.size(); ++i) {
        lines.push_back(std::string(platform::LogLevelName(entries[i].level)) + ": " +
                        platform::PrintableLine(entries[i].line));
    }
    return lines;
}

LogLevel NextConsoleFilter(LogLevel lowest) {
    switch (lowest) {
        case LogLevel::INFO:
            return LogLevel::WARNING;
        case LogLevel::WARNING:
            return LogLevel::ERROR;
        case LogLevel::ERROR:
            break;
    }
    return LogLevel::INFO;
}

std::string ConsoleFilterLabel(LogLevel lowest) {
    switch (lowest) {
        case LogLevel::WARNING:
            return "Show: warnings";
        case LogLevel::ERROR:
            return "Show: errors";
        case LogLevel::INFO:
            break;
    }
    return "Show: all";
}

void LogConsoleView::DrawUi(const platform::gfx::UiFrame& frame) {
    if (frame.gui == nullptr)
        return;
    const platform::gfx::ScreenRect r = frame.Place(*this);
    const float line_height = frame.gui->BaseFontSize() * font_size * 1.25f;
    // Below one line's height `rows` would be 0, so nothing is drawn.
    if (r.height < line_height || r.width <= 0.0f)
        return;
    const auto rows = static_cast<std::size_t>(r.height / line_height);
    const std::vector<platform::LogEntry> entries = platform::RecentLogLines().Lines(lowest);
    const std::size_t first = entries.size() > rows ? entries.size() - rows : 0;
    // Starts high enough for the last line to end on the bottom edge. With a height of 100 and
    // lines of 16, 6 rows fit: ten entries start 4 below the top, two entries start 68 below it.
    float y = r.y + r.height - line_height * static_cast<float>(entries.size() - first);
    for (std::size_t i = first; i < entries.size(); ++i, y += line_height) {
        const platform::LogEntry& entry = entries[i];
        const platform::Color colour =
            entry.level == LogLevel::ERROR     ? platform::Color{1.0f, 0.5f, 0.45f, 1.0f}
            : entry.level == LogLevel::WARNING ? platform::Color{1.0f, 0.85f, 0.4f, 1.0f}
                                               : platform::Color{0.85f, 0.88f, 0.92f, 1.0f};
        const std::string text = std::string(platform::LogLevelName(entry.level)) + ": " +
                                 platform::PrintableLine(entry.line);
        platform::gfx::ui_draw::Text(frame, {r.x, y, r.width, line_height}, text, font_size, colour,
                                     platform::gfx::ui_draw::Align::LEFT, false);
    }
}

void LogConsole::RemapReferences(const platform::CloneMap& map) {
    console = map.Map(console);
    view = map.Map(view);
    filter_button = map.Map(filter_button);
    copy_button = map.Map(copy_button);
}

void LogConsole::Start() {
    if (console.IsLive())
        console->SetActive(false);
}

void LogConsole::Update() {
    const platform::Input& input = platform::Input::Current();
    const std::size_t fingers = input.GetTouchCount();
    // Compares with the last frame's count, so three resting fingers toggle once and a fourth does
    // nothing; the count must fall below three before the next toggle.
    const bool third_finger = fingers >= 3 && fingers_ < 3;
    fingers_ = fingers;
    // A back quote typed into a text field is text.
    const bool typed = platform::gfx::UiTextField::AnyEditing();
    if ((input.GetKeyDown(platform::Key::BACK_QUOTE) && !typed) || third_finger)
        Toggle();
}

void LogConsole::Open() {
    if (console.IsLive())
        console->SetActive(true);
    // Copy leaves its result on the button, so a fresh opening puts the plain label back.
    if (copy_button.IsLive())
        copy_button->label = "Copy";
}

void LogConsole::Close() {
    if (console.IsLive())
        console->SetActive(false);
}

void LogConsole::CycleFilter() {
    if (!view.IsLive())
        return;
    view->lowest = NextConsoleFilter(view->lowest);
    if (filter_button.IsLive())
        filter_button->label = ConsoleFilterLabel(view->lowest);
}

bool LogConsole::Copy() {
    const LogLevel lowest = view.IsLive() ? view->lowest : LogLevel::INFO;
    std::string text;
    // Asks for up to RECENT_LOG_LINES lines, so the text can hold more than the rows that fit in
    // the view.
    for (const std::string& line :
         ConsoleLines(platform::RecentLogLines(), lowest, platform::RECENT_LOG_LINES))
        text.append(line).push_back('\n');
    const bool copied = SDL_SetClipboardText(text.c_str()) == 0;
    if (copy_button.IsLive())
        copy_button->label = copied ? "Copied" : "No clipboard";
    return copied;
}

}  // namespace game
