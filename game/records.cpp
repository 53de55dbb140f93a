/*
 * Keeps the best runs and the running totals, and moves them between memory and a JSON file. A
 * finished run goes through RecordRun, which loads the file, lets Records::Add update the totals
 * and the sorted lists, and writes the whole file back; CurrentRecords only loads. Without a data
 * folder both work on one in-memory object instead. Loading checks the values it reads and throws
 * RecordsError, which LoadRecords turns into empty records after trying to set the file aside. If
 * that fails, RecordRun does not write, so the damaged file stays.
 */
#include "game/records.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/data_files.h"
#include "platform/base/atomic_file.h"
#include "platform/base/log.h"

namespace game {

namespace {

bool Beats(const RunResult& a, const RunResult& b) {
    if (a.score != b.score)
        return a.score > b.score;
    return a.distance > b.distance;
}

/// Puts `run` into `list` after every run it does not beat, and keeps RECORDS_KEPT.
void Insert(std::vector<RunResult>& list, const RunResult& run) {
    // Equal runs do not beat each other, so a tie goes behind the older run. With scores 90, 70,
    // 70 and equal distances, a new 70 lands fourth.
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&](const RunResult& kept) { return Beats(run, kept); });
    list.insert(at, run);
    if (list.size() > RECORDS_KEPT)
        list.resize(RECORDS_KEPT);
}

// NaN would break the ordering in Beats and stay in the totals for good, so it is refused along
// with infinity and negative values.
bool Measure(double value) {
    return std::isfinite(value) && value >= 0.0;
}

// Loading takes the road from seed; seed_code is written too, but RunFromJson does not look at it.
nlohmann::json RunJson(const RunResult& run) {
    return {{"score", run.score},     {"distance", run.distance},
            {"seconds", run.seconds}, {"date", run.date.ToString()},
            {"seed", run.seed},       {"seed_code", EncodeSeedCode(run.seed)}};
}

double NumberAt(const nlohmann::json& object, const char* key, const std::string& where) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number() || !Measure(found->get<double>()))
        throw RecordsError(where + "." + key + " is missing or not a number of 0 or more");
    return found->get<double>();
}

RunResult RunFromJson(const nlohmann::json& json, const std::string& where) {
    if (!json.is_object())
        throw RecordsError(where + " is not an object");
    RunResult run;
    const auto score = json.find("score");
    if (score == json.end() || !score->is_number_integer() ||
        score->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
        score->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
        throw RecordsError(where + ".score is missing or not a 32-bit whole number");
    run.score = score->get<std::int32_t>();
    run.distance = NumberAt(json, "distance", where);
    run.seconds = NumberAt(json, "seconds", where);
    const auto seed = json.find("seed");
    // The parser stores a whole number without a minus sign as unsigned, so 5 passes while -5 and
    // 5.0 are refused.
    if (seed == json.end() || !seed->is_number_unsigned())
        throw RecordsError(where + ".seed is missing or not a whole number from 0 to 2^64-1");
    run.seed = seed->get<std::uint64_t>();
    const auto date = json.find("date");
    if (date == json.end() || !date->is_string())
        throw RecordsError(where + ".date is missing");
    // The date error is rethrown as a RecordsError, so that the message says which run it belongs
    // to, such as best[3].date.
    try {
        run.date = ParseCalendarDate(date->get<std::string>());
    } catch (const CalendarDateError& error) {
        throw RecordsError(where + ".date: " + error.what());
    }
    return run;
}

std::vector<RunResult> ListFromJson(const nlohmann::json& json, const std::string& where) {
    if (!json.is_array() || json.size() > RECORDS_KEPT)
        throw RecordsError(where + " is not a list of at most " + std::to_string(RECORDS_KEPT) +
                           " runs");
    std::vector<RunResult> list;
    for (std::size_t i = 0; i < json.size(); ++i)
        Insert(list, RunFromJson(json[i], where + "[" + std::to_string(i) + "]"));
    return list;
}

// The records of a process whose settings live in memory only.
Records& MemoryRecords() {
    static Records records;
    return records;
}

}  // namespace

void Records::Add(const RunResult& run) {
    // Checked before anything changes, so a refused run leaves the totals and lists as they were.
    if (!Measure(run.distance) || !Measure(run.seconds))
        throw std::invalid_argument("a run's distance and time must be finite and 0 or more");
    ++runs_;
    total_distance_ += run.distance;
    total_seconds_ += run.seconds;
    Insert(best_, run);
    Insert(by_seed_[run.seed], run);
    // A run adds at most one road and FromJson admits no more than the limit, so erasing one list
    // is enough.
    if (by_seed_.size() > MAX_RECORDED_ROADS) {
        auto weakest = by_seed_.end();
        for (auto road = by_seed_.begin(); road != by_seed_.end(); ++road) {
            // The road just driven is passed over however low its best run is, or a weak run on a
            // new road would lose its list at once.
            if (road->first == run.seed)
                continue;
            // The lists are sorted and not empty, so front() is a road's best run. Between equal
            // bests the lower seed stays the weakest, because the map runs in seed order and Beats
            // is strict.
            if (weakest == by_seed_.end() || Beats(weakest->second.front(), road->second.front()))
                weakest = road;
        }
        by_seed_.erase(weakest);
    }
}

std::vector<RunResult> Records::BestOn(std::uint64_t seed) const {
    const auto found = by_seed_.find(seed);
    return found == by_seed_.end() ? std::vector<RunResult>{} : found->second;
}

nlohmann::json Records::ToJson() const {
    nlohmann::json best = nlohmann::json::array();
    for (const RunResult& run : best_)
        best.push_back(RunJson(run));
    nlohmann::json roads = nlohmann::json::object();
    for (const auto& [seed, list] : by_seed_) {
        nlohmann::json runs = nlohmann::json::array();
        for (const RunResult& run : list)
            runs.push_back(RunJson(run));
        roads[EncodeSeedCode(seed)] = std::move(runs);
    }
    return {
        {"version", 1},
        {"totals", {{"runs", runs_}, {"distance", total_distance_}, {"seconds", total_seconds_}}},
        {"best", std::move(best)},
        {"roads", std::move(roads)}};
}

Records Records::FromJson(const nlohmann::json& json) {
    if (!json.is_object())
        throw RecordsError("the file does not hold a JSON object");
    const auto version = json.find("version");
    if (version == json.end() || *version != 1)
        throw RecordsError("version is missing or not 1");
    Records records;
    const auto totals = json.find("totals");
    if (totals == json.end() || !totals->is_object())
        throw RecordsError("totals is missing");
    const auto runs = totals->find("runs");
    if (runs == totals->end() || !runs->is_number_unsigned())
        throw RecordsError("totals.runs is missing or not a whole number of 0 or more");
    records.runs_ = runs->get<std::uint64_t>();
    records.total_distance_ = NumberAt(*totals, "distance", "totals");
    records.total_seconds_ = NumberAt(*totals, "seconds", "totals");
    const auto best = json.find("best");
    if (best == json.end())
        throw RecordsError("best is missing");
    records.best_ = ListFromJson(*best, "best");
    const auto roads = json.find("roads");
    if (roads == json.end() || !roads->is_object() || roads->size() > MAX_RECORDED_ROADS)
        throw RecordsError("roads is missing or holds more than " +
                           std::to_string(MAX_RECORDED_ROADS) + " roads");
    for (const auto& [code, list] : roads->items()) {
        std::uint64_t seed = 0;
        try {
            seed = DecodeSeedCode(code);
        } catch (const SeedCodeError& error) {
            throw RecordsError("roads: \"" + code.substr(0, 20) + "\": " + error.what());
        }
        std::vector<RunResult> runs_on = ListFromJson(list, "roads." + code);
        for (const RunResult& run : runs_on) {
            if (run.seed != seed)
                throw RecordsError("roads." + code + " holds a run of another road");
        }
        // An empty list is left out, since Add calls front() on the lists kept here.
        if (!runs_on.empty())
            records.by_seed_[seed] = std::move(runs_on);
    }
    return records;
}

std::filesystem::path RecordsFile(const std::filesystem::path& folder) {
    return folder / "records.json";
}

Records LoadRecords(const std::filesystem::path& file, bool* left_in_place) {
    if (left_in_place != nullptr)
        *left_in_place = false;
    std::string text;
    try {
        if (!ReadBoundedFile(file, MAX_RECORDS_FILE_BYTES, text))
            return {};
        return Records::FromJson(nlohmann::json::parse(text));
    } catch (const std::exception& error) {
        // Failures in reading, parsing and checking all end here; the file is moved out of the way
        // so that the next save does not overwrite it.
        const bool moved = SetAsideDamagedFile(file, error.what());
        if (left_in_place != nullptr)
            *left_in_place = !moved;
        return {};
    }
}

void SaveRecords(const std::filesystem::path& file, const Records& records) {
    platform::WriteFileAtomically(file, records.ToJson().dump(1) + "\n");
}

Records RecordRun(const RunResult& run) {
    const std::optional<std::filesystem::path> folder = GameDataFolder();
    if (!folder) {
        MemoryRecords().Add(run);
        return MemoryRecords();
    }
    const std::filesystem::path file = RecordsFile(*folder);
    bool left_in_place = false;
    Records records = LoadRecords(file, &left_in_place);
    // Add throws for a bad distance or time. It stands outside the try below, so that error
    // reaches the caller and nothing is written.
    records.Add(run);
    if (left_in_place) {
        platform::LogWarning("records: this run is not written, so that " + file.string() +
                             " is kept as it is");
        return records;
    }
    try {
        std::filesystem::create_directories(*folder);
        SaveRecords(file, records);
    } catch (const std::exception& error) {
        // Only the write failed: the returned records still hold this run, but a later load will
        // not.
        platform::LogWarning(std::string("records: ") + error.what());
    }
    return records;
}

// Reads the file on each call and, through LoadRecords, may set a damaged one aside, so a call can
// change what is on disk.
Records CurrentRecords() {
    const std::optional<std::filesystem::path> folder = GameDataFolder();
    if (!folder)
        return MemoryRecords();
    return LoadRecords(RecordsFile(*folder));
}

}  // namespace game
