// Stored settings: integers by exact string key, kept in one JSON file.
//
// The file maps keys to integers, e.g. {"addnumKey": 3, "highscore": 12}; keys the
// game does not know survive every rewrite. The game's store lives in
// "$XDG_DATA_HOME/seamroad/settings.json" (see ResolveSettingsFolder); tests and
// tools open a store on a folder of their own.
//
// Durability:
//   - Every write is a platform::TryWriteFileAtomically (platform/atomic_file.h):
//     a fresh temporary file in the same folder (created exclusively, mode 0600)
//     is fsynced and renamed over settings.json, and the folder is fsynced. A
//     crash at any point leaves a complete file behind.
//   - Before that rename, "settings.json.bak" is refreshed (by the same atomic
//     write) with the contents settings.json held until then, so the kept copy is
//     always the previous completed write. It is read only when settings.json is
//     missing, damaged or unreadable.
//   - A damaged file (bad JSON, not an object, nested deeper than 64 levels,
//     larger than 1 MiB, not a regular file) is logged as a warning, renamed to
//     "settings.json.damaged-<UTC timestamp>" (never over an existing file) and the
//     kept copy, or else the defaults, are used. Opening never waits on a FIFO.
//   - An entry whose value is not a 32-bit integer (text, a fraction, a number
//     too large even for a double, ...) is skipped with a warning and stays in
//     the file word for word; the other entries are used. A key that appears
//     more than once keeps its largest integer value.
//   - A file that exists but cannot be read (no permission, I/O error) is not
//     damaged: it is left where it is, untouched, with one warning; the game plays
//     from memory (starting from the kept copy, or else the defaults) and writes
//     nothing until the file can be read again.
//   - Several games may share the folder: every write holds an flock on
//     "settings.json.lock", re-reads the file under it and merges. A key another
//     game changed since this store last read or wrote it takes that game's value,
//     unless this store changed it too: then this store's value wins, except for
//     the keys of Options::highest_wins_keys, which keep the larger value. The
//     merged values become the store's values.
//   - Writes run on the store's own writer thread: SetInt, Tick and the getters
//     only touch memory and never wait on the disk. Changes are coalesced: Tick()
//     asks for a write once the oldest unsaved change is one write interval (1 s by
//     default) old, so a value changed every frame reaches the disk about once a
//     second and a crash loses at most about a second. SaveSoon() asks for a write
//     at once without waiting (a scene switch); Flush() asks for one and waits for
//     it (quit, the game going to the background); the destructor flushes too.
//   - A failed write (disk full, read-only folder) is a warning, once per kind of
//     failure until a write succeeds; the values stay in memory and the write is
//     tried again one interval later.
//   - Folders that do not exist yet are created with mode 0700 on the first write.
//   - The browser build has no threads: a write runs on the thread that asks for
//     it (Tick, Flush); the atomic writer has the page copy the data folder into
//     its persistent storage (IndexedDB) after each write.
//
// Thread-safe: every operation may be called from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

/// The settings folder the XDG base-directory rules give for these environment
/// values (either may be null for "unset"): "$XDG_DATA_HOME/seamroad" when
/// `xdg_data_home` is an absolute path, else "$HOME/.local/share/seamroad" when
/// `home` is an absolute path; an empty or relative value counts as unset. No
/// folder (nullopt) when neither gives one.
std::optional<std::filesystem::path> ResolveSettingsFolder(const char* xdg_data_home,
                                                           const char* home);

/// ResolveSettingsFolder with this process's $XDG_DATA_HOME and $HOME; when $HOME
/// is unusable, the account's home folder from the user database stands in for it.
std::optional<std::filesystem::path> DefaultSettingsFolder();

class SettingsStore {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    struct Options {
        /// How long a change may wait in memory before Tick() writes it.
        std::chrono::steady_clock::duration write_interval = std::chrono::seconds(1);
        /// Source of "now" for Tick(); empty means std::chrono::steady_clock::now.
        Clock clock;
        /// Name of the settings file inside the folder.
        std::string file_name = "settings.json";
        /// Keys for which, when two games changed them, the larger value is kept:
        /// the game's best score and its advertising turn counter.
        std::vector<std::string> highest_wins_keys = {"highscore", "addnumKey"};
    };

    /// Opens the store on `folder` and reads its file (or the kept copy, see above).
    /// The folder is created only when something is written. An empty `folder`
    /// gives a store that lives in memory only. Never throws for a bad file.
    explicit SettingsStore(std::filesystem::path folder, Options options);
    explicit SettingsStore(std::filesystem::path folder) : SettingsStore(std::move(folder), {}) {}
    /// Flushes and stops the writer; a failure is logged, never thrown.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The value stored under `key`, or `default_value` when there is none.
    int GetInt(std::string_view key, int default_value = 0) const;
    /// Stores `value` under `key` (in memory; it reaches the disk by Tick or Flush).
    /// Throws platform::Error when `key` is not valid UTF-8.
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    /// Removes `key`; answers whether it was there.
    bool DeleteKey(std::string_view key);

    /// Per-frame hook: asks the writer for a write once the oldest unsaved change
    /// is one write interval old (or, after a failed write, one interval after it).
    /// Never waits on the disk.
    void Tick();
    /// Asks the writer for a write of the unsaved changes now; never waits on the
    /// disk (nothing when there are none).
    void SaveSoon();
    /// Writes the unsaved changes now and waits for that write. Answers true when
    /// the file holds every value set before the call (also when nothing was
    /// unsaved); false after a failure, which is logged and leaves the changes to
    /// be written later.
    bool Flush();
    /// Waits until every write Tick or Flush asked for so far has been tried
    /// (succeeded or failed); asks for none itself.
    void WaitForWriter();

    bool HasUnsavedChanges() const;
    /// How many writes of the settings file have completed since the store opened.
    std::size_t CompletedWrites() const;
    /// The settings file (empty for a store in memory only).
    const std::filesystem::path& FilePath() const { return file_; }
    /// The kept copy beside it.
    const std::filesystem::path& BackupPath() const { return backup_; }

private:
    using Values = std::map<std::string, int, std::less<>>;

    void Load();
    void MarkChanged();
    void RunWriter();
    // One requested write, with `lock` (on mutex_) held on entry and exit.
    void PerformRequestedWrite(std::unique_lock<std::mutex>& lock);
    // Hands a requested write to the writer thread; where there are no threads
    // (the browser build) performs it at once, on the caller's thread.
    // Asks the writer for a write, the next one due an interval after `now`.
    void AskForWrite(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point now);
    void WakeWriter(std::unique_lock<std::mutex>& lock);
    // Merges `mine` with the file and writes the result; answers it, or nullopt
    // after a failure. Runs on the writer thread without the lock.
    std::optional<Values> WriteToDisk(const Values& mine);
    void ReportFailure(const std::string& kind, const std::string& what);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::filesystem::path backup_;
    std::filesystem::path lock_file_;
    Options options_;

    // Shared between the callers and the writer, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_writer_;
    std::condition_variable write_tried_;
    Values values_;
    // Counts changes; saved_generation_ is the count the file holds.
    std::uint64_t generation_ = 0;
    std::uint64_t saved_generation_ = 0;
    std::chrono::steady_clock::time_point next_write_due_{};
    bool write_requested_ = false;
    bool stopping_ = false;
    std::uint64_t attempts_begun_ = 0;
    std::uint64_t attempts_finished_ = 0;
    std::size_t completed_writes_ = 0;

    // The writer's own (set up by the constructor before the writer starts).
    // The values settings.json held when this store last read or wrote it.
    Values base_values_;
    // Kinds of failure warned about since the last write that succeeded.
    std::set<std::string> reported_failures_;

    std::thread writer_;
};

/// The game's store, opened on DefaultSettingsFolder() at first use (in memory
/// only, with a warning, when there is no such folder) and flushed at exit.
SettingsStore& StoredSettings();

}  // namespace platform
