// Whole-file writes that never leave a half-written file behind.
//
// The settings store keeps its own writer; this one serves the programs' output
// files (reports, exported roads).
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

/// Replaces the file at `path` with `contents`: writes a temporary file in the same
/// folder, flushes it to the disk, renames it over `path` and flushes the folder.
/// Until the rename, `path` keeps what it held before (or stays absent); after a
/// failure the temporary file is removed. A new file gets the usual permissions
/// (0666 less the umask). Throws std::runtime_error naming `path` and the reason.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

}  // namespace platform
