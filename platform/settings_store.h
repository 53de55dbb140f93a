// Stored settings: integers by exact string key, kept in one JSON file.
//
// The file maps keys to integers, e.g. {"addnumKey": 3, "highscore": 12}; keys the
// game does not know survive every rewrite. The game's store lives in
// "$XDG_DATA_HOME/seamroad/settings.json" (see ResolveSettingsFolder); tests and
// tools open a store on a folder of their own.
//
// Durability:
//   - Every write goes to a fresh temporary file in the same folder (created with
//     O_CREAT|O_EXCL, mode 0600), is fsynced and renamed over settings.json, and
//     the folder is fsynced. A crash at any point leaves a complete file behind.
//   - Before that rename, "settings.json.bak" is refreshed (by the same atomic
//     write) with the contents settings.json held until then, so the kept copy is
//     always the previous completed write. It is read only when settings.json is
//     missing or damaged.
//   - A damaged or unreadable file (bad JSON, not an object, a value that is not a
//     32-bit integer) is logged as a warning, renamed to
//     "settings.json.damaged-<UTC timestamp>" (never over an existing file) and the
//     kept copy, or else the defaults, are used.
//   - Changes are coalesced: Tick() writes once the oldest unsaved change is one
//     write interval (1 s by default) old, so a value changed every frame reaches
//     the disk about once a second and a crash loses at most about a second.
//     Flush() writes at once (quit, scene switch); the destructor flushes too.
//   - A failed write (disk full, read-only folder) is a warning; the values stay in
//     memory and the write is tried again one interval later.
//   - Folders that do not exist yet are created with mode 0700 on the first write.
//
// Thread-safe: every operation takes the store's lock.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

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
    };

    /// Opens the store on `folder` and reads its file (or the kept copy, see above).
    /// The folder is created only when something is written. An empty `folder`
    /// gives a store that lives in memory only. Never throws for a bad file.
    explicit SettingsStore(std::filesystem::path folder, Options options);
    explicit SettingsStore(std::filesystem::path folder) : SettingsStore(std::move(folder), {}) {}
    /// Flushes; a failure is logged, never thrown.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The value stored under `key`, or `default_value` when there is none.
    int GetInt(std::string_view key, int default_value = 0) const;
    /// Stores `value` under `key` (in memory; it reaches the disk by Tick or Flush).
    /// Throws std::invalid_argument when `key` is not valid UTF-8.
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    /// Removes `key`; answers whether it was there.
    bool DeleteKey(std::string_view key);

    /// Per-frame hook: writes the unsaved changes once the oldest of them is one
    /// write interval old (or, after a failed write, one interval after it).
    void Tick();
    /// Writes the unsaved changes now. Answers true when the file holds every
    /// value (also when nothing was unsaved); false after a failure, which is
    /// logged and leaves the changes to be written later.
    bool Flush();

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
    bool WriteLocked();
    void ReportFailure(const std::string& what);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::filesystem::path backup_;
    Options options_;

    mutable std::mutex mutex_;
    Values values_;
    bool unsaved_ = false;
    std::chrono::steady_clock::time_point next_write_due_{};
    // The text settings.json holds on disk; empty when it holds no good file.
    std::string file_text_;
    // A damaged settings.json that could not be moved aside; it must not be
    // replaced before it has been.
    bool damaged_in_place_ = false;
    std::size_t completed_writes_ = 0;
    std::string last_failure_;
};

/// The game's store, opened on DefaultSettingsFolder() at first use (in memory
/// only, with a warning, when there is no such folder) and flushed at exit.
SettingsStore& StoredSettings();

}  // namespace platform
