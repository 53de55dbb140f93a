// Sections:
//   [folders]   XDG resolution, creating folders with mode 0700
//   [files]     reading and checking a settings file, moving a damaged one aside,
//               atomic writes
//   [store]     SettingsStore
#include "platform/settings_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

// [folders] ------------------------------------------------------------------

bool IsUsableBase(const char* value) {
    // Only absolute paths count, so an unset, empty or relative value is passed over.
    return value != nullptr && value[0] == '/';
}

std::optional<std::string> AccountHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers −1 when it has no fixed limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A return of 0 with `found` still null means the user has no entry, which is why both are
    // tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || !IsUsableBase(found->pw_dir)) {
        return std::nullopt;
    }
    // pw_dir points into `buffer`, so the text is copied before the buffer goes away.
    return std::string(found->pw_dir);
}

// Creates every missing folder of `folder` with mode 0700, as the XDG rules ask
// for data folders; folders that exist keep their mode. Empty text on success.
std::string CreateFolders(const fs::path& folder) {
    fs::path partial;
    // Walks down from the root: for /home/user/.local it tries /, /home, /home/user and
    // /home/user/.local in turn.
    for (const auto& part : folder) {
        partial /= part;
        if (mkdir(partial.c_str(), 0700) == 0) {
            continue;
        }
        // Saved at once, because the stat below may overwrite errno.
        const int error = errno;
        struct stat info {};
        // stat follows symbolic links, so a link to a folder counts as an existing folder.
        if (error == EEXIST && stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            continue;
        }
        if (error == EEXIST) {
            return "cannot create the folder " + partial.string() +
                   ": a file of that name is in the way";
        }
        return "cannot create the folder " + partial.string() + ": " + ErrnoText(error);
    }
    return {};
}

// [files] --------------------------------------------------------------------

struct ReadResult {
    // MISSING means there is no file, which is normal on a first start; DAMAGED means something is
    // there but cannot be used, and Load moves it aside.
    enum Status { MISSING, GOOD, DAMAGED } status = MISSING;
    std::string text;     // the file's bytes (GOOD)
    std::string problem;  // what was wrong (DAMAGED)
    // Use these only with GOOD: a document rejected partway leaves its earlier entries here. With
    // {"a": 1, "b": 2.5}, a is stored before b is refused.
    std::map<std::string, int, std::less<>> values;
};

std::string JsonKindName(const Json& value) {
    if (value.is_number_float()) {
        return "the fraction " + value.dump();
    }
    return std::string("a ") + value.type_name();
}

// Checks that `document` is an object of 32-bit integers. Empty text when it is.
std::string CheckDocument(const Json& document, std::map<std::string, int, std::less<>>& values) {
    if (!document.is_object()) {
        return "it holds " + JsonKindName(document) + ", not an object of integers";
    }
    for (const auto& [key, value] : document.items()) {
        const std::string where = "the value of \"" + key + "\"";
        if (!value.is_number_integer()) {
            return where + " is " + JsonKindName(value) + ", not an integer";
        }
        // The parser stores non-negative integers as unsigned, and those need their own
        // comparison: 18446744073709551615 read as signed would become −1 and pass. 2147483648
        // fails the unsigned test, while −2147483648 passes the signed one.
        const bool in_range = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT_MAX
                                                         : value.get<std::int64_t>() >= INT_MIN &&
                                                               value.get<std::int64_t>() <= INT_MAX;
        if (!in_range) {
            return where + " is " + value.dump() + ", outside the 32-bit integer range";
        }
        values.emplace(key, value.get<int>());
    }
    return {};
}

ReadResult ReadSettingsFile(const fs::path& path) {
    ReadResult result;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR: a file stands where a folder of the path should be, so there
        // is no settings file; the write reports what is in the way.
        if (errno != ENOENT && errno != ENOTDIR) {
            result.status = ReadResult::DAMAGED;
            result.problem = "it cannot be opened: " + ErrnoText(errno);
        }
        return result;
    }
    // From here on the file exists, so each early return reports it as DAMAGED; only a document
    // that passes all the checks changes this to GOOD.
    result.status = ReadResult::DAMAGED;
    struct stat info {};
    // Asks about the open descriptor and not the path, so the answer concerns the very file that
    // is read. A folder can be opened read-only and is turned away here.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.problem = "it is not a regular file";
        close(fd);
        return result;
    }
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before it delivered data; trying again loses nothing.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            result.problem = "it cannot be read: " + ErrnoText(errno);
            close(fd);
            return result;
        }
        if (got == 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
    close(fd);

    Json document;
    try {
        // An empty file is not valid JSON either, so it ends up as DAMAGED and not as an empty set
        // of values.
        document = Json::parse(text);
    } catch (const Json::exception& error) {
        result.problem = std::string("it is not valid JSON (") + error.what() + ")";
        return result;
    }
    result.problem = CheckDocument(document, result.values);
    if (result.problem.empty()) {
        result.status = ReadResult::GOOD;
        // The exact bytes are kept because the next write copies them into the backup.
        result.text = std::move(text);
    }
    return result;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    // The stamp takes 16 characters and its terminator, well within the buffer.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Renames `path` to "<path>.damaged-<stamp>[-n]" without replacing any file.
std::optional<fs::path> MoveAside(const fs::path& path, std::string& problem) {
    const std::string base = path.string() + ".damaged-" + UtcStamp();
    // The first try uses the bare stamp and later ones add -2, -3 and so on up to -100, which
    // separates files moved aside within the same second.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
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
        // errno belongs to the call that failed last: renameat2, or the plain rename of the
        // fallback.
        problem = ErrnoText(errno);
        return std::nullopt;
    }
    problem = "too many damaged copies are already there";
    return std::nullopt;
}

std::string TemporaryName(const fs::path& target) {
    // The process id separates running processes and the counter separates calls within one, as in
    // settings.json.tmp-4711-0. The name extends the target's own path, so the file lies in the
    // same folder and the later rename stays within it.
    static std::atomic<unsigned> counter{0};
    return target.string() + ".tmp-" + std::to_string(getpid()) + "-" +
           std::to_string(counter.fetch_add(1));
}

bool IsTemporaryName(const std::string& name, const std::string& file_name) {
    // Matches leftovers of both files the store writes: settings.json.tmp-4711-1 and
    // settings.json.bak.tmp-4711-0. The search starts after the file name, so a ".tmp-" inside the
    // name itself does not count.
    return name.starts_with(file_name) && name.find(".tmp-", file_name.size()) != std::string::npos;
}

// Writes `text` to a new temporary file beside `target`, fsyncs it and renames it
// over `target`. The folder is not fsynced here. Empty text on success.
std::string WriteAndReplace(const fs::path& target, const std::string& text) {
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 10 && fd < 0; ++attempt) {
        temporary = TemporaryName(target);
        // O_EXCL insists on a new file, so nothing that exists is overwritten. A name already
        // taken leads to the next counter value, up to ten tries; other errors end the write at
        // once.
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST) {
            return "cannot create " + temporary + ": " + ErrnoText(errno);
        }
    }
    if (fd < 0) {
        return "cannot create a temporary file beside " + target.string();
    }
    std::string failure;
    std::size_t written = 0;
    while (written < text.size()) {
        // write may take only part of the data: if 4096 of 10000 bytes go out, the next round
        // starts at offset 4096 with 5904 left.
        const ssize_t done = write(fd, text.data() + written, text.size() - written);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done < 0) {
            failure = "cannot write " + temporary + ": " + ErrnoText(errno);
            break;
        }
        written += static_cast<std::size_t>(done);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    if (failure.empty() && fsync(fd) != 0) {
        failure = "cannot sync " + temporary + ": " + ErrnoText(errno);
    }
    // Closes the descriptor after a failure too, but reports its own error only if nothing failed
    // earlier, so the first cause is kept.
    if (close(fd) != 0 && failure.empty()) {
        failure = "cannot close " + temporary + ": " + ErrnoText(errno);
    }
    if (failure.empty() && rename(temporary.c_str(), target.c_str()) != 0) {
        failure = "cannot rename " + temporary + " to " + target.string() + ": " + ErrnoText(errno);
    }
    if (!failure.empty()) {
        // The target has not been replaced on this path, so only the temporary file has to go.
        unlink(temporary.c_str());
    }
    return failure;
}

// A rename changes the folder's entries, and syncing the folder is what makes that change last
// through a crash.
std::string SyncFolder(const fs::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return "cannot open the folder " + folder.string() + ": " + ErrnoText(errno);
    }
    std::string failure;
    // Some file systems cannot sync a folder (EINVAL); the renames still stand.
    if (fsync(fd) != 0 && errno != EINVAL) {
        failure = "cannot sync the folder " + folder.string() + ": " + ErrnoText(errno);
    }
    close(fd);
    return failure;
}

std::string Serialise(const std::map<std::string, int, std::less<>>& values) {
    // Starting from an object makes an empty map come out as {}; a default Json would be written
    // as null, which CheckDocument refuses on the next start.
    Json document = Json::object();
    for (const auto& [key, value] : values) {
        document[key] = value;
    }
    return document.dump(2) + "\n";
}

}  // namespace

// [folders] ------------------------------------------------------------------

std::optional<fs::path> ResolveSettingsFolder(const char* xdg_data_home, const char* home) {
    // With /data and /home/user the answer is /data/seamroad; without a usable first value it is
    // /home/user/.local/share/seamroad.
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
    // Declared outside the if because `home` may point into this string until
    // ResolveSettingsFolder has returned.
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
    // An empty folder makes the store memory-only: nothing is loaded, and WriteLocked refuses to
    // write.
    if (!folder_.empty()) {
        file_ = folder_ / options_.file_name;
        backup_ = folder_ / (options_.file_name + ".bak");
        Load();
    }
}

SettingsStore::~SettingsStore() {
    // An exception leaving a destructor would end the program, so it is logged instead.
    try {
        Flush();
    } catch (const std::exception& error) {
        LogWarning(std::string("stored settings: the last write failed: ") + error.what());
    }
}

void SettingsStore::Load() {
    // Temporary files are writes that never completed; the file they were meant
    // to replace is still whole.
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (IsTemporaryName(name, options_.file_name)) {
            fs::remove(it->path(), error);
            LogInfo("stored settings: removed the unfinished write " +
                    PrintableLine(it->path().string()));
        }
    }

    auto report_damage = [this](const fs::path& path, const ReadResult& read, bool is_main) {
        std::string problem;
        const auto moved = MoveAside(path, problem);
        std::string line = "stored settings: " + path.string() + " is damaged: " + read.problem;
        if (moved) {
            line += "; moved it aside to " + moved->string();
        } else {
            line += "; it could not be moved aside (" + problem + ")";
            // Remembers only a damaged main file that could not be moved. WriteLocked must move it
            // before putting a new file in its place, or its contents would be lost.
            damaged_in_place_ = damaged_in_place_ || is_main;
        }
        LogWarning(PrintableLine(line));
    };

    ReadResult main = ReadSettingsFile(file_);
    if (main.status == ReadResult::GOOD) {
        values_ = std::move(main.values);
        // Remembered so that the next write can store this good version as the backup before
        // replacing the file.
        file_text_ = std::move(main.text);
        return;
    }
    if (main.status == ReadResult::DAMAGED) {
        report_damage(file_, main, true);
    }
    ReadResult kept = ReadSettingsFile(backup_);
    if (kept.status == ReadResult::GOOD) {
        // file_text_ is left unset here, so the next write skips refreshing the backup and the
        // copy just used survives until a new main file has been written.
        values_ = std::move(kept.values);
        LogWarning(PrintableLine("stored settings: using the kept copy " + backup_.string() +
                             (main.status == ReadResult::MISSING
                                  ? " since " + file_.string() + " is missing"
                                  : std::string())));
        return;
    }
    if (kept.status == ReadResult::DAMAGED) {
        report_damage(backup_, kept, false);
    }
    if (main.status == ReadResult::DAMAGED || kept.status == ReadResult::DAMAGED) {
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
        // Setting the value a key already has schedules no write.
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
        throw std::invalid_argument("stored settings: the key \"" + PrintableLine(key) +
                                    "\" is not valid UTF-8");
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
    // The caller holds mutex_. Only the first unsaved change sets the due time, so steady changes
    // cannot push the write back: with an interval of 5 s, changes at 0 s and 3 s are both written
    // once 5 s have passed.
    if (!unsaved_) {
        unsaved_ = true;
        next_write_due_ = options_.clock() + options_.write_interval;
    }
}

void SettingsStore::Tick() {
    std::lock_guard lock(mutex_);
    if (!unsaved_) {
        return;
    }
    const auto now = options_.clock();
    // A failed write leaves the changes unsaved and is tried again one interval later, not on the
    // next tick.
    if (now >= next_write_due_ && !WriteLocked()) {
        next_write_due_ = now + options_.write_interval;
    }
}

bool SettingsStore::Flush() {
    std::lock_guard lock(mutex_);
    // With nothing unsaved this succeeds without touching the disk.
    if (!unsaved_) {
        return true;
    }
    if (WriteLocked()) {
        return true;
    }
    // A failed flush also moves the due time, so Tick waits a full interval before it tries again.
    next_write_due_ = options_.clock() + options_.write_interval;
    return false;
}

bool SettingsStore::HasUnsavedChanges() const {
    std::lock_guard lock(mutex_);
    return unsaved_;
}

std::size_t SettingsStore::CompletedWrites() const {
    std::lock_guard lock(mutex_);
    return completed_writes_;
}

// The caller holds mutex_. The order is: move a damaged file away, create the folders, refresh the
// backup, replace the main file, sync the folder. unsaved_ is cleared only when the required steps
// have succeeded, so a failure keeps the values due for another write.
bool SettingsStore::WriteLocked() {
    if (folder_.empty()) {
        return false;
    }
    struct stat info {};
    // lstat tells whether the damaged file is still there; if it has been removed meanwhile, there
    // is nothing left to move.
    if (damaged_in_place_ && lstat(file_.c_str(), &info) == 0) {
        std::string problem;
        const auto moved = MoveAside(file_, problem);
        if (!moved) {
            ReportFailure("the damaged " + file_.string() + " could not be moved aside (" +
                          problem + ")");
            return false;
        }
        LogWarning(PrintableLine("stored settings: moved the damaged " + file_.string() + " aside to " +
                             moved->string()));
    }
    damaged_in_place_ = false;
    std::string failure = CreateFolders(folder_);
    const std::string text = Serialise(values_);
    if (failure.empty() && !file_text_.empty()) {
        // The backup gets the previous contents and not the new ones. If the file holds A and B is
        // written, the backup becomes A; writing C next makes the backup B.
        const std::string kept_failure = WriteAndReplace(backup_, file_text_);
        if (!kept_failure.empty()) {
            // The older kept copy stays; the new values matter more than a fresh copy.
            LogWarning(
                PrintableLine("stored settings: could not refresh the kept copy: " + kept_failure));
        }
    }
    if (failure.empty()) {
        failure = WriteAndReplace(file_, text);
    }
    if (failure.empty()) {
        // Updated before the folder sync because the rename has already put this text in place. If
        // the sync fails, the changes stay unsaved and the whole write is repeated.
        file_text_ = text;
        failure = SyncFolder(folder_);
    }
    if (!failure.empty()) {
        ReportFailure(failure);
        return false;
    }
    unsaved_ = false;
    ++completed_writes_;
    // After a reported failure, one line tells that writing works again, and clearing the text
    // lets the same failure be reported anew.
    if (!last_failure_.empty()) {
        LogInfo(PrintableLine("stored settings: " + file_.string() + " is written again"));
        last_failure_.clear();
    }
    return true;
}

void SettingsStore::ReportFailure(const std::string& what) {
    // One warning per kind of failure, not one per retry.
    if (what == last_failure_) {
        return;
    }
    last_failure_ = what;
    LogWarning(PrintableLine("stored settings: could not write " + file_.string() + ": " + what +
                         "; the values are kept in memory and written later"));
}

SettingsStore& StoredSettings() {
    // Built on the first call, and the language guarantees that concurrent first calls construct
    // it only once.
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
        // The empty path selects the memory-only mode of the constructor.
        return fs::path();
    }());
    return store;
}

}  // namespace platform
