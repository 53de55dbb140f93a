// The engine layer's log: three levels, plain lines, one replaceable sink.
//
// Every layer writes through these calls. The default sink prints warnings and
// errors on standard error (information lines too with ShowInfoOnTerminal) and,
// once a program opened one with OpenLogFile, every line to a log file; tests
// install a CapturedLog to read what was written. Safe to call from any thread:
// lines never interleave and the sink is swapped atomically.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { INFO, WARNING, ERROR };

/// Text of a level as it prefixes a line on standard error ("info", "warning", "error").
std::string_view LogLevelName(LogLevel level);

/// Receives one finished line. Called with the log's lock held, so a sink never
/// runs twice at once and must not write to the log itself.
using LogSink = std::function<void(LogLevel level, std::string_view line)>;

/// Installs `sink` and returns the one it replaces; an empty sink restores the
/// default one (standard error and the log file).
LogSink SetLogSink(LogSink sink);

/// Whether the default sink shows information lines on standard error as well
/// (off: they go to the log file only).
void ShowInfoOnTerminal(bool show);

/// The largest log file kept: a file about to grow past it becomes the previous one.
inline constexpr std::size_t LOG_FILE_MAX_BYTES = 1024 * 1024;

/// The log folder the XDG base-directory rules give for these environment values
/// (either may be null for "unset"): "$XDG_STATE_HOME/seamroad" when
/// `xdg_state_home` is an absolute path, else "$HOME/.local/state/seamroad" when
/// `home` is; nullopt when neither is.
std::optional<std::filesystem::path> ResolveLogFolder(const char* xdg_state_home, const char* home);
/// ResolveLogFolder with this process's $XDG_STATE_HOME and $HOME.
std::optional<std::filesystem::path> DefaultLogFolder();

/// From now on the default sink also appends every line, with its time, process
/// and level, to `folder`/`name` (the folder is made if need be). The file stays
/// below `max_bytes`: before a line would take it past, it is renamed to
/// `name`.1 (replacing the one before) and a new file starts. When the file
/// cannot be opened or written, one warning goes to standard error and the log
/// goes on without it. Replaces a log file opened before.
void OpenLogFile(const std::filesystem::path& folder, std::string_view name,
                 std::size_t max_bytes = LOG_FILE_MAX_BYTES);
/// Stops writing to the log file (if one is open).
void CloseLogFile();

void Log(LogLevel level, std::string_view line);
inline void LogInfo(std::string_view line) {
    Log(LogLevel::INFO, line);
}
inline void LogWarning(std::string_view line) {
    Log(LogLevel::WARNING, line);
}
inline void LogError(std::string_view line) {
    Log(LogLevel::ERROR, line);
}

/// `text` made safe for one log line: control characters become \\xNN, so that
/// outside text (an address, a file name, a typed value) can neither break a line
/// nor forge one.
std::string PrintableLine(std::string_view text);

struct LogEntry {
    LogLevel level;
    std::string line;
    bool operator==(const LogEntry&) const = default;
};

/// The last `capacity` lines written, oldest first: what an in-game console
/// shows. Thread-safe: writers on any thread, readers on any other.
class LogRing {
public:
    /// Keeps at most `capacity` lines (at least 1).
    explicit LogRing(std::size_t capacity);

    void Push(LogLevel level, std::string_view line);
    /// The kept lines at `lowest` or above, oldest first.
    std::vector<LogEntry> Lines(LogLevel lowest = LogLevel::INFO) const;
    /// Lines pushed since the ring was made (kept or already dropped): lets a
    /// reader tell whether anything new arrived.
    std::size_t Pushed() const;
    std::size_t Capacity() const { return capacity_; }
    void Clear();

private:
    mutable std::mutex mutex_;
    std::size_t capacity_;
    std::vector<LogEntry> entries_;
    // Index in entries_ of the oldest line once the ring is full.
    std::size_t oldest_ = 0;
    std::size_t pushed_ = 0;
};

/// Lines the log keeps in memory for a console.
inline constexpr std::size_t RECENT_LOG_LINES = 500;
/// The process's ring: every line written with Log, whatever the sink, goes in.
LogRing& RecentLogLines();

/// Captures every line written while it lives, then puts the previous sink back.
/// Meant for tests; one at a time.
class CapturedLog {
public:
    CapturedLog();
    ~CapturedLog();
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    /// A copy of the lines captured so far, in the order they were written.
    std::vector<LogEntry> Entries() const;
    /// How many captured lines equal `line` exactly at `level`.
    std::size_t Count(LogLevel level, std::string_view line) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    LogSink previous_;
};

}  // namespace platform
