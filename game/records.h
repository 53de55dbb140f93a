// Records: the ten best runs of all roads and of each road, and the totals of
// every run (runs, distance, time played), kept in "records.json" beside the
// stored settings.
//
// The file is written whole by platform::WriteFileAtomically, so a killed writer
// leaves the last complete file (and perhaps a temporary file, never read). A
// damaged file (not JSON, a value out of range, larger than 1 MiB) is set aside
// as "records.json.bad" with a warning, and the records start empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

#include "game/seed_code.h"
#include "platform/base/errors.h"

namespace game {

/// How many runs each list keeps.
inline constexpr std::size_t RECORDS_KEPT = 10;
/// How many roads keep lists of their own; past it the road with the lowest best
/// score loses its list (its runs stay in the totals and the overall list).
inline constexpr std::size_t MAX_RECORDED_ROADS = 200;
/// The largest records file read.
inline constexpr std::size_t MAX_RECORDS_FILE_BYTES = 1 << 20;

/// One finished run.
struct RunResult {
    std::int32_t score = 0;
    /// Units driven.
    double distance = 0.0;
    /// Seconds of driving.
    double seconds = 0.0;
    /// The day of the run (UTC).
    CalendarDate date;
    std::uint64_t seed = 0;

    friend bool operator==(const RunResult&, const RunResult&) = default;
};

/// A records file that cannot be used; the message says which value is wrong.
class RecordsError : public platform::Error {
public:
    using Error::Error;
};

/// The kept lists and totals; a plain value (the files are read and written whole).
class Records {
public:
    /// Counts `run` in the totals and keeps it in the lists it belongs to. A run
    /// beats another with a higher score, then a longer distance; on a tie the
    /// older run keeps its place. Runs with a non-finite or negative distance or
    /// time are refused with std::invalid_argument.
    void Add(const RunResult& run);

    /// The best runs of all roads, best first (at most RECORDS_KEPT).
    const std::vector<RunResult>& Best() const { return best_; }
    /// The best runs on `seed`, best first (at most RECORDS_KEPT).
    std::vector<RunResult> BestOn(std::uint64_t seed) const;

    std::uint64_t Runs() const { return runs_; }
    double TotalDistance() const { return total_distance_; }
    double TotalSeconds() const { return total_seconds_; }

    nlohmann::json ToJson() const;
    /// Throws RecordsError naming the first value that is missing or out of range.
    static Records FromJson(const nlohmann::json& json);

private:
    std::vector<RunResult> best_;
    std::map<std::uint64_t, std::vector<RunResult>> by_seed_;
    std::uint64_t runs_ = 0;
    double total_distance_ = 0.0;
    double total_seconds_ = 0.0;
};

/// The records file in `folder`.
std::filesystem::path RecordsFile(const std::filesystem::path& folder);

/// The records kept in `file`: empty when there is none; a damaged one is set
/// aside with a warning (see above) and the records are empty. Never throws for
/// the file's contents. `left_in_place` (optional out) tells whether it was damaged and
/// could not be set aside, so the caller must not write over it.
Records LoadRecords(const std::filesystem::path& file, bool* left_in_place = nullptr);

/// Writes `records` to `file` atomically; throws std::runtime_error naming it.
void SaveRecords(const std::filesystem::path& file, const Records& records);

/// Adds `run` to the records beside the stored settings (read afresh, so another
/// game's runs are kept) and writes them back. A store in memory only keeps the
/// records in memory for the process. A failed write is logged, never thrown.
/// Answers the records after the run.
Records RecordRun(const RunResult& run);

/// The records as RecordRun keeps them: read from the file, or the in-memory
/// ones when there is no data folder.
Records CurrentRecords();

}  // namespace game
