// Records: the ten best runs overall and per road and the totals, kept in
// records.json beside the stored settings, across restarts, killed writers and
// damaged files.
#include "game/records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "game/records_view.h"
#include "platform/base/log.h"
#include "tests/game/game_test_support.h"

namespace {

using game::Records;
using game::RunResult;

// Binary mode keeps the bytes as they are, so whole files can be compared. A file that can't be
// opened reads as an empty string.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// text is on disk before the caller's next step.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The time follows from the distance at 40 units a second, so 800 gives 20 s. The date is the same
// for each run, so it can't settle a tie.
RunResult MakeRun(std::int32_t score, double distance, std::uint64_t seed) {
    return {score, distance, distance / 40.0, {2027, 1, 3}, seed};
}

// Looks for the text anywhere in a line but counts warnings only; the same words at another level
// don't satisfy it.
bool WarnedAbout(const platform::CapturedLog& log, const std::string& part) {
    for (const platform::LogEntry& entry : log.Entries()) {
        if (entry.level == platform::LogLevel::WARNING &&
            entry.line.find(part) != std::string::npos)
            return true;
    }
    return false;
}

class RecordsOnDisk : public ::testing::Test {
protected:
    std::filesystem::path File() const { return game::RecordsFile(folder_.path()); }
    /// A fresh store on the folder, as a new start of the game opens it.
    void Restart() {
        // The old store must be gone before the new one opens on the same folder. A bare
        // assignment would build the new one first and have both open for a moment.
        settings_.reset();
        settings_ = std::make_unique<game_test::TestSettings>(folder_.path());
    }

    // Declared before settings_, which takes its path when constructed and must be destroyed
    // before the folder.
    game_test::ScratchFolder folder_;
    std::unique_ptr<game_test::TestSettings> settings_ =
        std::make_unique<game_test::TestSettings>(folder_.path());
};

// Thirteen runs go in with a restart after each, so the order and the totals must survive the file
// and can't come from memory.
TEST_F(RecordsOnDisk, TheTenBestStayInOrderAcrossRestarts) {
    // Scores out of order, two roads, a tie (the older run keeps its place).
    const std::vector<RunResult> runs = {
        MakeRun(5, 500, 666),  MakeRun(12, 900, 7),   MakeRun(3, 100, 666), MakeRun(40, 2000, 7),
        MakeRun(12, 950, 666), MakeRun(8, 600, 666),  MakeRun(1, 50, 7),    MakeRun(20, 1200, 666),
        MakeRun(9, 700, 7),    MakeRun(12, 900, 666), MakeRun(15, 1000, 7), MakeRun(2, 80, 666),
        MakeRun(30, 1500, 666)};
    for (const RunResult& run : runs) {
        game::RecordRun(run);
        Restart();
    }
    const Records records = game::CurrentRecords();
    std::vector<std::int32_t> scores;
    for (const RunResult& run : records.Best())
        scores.push_back(run.score);
    // The scores 3, 2 and 1 have dropped off the end of the ten.
    EXPECT_EQ(scores, (std::vector<std::int32_t>{40, 30, 20, 15, 12, 12, 12, 9, 8, 5}));
    // Of the three 12s the longest goes first, then the older of the two equal ones.
    EXPECT_EQ(records.Best()[4], MakeRun(12, 950, 666));
    EXPECT_EQ(records.Best()[5], MakeRun(12, 900, 7));
    EXPECT_EQ(records.Best()[6], MakeRun(12, 900, 666));
    std::vector<std::int32_t> on_seven;
    for (const RunResult& run : records.BestOn(7))
        on_seven.push_back(run.score);
    // The run with score 1 missed the overall list but stays here, so each road's list is kept on
    // its own and isn't filtered from the overall one.
    EXPECT_EQ(on_seven, (std::vector<std::int32_t>{40, 15, 12, 9, 1}));
    EXPECT_EQ(records.BestOn(666).size(), 8u);
    EXPECT_TRUE(records.BestOn(12345).empty());
    // The totals cover all thirteen runs, including the three that left the overall list.
    EXPECT_EQ(records.Runs(), runs.size());
    double distance = 0.0;
    for (const RunResult& run : runs)
        distance += run.distance;
    EXPECT_DOUBLE_EQ(records.TotalDistance(), distance);
}

TEST_F(RecordsOnDisk, AKilledWritersTemporaryFileDamagesNothing) {
    game::RecordRun(MakeRun(10, 800, 666));
    const std::string kept = Read(File());
    // What a writer killed before its rename leaves: a half-written file beside.
    const std::filesystem::path leftover = folder_.path() / ".records.json.tmp-4242-1";
    // Half of a valid file can't be parsed, so it would show up as damage if the store ever took
    // it for the records.
    Write(leftover, kept.substr(0, kept.size() / 2));
    Restart();
    // A write after the restart shows that the leftover doesn't block saving either.
    game::RecordRun(MakeRun(11, 900, 666));
    const Records records = game::CurrentRecords();
    ASSERT_EQ(records.Best().size(), 2u);
    EXPECT_EQ(records.Best()[0].score, 11);
    EXPECT_EQ(records.Best()[1].score, 10);
    // No copy was set aside, so the real file was never judged damaged.
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".bad"));
}

TEST_F(RecordsOnDisk, ADamagedFileIsSetAsideAndTheRecordsStartEmpty) {
    game::RecordRun(MakeRun(10, 800, 666));
    const nlohmann::json good = nlohmann::json::parse(Read(File()));
    // Changes one value in a copy of a good file, so each case has a single fault and the warning
    // must name that one.
    auto with = [&](const std::string& pointer, const nlohmann::json& value) {
        nlohmann::json changed = good;
        changed[nlohmann::json::json_pointer(pointer)] = value;
        return changed.dump();
    };
    // The good file holds one run; ten more copies make eleven, one past the limit of ten.
    nlohmann::json eleven = good;
    for (int i = 0; i < 10; ++i)
        eleven["best"].push_back(good["best"][0]);
    const struct {
        const char* what;
        std::string text;
        const char* named;
    } kCases[] = {
        {"not JSON", "{\"version\": 1, \"best\": [", "parse"},
        {"cut short", Read(File()).substr(0, 40), "parse"},
        {"another version", with("/version", 2), "version"},
        {"a negative distance", with("/best/0/distance", -3.0), "best[0].distance"},
        {"a score past 32 bits", with("/best/0/score", 1ll << 40), "best[0].score"},
        {"a day that is not", with("/best/0/date", "2027-02-30"), "best[0].date"},
        {"eleven runs", eleven.dump(), "best is not a list"},
        {"a road code with a typo",
         [&] {
             nlohmann::json changed = good;
             // MT0 is the code of seed 666. Changing its middle character while keeping the last
             // one leaves a check character that no longer fits.
             changed["roads"]["MT1"] = changed["roads"]["MT0"];
             return changed.dump();
         }(),
         "the check character"},
        {"a run of another road", with("/roads/MT0/0/seed", 7), "another road"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Frees the plain .bad name for this case. If the last case's copy stayed, this one would
        // go to a numbered name, as the end of the test shows.
        std::filesystem::remove(File().string() + ".bad");
        Write(File(), c.text);
        platform::CapturedLog log;
        // Reading is what finds the damage and moves the file; nothing is recorded in this loop.
        const Records records = game::CurrentRecords();
        EXPECT_TRUE(records.Best().empty());
        EXPECT_EQ(records.Runs(), 0u);
        EXPECT_TRUE(WarnedAbout(log, c.named));
        EXPECT_FALSE(std::filesystem::exists(File()));
        // The copy must match byte for byte, so a player's damaged records can still be recovered
        // by hand.
        EXPECT_EQ(Read(File().string() + ".bad"), c.text);
    }
    // The next run starts the records again and the damaged copies stay.
    Write(File(), "damaged again");
    // Recording also has to read the file first. It finds the damage, and since .bad is still
    // there from the last case, the file goes to .bad-2 before a new one is written with this run
    // alone.
    game::RecordRun(MakeRun(3, 100, 666));
    EXPECT_EQ(Read(File().string() + ".bad-2"), "damaged again");
    EXPECT_EQ(game::CurrentRecords().Runs(), 1u);
}

TEST_F(RecordsOnDisk, ARunOutOfRangeIsRefusedAndNothingStoredChanges) {
    game::RecordRun(MakeRun(10, 800, 666));
    const std::string before = Read(File());
    // A copy of the stored records: Add works on it in memory, and saving is left to RecordRun,
    // which isn't called again here.
    Records records = game::CurrentRecords();
    // NaN needs its own case because each ordered comparison with it is false, so a check for
    // negative values alone would let it in.
    for (const double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(records.Add(MakeRun(50, bad, 666)), std::invalid_argument);
        // The distance is good here, so the throw can only come from the time.
        RunResult late = MakeRun(50, 100, 666);
        late.seconds = bad;
        EXPECT_THROW(records.Add(late), std::invalid_argument);
    }
    EXPECT_EQ(records.Runs(), 1u);
    EXPECT_EQ(Read(File()), before);
}

// The columns are separate texts shown side by side, so each needs ten lines, with a dash for an
// empty place, or the rows would not line up.
TEST(RecordsPanel, ColumnsHaveALinePerPlaceAndTotalsReadAsASentence) {
    Records records;
    records.Add({123, 4567.4, 3725.0, {2027, 1, 3}, 666});
    // 59.9 s must show as 0:59, cut and not rounded up to a minute. The largest seed gives a long
    // road code of 14 characters.
    records.Add({7, 80.0, 59.9, {2026, 12, 31}, UINT64_MAX});
    const std::vector<RunResult>& best = records.Best();
    using game::RecordsColumn;
    EXPECT_EQ(game::RecordsColumnText(best, RecordsColumn::SCORE),
              "123\n7\n-\n-\n-\n-\n-\n-\n-\n-");
    EXPECT_EQ(game::RecordsColumnText(best, RecordsColumn::TIME).substr(0, 14), "1:02:05\n0:59\n-");
    EXPECT_EQ(game::RecordsColumnText(best, RecordsColumn::ROAD).substr(0, 20),
              "MT0\nFZZZZZZZZZZZZB\n-");
    EXPECT_EQ(game::RecordsColumnText(best, RecordsColumn::RANK).substr(0, 8), "1.\n2.\n3.");
    // The sums are cut as well: 4567.4 + 80 = 4647.4 m gives 4647, and 3725 + 59.9 = 3784.9 s
    // gives 1:03:04.
    EXPECT_EQ(game::RecordsTotalsText(records), "2 runs, 4647 m, 1:03:04 played");
}

}  // namespace
