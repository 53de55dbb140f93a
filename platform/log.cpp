/*
 * Sends each line to the installed sink, or to standard error while none is set, under one
 * process-wide mutex. SetLogSink takes the same mutex, so a swap waits for a line in progress.
 * CapturedLog installs a sink that stores lines under its own mutex, taken after the log's; its
 * readers take only that second one.
 */
#include "platform/log.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

// Both live for the whole process and are never destroyed: background threads
// may still write a line while the process exits.
std::mutex& LogMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

LogSink& CurrentSink() {
    static auto* sink = new LogSink;
    return *sink;
}

void WriteToStandardError(LogLevel level, std::string_view line) {
    std::string text;
    // Ten extra bytes cover the longest prefix, "warning: " (9), plus the newline.
    text.reserve(line.size() + 10);
    if (level != LogLevel::INFO) {
        text.append(LogLevelName(level)).append(": ");
    }
    text.append(line).push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

std::string PrintableLine(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        // Compared as unsigned, because a negative char would pass the < 0x20 test; bytes from
        // 0x80 up, as in UTF-8, stay unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            // A newline (0x0a) becomes \x0a: the high half gives '0', the low half 'a'.
            line += "\\x";
            line += kDigits[byte >> 4];
            line += kDigits[byte & 0x0f];
        } else {
            line += c;
        }
    }
    return line;
}

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::INFO: return "info";
        case LogLevel::WARNING: return "warning";
        case LogLevel::ERROR: return "error";
    }
    return "unknown";
}

LogSink SetLogSink(LogSink sink) {
    std::lock_guard lock(LogMutex());
    return std::exchange(CurrentSink(), std::move(sink));
}

void Log(LogLevel level, std::string_view line) {
    std::lock_guard lock(LogMutex());
    if (CurrentSink()) {
        CurrentSink()(level, line);
    } else {
        WriteToStandardError(level, line);
    }
}

CapturedLog::CapturedLog() {
    previous_ = SetLogSink([this](LogLevel level, std::string_view line) {
        std::lock_guard lock(mutex_);
        entries_.push_back({level, std::string(line)});
    });
}

// Takes the log's mutex, so a line still being captured finishes before the members go.
CapturedLog::~CapturedLog() { SetLogSink(std::move(previous_)); }

std::vector<LogEntry> CapturedLog::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::size_t CapturedLog::Count(LogLevel level, std::string_view line) const {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& entry : entries_) {
        count += entry.level == level && entry.line == line ? 1 : 0;
    }
    return count;
}

void CapturedLog::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace platform
