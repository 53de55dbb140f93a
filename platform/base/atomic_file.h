// Whole-file writes that never leave a half-written file behind.
//
// Serves the stored settings and the programs' output files (reports, exported
// roads, recordings).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

/// How a whole-file write ended: done, or the step that failed with its errno.
/// A failed write is an ordinary outcome for a caller that retries (a full disk,
/// a read-only folder), so it is answered rather than thrown.
struct AtomicWriteResult {
    enum class Step { NONE, CREATE, WRITE, SYNC, CLOSE, RENAME };

    /// The step that failed; NONE when the file was written.
    Step failed_step = Step::NONE;
    /// The errno behind the failure (0 when written, or when the path names no file).
    int error = 0;
    /// Names the file, the step and the reason; empty when written.
    std::string message;

    bool ok() const { return failed_step == Step::NONE; }
};

/// Replaces the file at `path` with `contents`: writes a temporary file in the same
/// folder (".<name>.tmp-<pid>-<n>", created exclusively with `mode` less the
/// umask), flushes it to the disk, renames it over `path` and flushes the folder.
/// Until the rename, `path` keeps what it held before (or stays absent); after a
/// failure the temporary file is removed. A folder that cannot be flushed does
/// not fail the write: the file is complete and in place either way. In a
/// browser page it then asks the page to copy its data folder into IndexedDB.
AtomicWriteResult TryWriteFileAtomically(const std::filesystem::path& path,
                                         std::string_view contents, mode_t mode = 0666);

/// TryWriteFileAtomically that throws platform::Error with the result's message
/// (naming `path` and the reason) when the write fails.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         mode_t mode = 0666);

}  // namespace platform
