// The engine layer's log: three levels, plain lines, one replaceable sink.
//
// Every layer writes through these calls. The default sink prints to standard
// error; tests install a CapturedLog to read what was written. Safe to call
// from any thread: lines never interleave and the sink is swapped atomically.
#pragma once

#include <functional>
#include <mutex>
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

/// Installs `sink` and returns the one it replaces; an empty sink restores standard error.
LogSink SetLogSink(LogSink sink);

void Log(LogLevel level, std::string_view line);
inline void LogInfo(std::string_view line) { Log(LogLevel::INFO, line); }
inline void LogWarning(std::string_view line) { Log(LogLevel::WARNING, line); }
inline void LogError(std::string_view line) { Log(LogLevel::ERROR, line); }

/// `text` made safe for one log line: control characters become \\xNN, so that
/// outside text (an address, a file name, a typed value) can neither break a line
/// nor forge one.
std::string PrintableLine(std::string_view text);

struct LogEntry {
    LogLevel level;
    std::string line;
    bool operator==(const LogEntry&) const = default;
};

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
