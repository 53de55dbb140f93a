/*
 * Keeps each logged line in a bounded ring of recent lines, then hands it to the installed sink
 * or, when there is none, to standard error and an optional log file of limited size. The ring has
 * its own mutex; one process-wide lock covers the sink, the output settings and the writing, so
 * lines come out one at a time. The helpers that take Outputs expect their caller to hold that
 * lock. A failing file is closed and reported once, and logging goes on without it.
 */
#include "platform/base/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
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
    // The longest prefix, "warning: ", takes 9 bytes and the newline 1.
    text.reserve(line.size() + 10);
    if (level != LogLevel::INFO) {
        text.append(LogLevelName(level)).append(": ");
    }
    text.append(line).push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// Where the default sink writes besides standard error. Guarded by LogMutex().
struct Outputs {
    bool info_on_terminal = false;
    int fd = -1;
    std::filesystem::path file;
    std::size_t max_bytes = LOG_FILE_MAX_BYTES;
    // Bytes in the current file, counted here so that a write needs no fstat to check the limit.
    std::size_t size = 0;
    bool warned = false;
};

Outputs& DefaultOutputs() {
    static auto* outputs = new Outputs;
    return *outputs;
}

void CloseFile(Outputs& outputs) {
    if (outputs.fd >= 0)
        close(outputs.fd);
    // With -1 a second close does nothing and WriteToFile skips the file.
    outputs.fd = -1;
}

// The log file failed: said once on standard error, then the log goes on without it.
void GiveUpFile(Outputs& outputs, const std::string& what, int error) {
    CloseFile(outputs);
    if (outputs.warned)
        return;
    outputs.warned = true;
    // Written directly, not through Log: the caller already holds LogMutex, which is not
    // recursive.
    WriteToStandardError(LogLevel::WARNING,
                         PrintableLine("log: " + what + " " + outputs.file.string() + ": " +
                                       std::strerror(error) + "; going on without a log file"));
}

bool OpenFile(Outputs& outputs) {
    outputs.fd = open(outputs.file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    struct stat status {};
    if (outputs.fd < 0 || fstat(outputs.fd, &status) != 0) {
        GiveUpFile(outputs, "cannot open the log file", errno);
        return false;
    }
    // The file is opened for appending, so what an earlier run left in it counts towards the
    // limit.
    outputs.size = static_cast<std::size_t>(status.st_size);
    return true;
}

// The current file becomes the previous one and a new one starts.
bool RotateFile(Outputs& outputs) {
    CloseFile(outputs);
    std::filesystem::path previous = outputs.file;
    previous += ".1";
    // The rename replaces an older ".1" file, so one previous file is kept. ENOENT means the file
    // is already gone: there is nothing to move and a new one is simply opened.
    if (std::rename(outputs.file.c_str(), previous.c_str()) != 0 && errno != ENOENT) {
        GiveUpFile(outputs, "cannot move aside the log file", errno);
        return false;
    }
    return OpenFile(outputs);
}

std::string FileEntry(LogLevel level, std::string_view line) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm utc{};
    gmtime_r(&now.tv_sec, &utc);
    char stamp[128];
    // tm_year counts from 1900 and tm_mon from 0. Nanoseconds are cut to milliseconds: 7250000
    // becomes "007".
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ [%ld] ",
                  utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                  utc.tm_sec, now.tv_nsec / 1000000L, static_cast<long>(getpid()));
    std::string entry(stamp);
    entry.append(LogLevelName(level)).append(": ").append(line).push_back('\n');
    return entry;
}

void WriteToFile(Outputs& outputs, LogLevel level, std::string_view line) {
    if (outputs.fd < 0)
        return;
    std::string entry = FileEntry(level, line);
    // One line never takes a file past its limit on its own.
    if (entry.size() > outputs.max_bytes) {
        // With a limit of 256, an entry of 300 bytes is cut to 255, the last of them the newline.
        entry.resize(outputs.max_bytes - 1);
        entry.back() = '\n';
    }
    // An empty file is never rotated. With a limit of 256 and 200 bytes written, an entry of 56
    // still fits and one of 57 starts a new file. When rotation fails the file is already given
    // up, so the line is left out of it.
    if (outputs.size > 0 && outputs.size + entry.size() > outputs.max_bytes && !RotateFile(outputs))
        return;
    // write may take only part of the entry or be interrupted by a signal; the loop continues from
    // the first byte not yet written.
    for (std::size_t written = 0; written < entry.size();) {
        const ssize_t n = write(outputs.fd, entry.data() + written, entry.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            GiveUpFile(outputs, "cannot write the log file", errno);
            return;
        }
        written += static_cast<std::size_t>(n);
    }
    outputs.size += entry.size();
}

void WriteToDefaultOutputs(LogLevel level, std::string_view line) {
    Outputs& outputs = DefaultOutputs();
    // The terminal setting silences only INFO on standard error; the file gets every level.
    if (level != LogLevel::INFO || outputs.info_on_terminal)
        WriteToStandardError(level, line);
    WriteToFile(outputs, level, line);
}

std::optional<std::filesystem::path> AbsoluteFolder(const char* value) {
    // An unset, empty or relative value counts as absent, so the log never lands under the current
    // directory.
    if (value == nullptr || value[0] != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace

std::string PrintableLine(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // escaped too; this way UTF-8 text passes unchanged. A newline, 0x0a, becomes the four
        // characters \x0a.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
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
        case LogLevel::INFO:
            return "info";
        case LogLevel::WARNING:
            return "warning";
        case LogLevel::ERROR:
            return "error";
    }
    return "unknown";
}

// Returns the sink that was installed, so the caller can put it back; an empty sink brings back
// the default outputs. As Log calls the sink under the same lock, no thread is still inside the
// old one on return.
LogSink SetLogSink(LogSink sink) {
    std::lock_guard lock(LogMutex());
    return std::exchange(CurrentSink(), std::move(sink));
}

// At least 1, so that Push has a slot to overwrite and never takes a remainder by zero.
LogRing::LogRing(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {
    entries_.reserve(capacity_);
}

void LogRing::Push(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    ++pushed_;
    if (entries_.size() < capacity_) {
        entries_.push_back({level, std::string(line)});
        return;
    }
    // With capacity 3, the fourth line replaces the first in slot 0 and oldest_ becomes 1, so
    // Lines reads slots 1, 2, 0.
    entries_[oldest_] = {level, std::string(line)};
    oldest_ = (oldest_ + 1) % capacity_;
}

std::vector<LogEntry> LogRing::Lines(LogLevel lowest) const {
    std::lock_guard lock(mutex_);
    std::vector<LogEntry> lines;
    lines.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Until the ring is full oldest_ is 0 and this is plain index order.
        const LogEntry& entry = entries_[(oldest_ + i) % entries_.size()];
        if (entry.level >= lowest)
            lines.push_back(entry);
    }
    return lines;
}

std::size_t LogRing::Pushed() const {
    std::lock_guard lock(mutex_);
    return pushed_;
}

// The count of pushed lines is left alone, so Pushed keeps growing across a Clear.
void LogRing::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    oldest_ = 0;
}

LogRing& RecentLogLines() {
    // Never destroyed, like the log's lock: a background thread may log at exit.
    static auto* ring = new LogRing(RECENT_LOG_LINES);
    return *ring;
}

void Log(LogLevel level, std::string_view line) {
    // Done before taking the log's lock, so with several threads the ring's order can differ from
    // the output's.
    RecentLogLines().Push(level, line);
    std::lock_guard lock(LogMutex());
    if (CurrentSink()) {
        // The sink runs under the log's lock and must not call Log or SetLogSink itself, which
        // would lock the mutex twice.
        CurrentSink()(level, line);
    } else {
        WriteToDefaultOutputs(level, line);
    }
}

void ShowInfoOnTerminal(bool show) {
    std::lock_guard lock(LogMutex());
    DefaultOutputs().info_on_terminal = show;
}

std::optional<std::filesystem::path> ResolveLogFolder(const char* xdg_state_home,
                                                      const char* home) {
    if (auto state = AbsoluteFolder(xdg_state_home))
        return *state / "seamroad";
    if (auto folder = AbsoluteFolder(home))
        return *folder / ".local" / "state" / "seamroad";
    return std::nullopt;
}

std::optional<std::filesystem::path> DefaultLogFolder() {
    return ResolveLogFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

void OpenLogFile(const std::filesystem::path& folder, std::string_view name,
                 std::size_t max_bytes) {
    std::lock_guard lock(LogMutex());
    Outputs& outputs = DefaultOutputs();
    CloseFile(outputs);
    // Set before the folder is made, because GiveUpFile names this path in its warning.
    outputs.file = folder / name;
    // Room for the time, the process and the level besides some text.
    outputs.max_bytes = std::max<std::size_t>(max_bytes, 256);
    // A newly chosen file may report its own first failure.
    outputs.warned = false;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        GiveUpFile(outputs, "cannot make the folder of the log file", error.value());
        return;
    }
    OpenFile(outputs);
}

void CloseLogFile() {
    std::lock_guard lock(LogMutex());
    CloseFile(DefaultOutputs());
}

CapturedLog::CapturedLog() {
    // The sink keeps this object's address, so the object must stay in place until its destructor.
    // Captured lines still reach the ring but not the default outputs.
    previous_ = SetLogSink([this](LogLevel level, std::string_view line) {
        std::lock_guard lock(mutex_);
        entries_.push_back({level, std::string(line)});
    });
}

CapturedLog::~CapturedLog() {
    // Captures that overlap must end in reverse order, as each puts back the sink it found.
    SetLogSink(std::move(previous_));
}

std::vector<LogEntry> CapturedLog::Entries() const {
    // The sink takes this mutex while LogMutex is held, so code holding it must not log.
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
