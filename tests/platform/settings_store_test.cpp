/*
 * Tests a store of integer settings kept in a JSON file, using real temporary folders. Each case
 * writes, damages or blocks files, opens a store on them, and checks the returned values, the
 * files left behind and the warnings logged. Changes stay in memory until Tick finds the interval
 * over, Flush is called or the store is destroyed. Reopening the folder with another store is
 * therefore the usual way to see what reached the disk. Timing is driven by a hand-moved clock, so
 * nothing sleeps.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::CapturedLog;
using platform::LogLevel;
using platform::SettingsStore;

using test_support::TempDir;

// Binary mode keeps the bytes as given, and the stream closes on return, so a store opened next
// sees the complete file.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Keeps the order of logging, so the first element is the first warning given.
std::vector<std::string> Warnings(const CapturedLog& log) {
    std::vector<std::string> lines;
    for (const auto& entry : log.Entries()) {
        if (entry.level == LogLevel::WARNING) {
            lines.push_back(entry.line);
        }
    }
    return lines;
}

// A clock the test moves by hand.
struct FakeClock {
    std::chrono::steady_clock::time_point now{};
    SettingsStore::Options Options() {
        SettingsStore::Options options;
        // The lambda holds a pointer to this clock, which must therefore stay in place and outlive
        // any store using these options.
        options.clock = [this] { return now; };
        return options;
    }
};

TEST(SettingsStore, ValuesSurviveReopeningAndAbsentKeysGiveTheDefault) {
    TempDir dir{"settings"};
    {
        // The inner scope destroys the first store before the second one opens the same folder.
        SettingsStore store(dir.path());
        EXPECT_EQ(store.GetInt("highscore"), 0);
        EXPECT_EQ(store.GetInt("highscore", 7), 7);
        EXPECT_FALSE(store.HasKey("highscore"));
        store.SetInt("highscore", 12);
        store.SetInt("addnumKey", 3);
        // The extremes of int must survive the trip through text unchanged.
        store.SetInt("min", INT_MIN);
        store.SetInt("max", INT_MAX);
        store.SetInt("Clé avec espace", -5);
        store.SetInt("gone", 1);
        EXPECT_TRUE(store.DeleteKey("gone"));
        // The result tells whether a key was there to delete, so the second call returns false.
        EXPECT_FALSE(store.DeleteKey("gone"));
        ASSERT_TRUE(store.Flush());
    }
    SettingsStore store(dir.path());
    EXPECT_EQ(store.GetInt("highscore", -1), 12);
    EXPECT_EQ(store.GetInt("addnumKey", -1), 3);
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    EXPECT_EQ(store.GetInt("Clé avec espace"), -5);
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_FALSE(store.HasKey("HighScore")) << "keys are exact, case-sensitive text";
    // The byte 0xff cannot occur in UTF-8, so such a key is refused.
    EXPECT_THROW(store.SetInt(std::string("bad\xff"), 1), std::invalid_argument);
}

TEST(SettingsStore, FileMapsKeysToIntegersAndKeepsUnknownKeys) {
    TempDir dir{"settings"};
    // The keys are deliberately out of order and on one line: the rewrite sorts them and indents
    // by two spaces, while the backup must keep this exact text.
    WriteFile(dir.path() / "settings.json", R"({"highscore": 5, "from_a_newer_version": 7})");
    {
        SettingsStore store(dir.path());
        store.SetInt("highscore", 6);
    }
    EXPECT_EQ(ReadFile(dir.path() / "settings.json"),
              "{\n  \"from_a_newer_version\": 7,\n  \"highscore\": 6\n}\n");
    // The kept copy is the file as it was before that write.
    EXPECT_EQ(ReadFile(dir.path() / "settings.json.bak"),
              R"({"highscore": 5, "from_a_newer_version": 7})");
}

TEST(SettingsStore, CreatesMissingFoldersWithMode0700OnTheFirstWrite) {
    TempDir dir{"settings"};
    // Two levels are missing, so the mode is checked on the intermediate folder as well as on the
    // last one.
    const fs::path data_home = dir.path() / "share";
    const fs::path folder = data_home / "seamroad";
    SettingsStore store(folder);
    EXPECT_FALSE(fs::exists(data_home)) << "opening alone creates nothing";
    store.SetInt("highscore", 1);
    ASSERT_TRUE(store.Flush());
    for (const auto& created : {data_home, folder}) {
        struct stat info {};
        ASSERT_EQ(stat(created.c_str(), &info), 0);
        // The mask drops the file type bits that st_mode also carries.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << created;
    }
    struct stat info {};
    ASSERT_EQ(stat((folder / "settings.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(SettingsStore, DamagedFileIsMovedAsideIntactAndTheKeptCopyOrDefaultsAreUsed) {
    // The range cases sit one step outside a 32-bit int, whose limits are 2147483647 and
    // -2147483648. The text values hold 41, so that number must never come back as a setting.
    const struct {
        const char* name;
        std::string contents;
        const char* problem;
    } kCases[] = {
        {"garbage", "\x01\x02not json at all\xff", "is not valid JSON"},
        {"truncated", R"({"highscore": 41, "addnu)", "is not valid JSON"},
        {"empty", "", "is not valid JSON"},
        {"not an object", "[1, 2, 3]", "holds a array, not an object of integers"},
        {"text value", R"({"highscore": "41"})", "the value of \"highscore\" is a string"},
        {"fraction", R"({"highscore": 41.5})", "the value of \"highscore\" is the fraction 41.5"},
        {"too big", R"({"highscore": 2147483648})", "2147483648, outside the 32-bit integer range"},
        {"too small", R"({"highscore": -2147483649})", "outside the 32-bit integer range"},
        {"boolean", R"({"highscore": true})", "is a boolean, not an integer"},
    };
    for (const auto& c : kCases) {
        // Every kind of damage is tried without and with a backup, which separates falling back to
        // defaults from falling back to the kept copy.
        for (const bool with_kept_copy : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (with_kept_copy ? ", with kept copy" : ""));
            // A new folder per combination, since the check below expects exactly one moved file.
            TempDir dir{"settings"};
            const fs::path file = dir.path() / "settings.json";
            WriteFile(file, c.contents);
            if (with_kept_copy) {
                WriteFile(dir.path() / "settings.json.bak", R"({"highscore": 40})");
            }
            // Capturing starts before the store is opened, so warnings given while loading are
            // included.
            CapturedLog log;
            SettingsStore store(dir.path());
            // The value 40 can only come from the backup and -1 only from the default passed here.
            EXPECT_EQ(store.GetInt("highscore", -1), with_kept_copy ? 40 : -1);

            const auto warnings = Warnings(log);
            ASSERT_FALSE(warnings.empty());
            EXPECT_NE(warnings[0].find(file.string() + " is damaged"), std::string::npos)
                << warnings[0];
            EXPECT_NE(warnings[0].find(c.problem), std::string::npos) << warnings[0];
            // Even with unprintable input the warning must remain a single line.
            EXPECT_EQ(warnings[0].find('\n'), std::string::npos);

            EXPECT_FALSE(fs::exists(file));
            const auto moved = FilesStartingWith(dir.path(), "settings.json.damaged-");
            ASSERT_EQ(moved.size(), 1u);
            EXPECT_EQ(ReadFile(moved[0]), c.contents);

            // The game carries on: the next write makes a good file and leaves the
            // damaged one where it was moved.
            store.SetInt("highscore", 50);
            ASSERT_TRUE(store.Flush());
            EXPECT_EQ(SettingsStore(dir.path()).GetInt("highscore"), 50);
            EXPECT_EQ(ReadFile(moved[0]), c.contents);
        }
    }
}

TEST(SettingsStore, DamagedFileNeverReplacesAnEarlierDamagedCopy) {
    TempDir dir{"settings"};
    for (const char* contents : {"first {", "second {"}) {
        WriteFile(dir.path() / "settings.json", contents);
        // Opening is enough to move the damaged file aside. The second round must pick a different
        // name for its copy.
        SettingsStore store(dir.path());
    }
    std::vector<std::string> kept;
    for (const auto& path : FilesStartingWith(dir.path(), "settings.json.damaged-")) {
        kept.push_back(ReadFile(path));
    }
    // Directory iteration has no defined order, so the contents are sorted before comparing.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first {", "second {"}));
}

TEST(SettingsStore, InterruptedWriteLosesNothingBeforeTheLastCompletedWrite) {
    TempDir dir{"settings"};
    const fs::path file = dir.path() / "settings.json";
    {
        SettingsStore store(dir.path());
        store.SetInt("highscore", 1);
        ASSERT_TRUE(store.Flush());
        // The second write turns the first into the backup: settings.json then holds 2 and
        // settings.json.bak holds 1.
        store.SetInt("highscore", 2);
        ASSERT_TRUE(store.Flush());
    }
    const std::string completed = ReadFile(file);
    // A write that died before its rename leaves its temporary file behind.
    const fs::path leftover = dir.path() / "settings.json.tmp-999-0";
    WriteFile(leftover, R"({"highscore": 3, "trunc)");
    {
        SettingsStore store(dir.path());
        EXPECT_EQ(store.GetInt("highscore"), 2);
        // Opening the store removes the stale temporary file without reading its value 3.
        EXPECT_FALSE(fs::exists(leftover));
    }
    EXPECT_EQ(ReadFile(file), completed) << "nothing changed, nothing written";

    // Main file lost or damaged after the crash: the kept copy (the write before
    // the last) is used, still never anything older.
    fs::remove(file);
    EXPECT_EQ(SettingsStore(dir.path()).GetInt("highscore"), 1);
    WriteFile(file, R"({"highscore": )");
    CapturedLog log;
    EXPECT_EQ(SettingsStore(dir.path()).GetInt("highscore"), 1);
    EXPECT_FALSE(Warnings(log).empty());
}

TEST(SettingsStore, ChangesAreCoalescedIntoOneWritePerInterval) {
    TempDir dir{"settings"};
    FakeClock clock;
    SettingsStore store(dir.path(), clock.Options());
    // The last Tick inside the loop happens at 990 ms, because the clock advances after it. Only
    // after the loop does the time reach 1000 ms.
    for (int frame = 0; frame < 100; ++frame) {
        store.SetInt("highscore", frame);
        store.Tick();
        clock.now += 10ms;
    }
    EXPECT_EQ(store.CompletedWrites(), 0u);
    EXPECT_FALSE(fs::exists(store.FilePath()));

    store.Tick();  // one second after the first change
    EXPECT_EQ(store.CompletedWrites(), 1u);
    EXPECT_FALSE(store.HasUnsavedChanges());
    // One write carries just the latest of the hundred values.
    EXPECT_EQ(SettingsStore(dir.path()).GetInt("highscore"), 99);
    store.Tick();
    EXPECT_EQ(store.CompletedWrites(), 1u) << "nothing new, nothing written";

    store.SetInt("highscore", 100);
    store.SetInt("highscore", 100);
    // Half an interval is too short for Tick to write, whereas Flush below writes without waiting.
    clock.now += 500ms;
    store.Tick();
    EXPECT_EQ(store.CompletedWrites(), 1u);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.CompletedWrites(), 2u);
    EXPECT_EQ(SettingsStore(dir.path()).GetInt("highscore"), 100);
    // With nothing unsaved, Flush still reports success but does not count as a write.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.CompletedWrites(), 2u);
}

TEST(SettingsStore, FailedWriteIsAWarningAndIsRetriedLater) {
    TempDir dir{"settings"};
    // A file where the folder should be: mkdir fails even for root.
    const fs::path blocker = dir.path() / "blocker";
    WriteFile(blocker, "in the way");
    FakeClock clock;
    CapturedLog log;
    // Held by pointer so that the test can destroy it before reading the folder through a second
    // store.
    auto store = std::make_unique<SettingsStore>(blocker / "seamroad", clock.Options());
    store->SetInt("highscore", 8);
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(store->Flush());
    // A failed write keeps the value in memory and still marked as unsaved, which is what makes a
    // retry possible.
    EXPECT_EQ(store->GetInt("highscore"), 8);
    EXPECT_TRUE(store->HasUnsavedChanges());
    const auto warnings = Warnings(log);
    ASSERT_EQ(warnings.size(), 1u)
        << "a repeated failure is reported once: " << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("could not write " + (blocker / "seamroad/settings.json").string()),
              std::string::npos)
        << warnings[0];

    fs::remove(blocker);
    // The clock has not moved since the failed flushes, so this is 500 ms after them and the next
    // step completes the interval.
    clock.now += 500ms;
    store->Tick();
    EXPECT_EQ(store->CompletedWrites(), 0u) << "retried one interval after the failure";
    clock.now += 500ms;
    store->Tick();
    EXPECT_EQ(store->CompletedWrites(), 1u);
    store.reset();
    EXPECT_EQ(SettingsStore(blocker / "seamroad").GetInt("highscore"), 8);
}

TEST(SettingsStore, DestructorFlushes) {
    TempDir dir{"settings"};
    {
        SettingsStore store(dir.path());
        // No Flush and no Tick: only the destructor can have written the value read below.
        store.SetInt("addnumKey", 1);
    }
    EXPECT_EQ(SettingsStore(dir.path()).GetInt("addnumKey"), 1);
}

TEST(SettingsFolder, FollowsTheXdgRules) {
    // nullptr stands for an unset variable. Unset, empty and relative values of the first are
    // passed over in favour of the second, and without an absolute path in either there is no
    // folder.
    const struct {
        const char* xdg_data_home;
        const char* home;
        std::optional<fs::path> expected;
    } kCases[] = {
        {"/data", "/home/u", fs::path("/data/seamroad")},
        {nullptr, "/home/u", fs::path("/home/u/.local/share/seamroad")},
        {"", "/home/u", fs::path("/home/u/.local/share/seamroad")},
        {"relative/data", "/home/u", fs::path("/home/u/.local/share/seamroad")},
        {"/data", nullptr, fs::path("/data/seamroad")},
        {nullptr, nullptr, std::nullopt},
        {"", "", std::nullopt},
        {"rel", "also/relative", std::nullopt},
    };
    for (const auto& c : kCases) {
        // A std::string must not be built from a null pointer, so unset values are replaced by a
        // label.
        SCOPED_TRACE(std::string(c.xdg_data_home ? c.xdg_data_home : "(unset)") + " / " +
                     (c.home ? c.home : "(unset)"));
        // Both values are passed as arguments, so the cases run without altering the process
        // environment.
        EXPECT_EQ(platform::ResolveSettingsFolder(c.xdg_data_home, c.home), c.expected);
    }
}

}  // namespace
