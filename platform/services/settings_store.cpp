// Sections:
//   [folders]   XDG resolution, creating folders with mode 0700
//   [files]     reading and checking a settings file, moving a damaged one aside,
//               the outcome of a write's steps, merging with another game's
//               write, the folder lock
//   [store]     SettingsStore
#include "platform/services/settings_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/base/atomic_file.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

// How one step of a write ended: done, or failed. `kind` names the step, the file
// and the errno but not the temporary file, so that a retry failing the same way
// is told apart from a new failure; `text` says what went wrong, for the warning.
struct StepResult {
    bool failed = false;
    std::string kind;
    std::string text;
    bool ok() const { return !failed; }
};

StepResult StepFailed(const std::string& step, const fs::path& file, int error, std::string text) {
    return {true, step + " " + file.string() + ": " + std::to_string(error), std::move(text)};
}

// [folders] ------------------------------------------------------------------

bool IsUsableBase(const char* value) {
    return value != nullptr && value[0] == '/';
}

std::optional<std::string> AccountHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || !IsUsableBase(found->pw_dir)) {
        return std::nullopt;
    }
    return std::string(found->pw_dir);
}

// Creates every missing folder of `folder` with mode 0700, as the XDG rules ask
// for data folders; folders that exist keep their mode.
StepResult CreateFolders(const fs::path& folder) {
    fs::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (mkdir(partial.c_str(), 0700) == 0) {
            continue;
        }
        const int error = errno;
        struct stat info {};
        // A folder that is there will do, whatever mkdir said: the browser's file
        // system answers EINVAL rather than EEXIST for "/".
        if (stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            continue;
        }
        const std::string text = error == EEXIST ? "cannot create the folder " + partial.string() +
                                                       ": a file of that name is in the way"
                                                 : "cannot create the folder " + partial.string() +
                                                       ": " + ErrnoText(error);
        return {true, "create folders: " + text, text};
    }
    return {};
}

// [files] --------------------------------------------------------------------

using Values = std::map<std::string, int, std::less<>>;
// Entries that are not 32-bit integers, by key: their text as the file holds it.
using OtherEntries = std::map<std::string, std::string, std::less<>>;

// Our own files are a few hundred bytes and one level deep; these bounds keep a
// hostile or broken file from taking the start's time and memory.
constexpr std::size_t MAX_FILE_BYTES = std::size_t{1} << 20;
constexpr int MAX_DEPTH = 64;

struct ReadResult {
    enum Status { MISSING, GOOD, DAMAGED, UNREADABLE } status = MISSING;
    std::string text;     // the file's bytes (GOOD)
    std::string problem;  // what was wrong (DAMAGED, UNREADABLE)
    int error = 0;        // the errno behind it (UNREADABLE)
    Values values;        // the usable entries (GOOD)
    OtherEntries others;  // entries that are not 32-bit integers, kept as they are (GOOD)
    std::vector<std::string> notes;  // what was skipped or chosen while reading (GOOD)
};

std::string JsonKindName(const Json& value) {
    if (value.is_number_float()) {
        return "the fraction " + value.dump();
    }
    return std::string("a ") + value.type_name();
}

// None when `value` is a 32-bit integer, else what it is instead.
std::optional<std::string> IntegerProblem(const Json& value) {
    if (!value.is_number_integer()) {
        return JsonKindName(value) + ", not an integer";
    }
    const bool in_range = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT_MAX
                                                     : value.get<std::int64_t>() >= INT_MIN &&
                                                           value.get<std::int64_t>() <= INT_MAX;
    if (in_range) {
        return std::nullopt;
    }
    return value.dump() + ", outside the 32-bit integer range";
}

std::string FileKindName(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "a special file";
}

struct TooDeep {};

// The file's syntax failed at byte `at`; `what` says how.
struct SyntaxError {
    std::string what;
    std::size_t at;
};

constexpr std::size_t NOT_FOUND = std::string_view::npos;

bool IsJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t SkipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && IsJsonSpace(text[at])) {
        ++at;
    }
    return at;
}

// Just past the string that opens at `at` (a '"'), or NOT_FOUND when the text
// ends inside it. Its escapes and characters are checked when it is parsed.
std::size_t EndOfString(std::string_view text, std::size_t at) {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        }
    }
    return NOT_FOUND;
}

// Where the value that starts at `at` ends: the first ',', '}' or ']' that is
// neither inside a string nor inside a bracket the value opened; NOT_FOUND when
// the text ends first. `levels_above` brackets enclose the value.
std::size_t EndOfValue(std::string_view text, std::size_t at, int levels_above) {
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t after = EndOfString(text, i);
            if (after == NOT_FOUND) {
                return NOT_FOUND;
            }
            i = after - 1;
        } else if (c == '[' || c == '{') {
            if (levels_above + ++depth > MAX_DEPTH) {
                throw TooDeep{};
            }
        } else if (c == ']' || c == '}') {
            if (depth == 0) {
                return i;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            return i;
        }
    }
    return NOT_FOUND;
}

// Whether `token` is a number as JSON writes them: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::string_view token) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t first = i;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9') {
            ++i;
        }
        return i - first;
    };
    if (i < token.size() && token[i] == '-') {
        ++i;
    }
    const bool leading_zero = i < token.size() && token[i] == '0';
    const std::size_t whole = digits();
    if (whole == 0 || (leading_zero && whole > 1)) {
        return false;
    }
    if (i < token.size() && token[i] == '.') {
        ++i;
        if (digits() == 0) {
            return false;
        }
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
            ++i;
        }
        if (digits() == 0) {
            return false;
        }
    }
    return i == token.size();
}

// `text` with every well-formed number outside its strings replaced by 0: valid
// JSON exactly when `text` is, whatever the size of its numbers.
std::string WithNumbersAsZero(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '"') {
            const std::size_t after = EndOfString(text, i);
            const std::size_t end = after == NOT_FOUND ? text.size() : after;
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        if (text[i] != '-' && (text[i] < '0' || text[i] > '9')) {
            out += text[i++];
            continue;
        }
        const std::size_t end = text.find_first_not_of("0123456789+-.eE", i);
        const std::string_view token = text.substr(i, end - i);
        if (IsJsonNumber(token)) {
            out += '0';
        } else {
            out.append(token);
        }
        i += token.size();
    }
    return out;
}

// One value of the top object: its text as it stands in the file and, unless it
// holds a number too large for a double, what it parses to.
struct RawEntry {
    std::string key;
    std::string text;
    std::optional<Json> value;
};

// Parses the value `text` of the entry `key`; nullopt for valid JSON that holds
// a number beyond a double's range. Throws SyntaxError (at `at`) for invalid JSON.
std::optional<Json> ParseEntryValue(const std::string& key, std::string_view text, std::size_t at) {
    const auto invalid = [&](const std::string& why) {
        return SyntaxError{"the value of \"" + key + "\" is not valid: " + why, at};
    };
    try {
        return Json::parse(text);
    } catch (const Json::out_of_range& error) {
        if (Json::accept(WithNumbersAsZero(text))) {
            return std::nullopt;
        }
        throw invalid(error.what());
    } catch (const Json::exception& error) {
        throw invalid(error.what());
    }
}

// The entries, in file order, of the object that opens at `at` (a '{') and must
// fill the rest of `text`. Throws SyntaxError, TooDeep.
std::vector<RawEntry> SplitTopObject(std::string_view text, std::size_t at) {
    std::vector<RawEntry> entries;
    at = SkipSpace(text, at + 1);  // past the '{'
    if (at < text.size() && text[at] == '}') {
        at = SkipSpace(text, at + 1);
    } else {
        for (;;) {
            if (at >= text.size() || text[at] != '"') {
                throw SyntaxError{"a key in double quotes was expected", at};
            }
            const std::size_t key_end = EndOfString(text, at);
            if (key_end == NOT_FOUND) {
                throw SyntaxError{"the file ends inside a key", at};
            }
            std::string key;
            try {
                key = Json::parse(text.substr(at, key_end - at)).get<std::string>();
            } catch (const Json::exception& error) {
                throw SyntaxError{std::string("a key is not valid: ") + error.what(), at};
            }
            at = SkipSpace(text, key_end);
            if (at >= text.size() || text[at] != ':') {
                throw SyntaxError{"':' was expected after the key \"" + key + "\"", at};
            }
            const std::size_t start = SkipSpace(text, at + 1);
            const std::size_t end = EndOfValue(text, start, 1);
            if (end == NOT_FOUND || text[end] == ']') {
                throw SyntaxError{"the object is not closed after the key \"" + key + "\"", start};
            }
            std::size_t length = end - start;
            while (length > 0 && IsJsonSpace(text[start + length - 1])) {
                --length;
            }
            const std::string_view value_text = text.substr(start, length);
            std::optional<Json> value = ParseEntryValue(key, value_text, start);
            entries.push_back({std::move(key), std::string(value_text), std::move(value)});
            at = SkipSpace(text, end + 1);
            if (text[end] == '}') {
                break;
            }
        }
    }
    if (at != text.size()) {
        throw SyntaxError{"more text follows the object", at};
    }
    return entries;
}

// Parses `text` into `result`: GOOD, or DAMAGED with the problem. The entries
// are taken apart here rather than by nlohmann, which keeps only the last of
// duplicate keys and stops at a number beyond a double, and so that an entry
// this store cannot use goes back into the file as the text it was read as.
void ParseSettings(const std::string& text, ReadResult& result) {
    const std::string_view bom = "\xEF\xBB\xBF";
    const std::size_t start = SkipSpace(text, text.starts_with(bom) ? bom.size() : 0);
    std::vector<RawEntry> entries;
    try {
        if (start == text.size() || text[start] != '{') {
            // Not an object: nlohmann says what it is, or why it is not JSON.
            const auto bounded = [](int depth, Json::parse_event_t event, Json&) {
                using Event = Json::parse_event_t;
                if ((event == Event::object_start || event == Event::array_start) &&
                    depth >= MAX_DEPTH) {
                    throw TooDeep{};
                }
                return true;
            };
            const Json document = Json::parse(text, bounded);
            result.problem = "it holds " + JsonKindName(document) + ", not an object of integers";
            return;
        }
        entries = SplitTopObject(text, start);
    } catch (const TooDeep&) {
        result.problem = "it is nested deeper than " + std::to_string(MAX_DEPTH) + " levels";
        return;
    } catch (const SyntaxError& error) {
        result.problem =
            "it is not valid JSON (at byte " + std::to_string(error.at) + ": " + error.what + ")";
        return;
    } catch (const Json::exception& error) {
        result.problem = std::string("it is not valid JSON (") + error.what() + ")";
        return;
    }

    std::map<std::string, std::vector<const RawEntry*>, std::less<>> by_key;
    for (const RawEntry& entry : entries) {
        by_key[entry.key].push_back(&entry);
    }
    for (const auto& [name, occurrences] : by_key) {
        std::optional<int> largest;
        for (const RawEntry* entry : occurrences) {
            if (entry->value && !IntegerProblem(*entry->value)) {
                largest = std::max(largest.value_or(INT_MIN), entry->value->get<int>());
            }
        }
        if (occurrences.size() > 1) {
            result.notes.push_back(
                "the key \"" + name + "\" appears " + std::to_string(occurrences.size()) +
                " times; " +
                (largest ? "the largest integer of them, " + std::to_string(*largest) + ", is used"
                         : std::string("none of them is an integer, the last is kept as it is")));
        }
        if (largest) {
            result.values.emplace(name, *largest);
            continue;
        }
        const RawEntry& last = *occurrences.back();
        if (occurrences.size() == 1) {
            const std::string what =
                last.value ? *IntegerProblem(*last.value)
                           : "a number beyond the range this store reads, not an integer";
            result.notes.push_back("the value of \"" + name + "\" is " + what +
                                   "; it is not used and stays in the file as it is");
        }
        result.others.emplace(name, last.text);
    }
    result.status = ReadResult::GOOD;
    result.text = text;
}

ReadResult ReadOpenFile(int fd) {
    ReadResult result;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        result.status = ReadResult::UNREADABLE;
        result.error = errno;
        result.problem = "it cannot be examined: " + ErrnoText(errno);
        return result;
    }
    result.status = ReadResult::DAMAGED;
    if (!S_ISREG(info.st_mode)) {
        result.problem = "it is not a regular file (it is " + FileKindName(info.st_mode) + ")";
        return result;
    }
    const std::string too_large = "it is larger than 1 MiB";
    if (static_cast<std::uintmax_t>(info.st_size) > MAX_FILE_BYTES) {
        result.problem = too_large + " (" + std::to_string(info.st_size) + " bytes)";
        return result;
    }
    std::string text;
    char chunk[4096];
    while (text.size() <= MAX_FILE_BYTES) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            result.status = ReadResult::UNREADABLE;
            result.error = errno;
            result.problem = "it cannot be read: " + ErrnoText(errno);
            return result;
        }
        if (got == 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
    if (text.size() > MAX_FILE_BYTES) {
        result.problem = too_large;
        return result;
    }
    ParseSettings(text, result);
    return result;
}

ReadResult ReadSettingsFile(const fs::path& path) {
    ReadResult result;
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the file type is
    // checked right after.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        // ENOTDIR: a file stands where a folder of the path should be, so there
        // is no settings file; the write reports what is in the way.
        if (error == ENOENT || error == ENOTDIR) {
            return result;
        }
        if (error == ENXIO) {
            result.status = ReadResult::DAMAGED;
            result.problem = "it is not a regular file (it is a socket or a device)";
            return result;
        }
        result.status = ReadResult::UNREADABLE;
        result.error = error;
        result.problem = "it cannot be opened: " + ErrnoText(error);
        return result;
    }
    try {
        result = ReadOpenFile(fd);
    } catch (const std::bad_alloc&) {
        // Not the file's fault: leave it alone.
        result = ReadResult{};
        result.status = ReadResult::UNREADABLE;
        result.error = ENOMEM;
        result.problem = "there is not enough memory to read it";
    }
    close(fd);
    return result;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// rename(2) that fails with EEXIST rather than replace `to`; ENOSYS where the
// system cannot (the browser's file system has no renameat2).
int RenameNoReplace(const char* from, const char* to) {
#if defined(__EMSCRIPTEN__)
    (void)from;
    (void)to;
    errno = ENOSYS;
    return -1;
#else
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#endif
}

// Renames `path` to "<path>.damaged-<stamp>[-n]" without replacing any file.
std::optional<fs::path> MoveAside(const fs::path& path, std::string& problem) {
    const std::string base = path.string() + ".damaged-" + UtcStamp();
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (RenameNoReplace(path.c_str(), target.c_str()) == 0) {
            return fs::path(target);
        }
        if (errno == EEXIST) {
            continue;
        }
        if (errno == EINVAL || errno == ENOSYS) {
            // The file system cannot rename without replacing: check first instead.
            struct stat info {};
            if (lstat(target.c_str(), &info) == 0) {
                continue;
            }
            if (rename(path.c_str(), target.c_str()) == 0) {
                return fs::path(target);
            }
        }
        problem = ErrnoText(errno);
        return std::nullopt;
    }
    problem = "too many damaged copies are already there";
    return std::nullopt;
}

// A temporary file of a write of `file_name` that never completed: the atomic
// writer's ".<name>.tmp-<pid>-<n>", or "<name>.tmp-..." as older writes named it.
bool IsTemporaryName(std::string_view name, const std::string& file_name) {
    if (name.starts_with('.')) {
        name.remove_prefix(1);
    }
    return name.starts_with(file_name) && name.find(".tmp-", file_name.size()) != std::string::npos;
}

const char* StepName(AtomicWriteResult::Step step) {
    switch (step) {
        case AtomicWriteResult::Step::NONE:
            break;
        case AtomicWriteResult::Step::CREATE:
            return "create";
        case AtomicWriteResult::Step::WRITE:
            return "write";
        case AtomicWriteResult::Step::SYNC:
            return "sync";
        case AtomicWriteResult::Step::CLOSE:
            return "close";
        case AtomicWriteResult::Step::RENAME:
            return "rename";
    }
    return "done";
}

// Replaces `target` with `text` by the atomic writer; the file is private to the
// account (0600).
StepResult WriteAndReplace(const fs::path& target, const std::string& text) {
    const AtomicWriteResult written = TryWriteFileAtomically(target, text, 0600);
    if (written.ok()) {
        return {};
    }
    return StepFailed(StepName(written.failed_step), target, written.error, written.message);
}

// The file's text for these entries, laid out as nlohmann's dump(2) lays out an
// object (keys in byte order); `others` go back as the text they were read as.
std::string Serialise(const Values& values, const OtherEntries& others) {
    std::map<std::string_view, std::string> entries;
    for (const auto& [key, text] : others) {
        entries[key] = text;
    }
    for (const auto& [key, value] : values) {
        entries[key] = std::to_string(value);
    }
    if (entries.empty()) {
        return "{}\n";
    }
    std::string text = "{";
    const char* separator = "\n  ";
    for (const auto& [key, value] : entries) {
        text.append(separator).append(Json(std::string(key)).dump()).append(": ").append(value);
        separator = ",\n  ";
    }
    return text + "\n}\n";
}

// The value each key takes when this store writes `mine` over a file that holds
// `disk`, and held `base` when this store last read or wrote it.
Values Merge(const Values& base, const Values& disk, const Values& mine,
             const std::vector<std::string>& highest_wins_keys) {
    const auto find = [](const Values& values, const std::string& key) -> std::optional<int> {
        const auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional<int>(found->second);
    };
    std::set<std::string> keys;
    for (const Values* values : {&base, &disk, &mine}) {
        for (const auto& entry : *values) {
            keys.insert(entry.first);
        }
    }
    Values merged;
    for (const std::string& key : keys) {
        const auto was = find(base, key);
        const auto theirs = find(disk, key);
        const auto ours = find(mine, key);
        std::optional<int> result = ours;
        if (theirs != was && ours == was) {
            result = theirs;
        } else if (theirs != was && std::find(highest_wins_keys.begin(), highest_wins_keys.end(),
                                              key) != highest_wins_keys.end()) {
            result = std::max(theirs.value_or(INT_MIN), ours.value_or(INT_MIN));
        }
        if (result) {
            merged.emplace(key, *result);
        }
    }
    return merged;
}

// Holds an flock on a lock file for as long as it lives.
class FolderLock {
public:
    enum Wait { WAIT, DO_NOT_WAIT };

    FolderLock(const fs::path& path, Wait wait) {
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd_ < 0) {
            error_ = errno;
            failure_ = "cannot open the lock file " + path.string() + ": " + ErrnoText(errno);
            return;
        }
        while (flock(fd_, wait == WAIT ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
            if (errno != EINTR) {
                error_ = errno;
                failure_ = "cannot lock " + path.string() + ": " + ErrnoText(errno);
                return;
            }
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return failure_.empty(); }
    /// What went wrong when the lock is not held.
    const std::string& Failure() const { return failure_; }
    int Error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
    std::string failure_;
};

}  // namespace

// [folders] ------------------------------------------------------------------

std::optional<fs::path> ResolveSettingsFolder(const char* xdg_data_home, const char* home) {
    if (IsUsableBase(xdg_data_home)) {
        return fs::path(xdg_data_home) / "seamroad";
    }
    if (IsUsableBase(home)) {
        return fs::path(home) / ".local" / "share" / "seamroad";
    }
    return std::nullopt;
}

std::optional<fs::path> DefaultSettingsFolder() {
    const char* home = std::getenv("HOME");
    std::optional<std::string> account_home;
    if (!IsUsableBase(home)) {
        account_home = AccountHome();
        home = account_home ? account_home->c_str() : nullptr;
    }
    return ResolveSettingsFolder(std::getenv("XDG_DATA_HOME"), home);
}

// [store] --------------------------------------------------------------------

SettingsStore::SettingsStore(fs::path folder, Options options)
    : folder_(std::move(folder)), options_(std::move(options)) {
    if (!options_.clock) {
        options_.clock = [] { return std::chrono::steady_clock::now(); };
    }
    if (!folder_.empty()) {
        file_ = folder_ / options_.file_name;
        backup_ = folder_ / (options_.file_name + ".bak");
        lock_file_ = folder_ / (options_.file_name + ".lock");
        Load();
#if !defined(__EMSCRIPTEN__)
        writer_ = std::thread([this] { RunWriter(); });
#endif
    }
}

SettingsStore::~SettingsStore() {
    try {
        Flush();
    } catch (const std::exception& error) {
        LogWarning(std::string("stored settings: the last write failed: ") + error.what());
    }
    if (writer_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_writer_.notify_one();
        writer_.join();
    }
}

namespace {

// Warns about a damaged `path` and moves it aside; answers whether it is gone.
bool SetDamagedFileAside(const fs::path& path, const std::string& what_was_wrong) {
    std::string problem;
    const auto moved = MoveAside(path, problem);
    std::string line = "stored settings: " + path.string() + " is damaged: " + what_was_wrong;
    if (moved) {
        line += "; moved it aside to " + moved->string();
    } else {
        line += "; it could not be moved aside (" + problem + ")";
    }
    LogWarning(PrintableLine(line));
    return moved.has_value();
}

void LogNotes(const fs::path& path, const std::vector<std::string>& notes) {
    for (const std::string& note : notes) {
        LogWarning(PrintableLine("stored settings: in " + path.string() + " " + note));
    }
}

}  // namespace

void SettingsStore::Load() {
    // Temporary files are writes that never completed; the file they were meant
    // to replace is still whole. Another game writing now holds the lock, and its
    // temporary file is not a leftover: then the leftovers wait for a later start.
    const FolderLock cleanup_lock(lock_file_, FolderLock::DO_NOT_WAIT);
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end;
         !error && cleanup_lock.Error() != EWOULDBLOCK && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (IsTemporaryName(name, options_.file_name)) {
            fs::remove(it->path(), error);
            LogInfo("stored settings: removed the unfinished write " +
                    PrintableLine(it->path().string()));
        }
    }

    ReadResult main = ReadSettingsFile(file_);
    if (main.status == ReadResult::GOOD) {
        values_ = std::move(main.values);
        base_values_ = values_;
        LogNotes(file_, main.notes);
        return;
    }
    if (main.status == ReadResult::DAMAGED) {
        SetDamagedFileAside(file_, main.problem);
    }
    ReadResult kept = ReadSettingsFile(backup_);
    if (kept.status == ReadResult::DAMAGED) {
        SetDamagedFileAside(backup_, kept.problem);
    }
    if (kept.status == ReadResult::GOOD) {
        values_ = std::move(kept.values);
    }
    if (main.status == ReadResult::UNREADABLE) {
        // The file may hold the only copy of the best: it is neither moved nor
        // replaced, and each write first reads it again. Until it can be read, the
        // store starts from what it knows, and treats those values as what the
        // file held.
        base_values_ = values_;
        reported_failures_.insert(StepFailed("read", file_, main.error, main.problem).kind);
        LogWarning(
            PrintableLine("stored settings: cannot read " + file_.string() + ": " + main.problem +
                          "; it is left as it is and the settings live in memory, starting from " +
                          (kept.status == ReadResult::GOOD ? "the kept copy " + backup_.string()
                                                           : std::string("the defaults")) +
                          ", until it can be read"));
        return;
    }
    if (kept.status == ReadResult::GOOD) {
        LogNotes(backup_, kept.notes);
        LogWarning(PrintableLine("stored settings: using the kept copy " + backup_.string() +
                                 (main.status == ReadResult::MISSING
                                      ? " since " + file_.string() + " is missing"
                                      : std::string())));
        return;
    }
    if (kept.status == ReadResult::UNREADABLE) {
        LogWarning(PrintableLine("stored settings: cannot read the kept copy " + backup_.string() +
                                 ": " + kept.problem + "; it is left as it is"));
    }
    if (main.status == ReadResult::DAMAGED || kept.status != ReadResult::MISSING) {
        LogWarning(PrintableLine("stored settings: no good copy of " + file_.string() +
                                 " is left; starting from the defaults"));
    }
}

int SettingsStore::GetInt(std::string_view key, int default_value) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    return found == values_.end() ? default_value : found->second;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found != values_.end()) {
        if (found->second != value) {
            found->second = value;
            MarkChanged();
        }
        return;
    }
    try {
        // Only a key the JSON file can hold is taken; the dump checks its UTF-8.
        static_cast<void>(Json(std::string(key)).dump());
    } catch (const Json::exception&) {
        throw Error("stored settings: the key \"" + PrintableLine(key) + "\" is not valid UTF-8");
    }
    values_.emplace(std::string(key), value);
    MarkChanged();
}

bool SettingsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

bool SettingsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return false;
    }
    values_.erase(found);
    MarkChanged();
    return true;
}

void SettingsStore::MarkChanged() {
    if (generation_ == saved_generation_) {
        next_write_due_ = options_.clock() + options_.write_interval;
    }
    ++generation_;
}

void SettingsStore::Tick() {
    std::unique_lock lock(mutex_);
    if (folder_.empty() || generation_ == saved_generation_) {
        return;
    }
    const auto now = options_.clock();
    if (now < next_write_due_) {
        return;
    }
    AskForWrite(lock, now);
}

void SettingsStore::SaveSoon() {
    std::unique_lock lock(mutex_);
    if (folder_.empty() || generation_ == saved_generation_) {
        return;
    }
    AskForWrite(lock, options_.clock());
}

void SettingsStore::AskForWrite(std::unique_lock<std::mutex>& lock,
                                std::chrono::steady_clock::time_point now) {
    // Also the time of the retry, should this write fail.
    next_write_due_ = now + options_.write_interval;
    write_requested_ = true;
    WakeWriter(lock);
}

bool SettingsStore::Flush() {
    std::unique_lock lock(mutex_);
    if (generation_ == saved_generation_) {
        return true;
    }
    if (folder_.empty()) {
        return false;
    }
    const std::uint64_t wanted = generation_;
    // The next attempt to begin takes its values after this point.
    const std::uint64_t attempt = attempts_begun_ + 1;
    write_requested_ = true;
    WakeWriter(lock);
    write_tried_.wait(lock,
                      [&] { return saved_generation_ >= wanted || attempts_finished_ >= attempt; });
    if (saved_generation_ >= wanted) {
        return true;
    }
    next_write_due_ = options_.clock() + options_.write_interval;
    return false;
}

void SettingsStore::WaitForWriter() {
    std::unique_lock lock(mutex_);
    const std::uint64_t attempt = attempts_begun_ + (write_requested_ ? 1 : 0);
    write_tried_.wait(lock, [&] { return attempts_finished_ >= attempt; });
}

bool SettingsStore::HasUnsavedChanges() const {
    std::lock_guard lock(mutex_);
    return generation_ != saved_generation_;
}

std::size_t SettingsStore::CompletedWrites() const {
    std::lock_guard lock(mutex_);
    return completed_writes_;
}

void SettingsStore::RunWriter() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_writer_.wait(lock, [this] { return write_requested_ || stopping_; });
        if (!write_requested_) {
            return;
        }
        PerformRequestedWrite(lock);
    }
}

void SettingsStore::WakeWriter(std::unique_lock<std::mutex>& lock) {
#if defined(__EMSCRIPTEN__)
    PerformRequestedWrite(lock);
#else
    (void)lock;
    wake_writer_.notify_one();
#endif
}

void SettingsStore::PerformRequestedWrite(std::unique_lock<std::mutex>& lock) {
    write_requested_ = false;
    ++attempts_begun_;
    if (generation_ != saved_generation_) {
        const Values mine = values_;
        const std::uint64_t generation = generation_;
        lock.unlock();
        const std::optional<Values> written = WriteToDisk(mine);
        lock.lock();
        if (written) {
            saved_generation_ = generation;
            ++completed_writes_;
            // Take in what other games wrote, for every key not changed here
            // since the values were taken.
            std::set<std::string> keys;
            for (const Values* values : {&mine, &*written}) {
                for (const auto& entry : *values) {
                    keys.insert(entry.first);
                }
            }
            for (const std::string& key : keys) {
                const auto now = values_.find(key);
                const auto taken = mine.find(key);
                const bool unchanged = now == values_.end()
                                           ? taken == mine.end()
                                           : taken != mine.end() && taken->second == now->second;
                if (!unchanged) {
                    continue;
                }
                const auto merged = written->find(key);
                if (merged == written->end()) {
                    values_.erase(key);
                } else {
                    values_[key] = merged->second;
                }
            }
        }
    }
    ++attempts_finished_;
    write_tried_.notify_all();
}

std::optional<SettingsStore::Values> SettingsStore::WriteToDisk(const Values& mine) {
    std::set<std::string> failures_now;
    const auto fail = [&](const StepResult& failure) {
        failures_now.insert(failure.kind);
        ReportFailure(failure.kind, failure.text);
    };
    try {
        if (const StepResult created = CreateFolders(folder_); !created.ok()) {
            fail(created);
            return std::nullopt;
        }
        const FolderLock lock(lock_file_, FolderLock::WAIT);
        if (!lock.Held()) {
            fail(StepFailed("lock", lock_file_, lock.Error(), lock.Failure()));
            return std::nullopt;
        }
        // Another game may have written since this store last did.
        ReadResult disk = ReadSettingsFile(file_);
        if (disk.status == ReadResult::UNREADABLE) {
            fail(StepFailed(
                "read", file_, disk.error,
                "cannot read " + file_.string() + ": " + disk.problem + "; it is left as it is"));
            return std::nullopt;
        }
        if (disk.status == ReadResult::DAMAGED && !SetDamagedFileAside(file_, disk.problem)) {
            fail({true, "move aside " + file_.string(),
                  "the damaged " + file_.string() + " could not be moved aside"});
            return std::nullopt;
        }
        if (disk.status != ReadResult::GOOD) {
            // No game wrote it: the file was removed or broken, and this store's
            // values are all there is.
            disk = ReadResult{};
            disk.values = base_values_;
        }
        Values merged = Merge(base_values_, disk.values, mine, options_.highest_wins_keys);
        for (const auto& [key, value] : merged) {
            disk.others.erase(key);
        }
        if (disk.status == ReadResult::GOOD) {
            const StepResult kept = WriteAndReplace(backup_, disk.text);
            if (!kept.ok()) {
                // The older kept copy stays; the new values matter more than a fresh copy.
                failures_now.insert(kept.kind);
                if (reported_failures_.insert(kept.kind).second) {
                    LogWarning(PrintableLine("stored settings: could not refresh the kept copy: " +
                                             kept.text));
                }
            }
        }
        const StepResult written = WriteAndReplace(file_, Serialise(merged, disk.others));
        if (!written.ok()) {
            fail(written);
            return std::nullopt;
        }
        base_values_ = merged;
        if (reported_failures_.size() > failures_now.size()) {
            LogInfo(PrintableLine("stored settings: " + file_.string() + " is written again"));
        }
        reported_failures_ = std::move(failures_now);
        return merged;
    } catch (const std::exception& error) {
        fail({true, "exception", std::string("the write stopped: ") + error.what()});
        return std::nullopt;
    }
}

void SettingsStore::ReportFailure(const std::string& kind, const std::string& what) {
    // One warning per kind of failure, not one per retry.
    if (!reported_failures_.insert(kind).second) {
        return;
    }
    LogWarning(PrintableLine("stored settings: could not write " + file_.string() + ": " + what +
                             "; the values are kept in memory and written later"));
}

SettingsStore& StoredSettings() {
    static SettingsStore store([] {
        // Logging here also makes sure the log outlives the store, whose
        // destructor may still write to it at exit.
        auto folder = DefaultSettingsFolder();
        if (folder) {
            LogInfo(PrintableLine("stored settings: " + (*folder / "settings.json").string()));
            return *folder;
        }
        LogWarning(
            "stored settings: neither $XDG_DATA_HOME, $HOME nor the user database names a home "
            "folder; settings last only until the game quits");
        return fs::path();
    }());
    return store;
}

}  // namespace platform
