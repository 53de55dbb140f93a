// The game's own files beside the stored settings (records, ghosts): where they
// live, reading one with a size bound, and setting a damaged one aside.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace game {

/// The folder of the settings file of game::Settings(); none for a store that
/// lives in memory only (then nothing is kept on disk).
std::optional<std::filesystem::path> GameDataFolder();

/// The contents of the regular file `path` into `contents` (out). Answers false
/// when there is no such file; throws std::runtime_error saying what is wrong when
/// it is not a regular file, cannot be read or is larger than `max_bytes`.
bool ReadBoundedFile(const std::filesystem::path& path, std::size_t max_bytes,
                     std::string& contents);

/// Renames the damaged `path` to "<path>.bad" (or "<path>.bad-2", "-3"... when
/// those are taken; never over a file) and logs a warning with `what_was_wrong`.
/// Answers whether the file is gone from `path`; when it could not be moved the
/// warning says so and the caller must not write over it.
bool SetAsideDamagedFile(const std::filesystem::path& path, const std::string& what_was_wrong);

}  // namespace game
