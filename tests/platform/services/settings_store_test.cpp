/*
 * Checks that saved integers survive normal use, crashes, damage and several games sharing one
 * folder. Changes go to memory first; Tick starts a background write once the interval has passed,
 * while Flush and the destructor wait for one. A write takes the folder's lock, merges with what
 * the file holds, keeps the previous file as ".bak" and replaces the main file by a rename. Tests
 * prepare files directly, act through a store and then reopen the folder to see what really
 * reached the disk.
 */
#include "platform/services/settings_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::CapturedLog;
using platform::LogLevel;
using platform::SettingsStore;

using test_support::TempDir;

// The stream closes on return, so the whole text is in the file before a store opens it. Binary
// mode keeps the bytes as given.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A missing file reads as empty text, so callers that care check for existence separately.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Looks in the folder itself and not below it. The order of the result is unspecified, so callers
// count or sort.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Leaves other levels out, so informational lines do not disturb the counts the tests make.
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
    // The clock function holds a pointer to this object, so a FakeClock has to be declared before
    // the store that uses it and must not be moved.
    std::chrono::steady_clock::time_point now{};
    SettingsStore::Options Options() {
        SettingsStore::Options options;
        options.clock = [this] { return now; };
        return options;
    }
};

TEST(SettingsStore, ValuesSurviveReopeningAndAbsentKeysGiveTheDefault) {
    TempDir dir{"settings"};
    {
        SettingsStore store(dir.path());
        EXPECT_EQ(store.GetInt("highscore"), 0);
        EXPECT_EQ(store.GetInt("highscore", 7), 7);
        EXPECT_FALSE(store.HasKey("highscore"));
        store.SetInt("highscore", 12);
        store.SetInt("addnumKey", 3);
        // Both ends of the range are stored, to show that no value is reserved as a marker for
        // absent keys.
        store.SetInt("min", INT_MIN);
        store.SetInt("max", INT_MAX);
        store.SetInt("Clé avec espace", -5);
        store.SetInt("gone", 1);
        // The result tells whether the key was there, so the second deletion returns false.
        EXPECT_TRUE(store.DeleteKey("gone"));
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
    // The byte 0xff never occurs in UTF-8, so this key could not be written as JSON text.
    EXPECT_THROW(store.SetInt(std::string("bad\xff"), 1), platform::Error);
}

TEST(SettingsStore, FileMapsKeysToIntegersAndKeepsUnknownKeys) {
    TempDir dir{"settings"};
    WriteFile(dir.path() / "settings.json", R"({"highscore": 5, "from_a_newer_version": 7})");
    {
        SettingsStore store(dir.path());
        // Only one key is set; the destructor at the end of the block writes it, together with the
        // key that was merely read.
        store.SetInt("highscore", 6);
    }
    // The output has sorted keys, two spaces of indentation and a final newline, whatever the
    // layout of the file that was read.
    EXPECT_EQ(ReadFile(dir.path() / "settings.json"),
              "{\n  \"from_a_newer_version\": 7,\n  \"highscore\": 6\n}\n");
    // The kept copy is the file as it was before that write.
    EXPECT_EQ(ReadFile(dir.path() / "settings.json.bak"),
              R"({"highscore": 5, "from_a_newer_version": 7})");
}

TEST(SettingsStore, CreatesMissingFoldersWithMode0700OnTheFirstWrite) {
    TempDir dir{"settings"};
    const fs::path data_home = dir.path() / "share";
    const fs::path folder = data_home / "seamroad";
    SettingsStore store(folder);
    EXPECT_FALSE(fs::exists(data_home)) << "opening alone creates nothing";
    store.SetInt("highscore", 1);
    ASSERT_TRUE(store.Flush());
    // Both levels were missing, so both must have been created with access for the owner alone,
    // not just the last one.
    for (const auto& created : {data_home, folder}) {
        struct stat info {};
        ASSERT_EQ(stat(created.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << created;
    }
    struct stat info {};
    ASSERT_EQ(stat((folder / "settings.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(SettingsStore, DamagedFileIsMovedAsideIntactAndTheKeptCopyOrDefaultsAreUsed) {
    // The cases reach separate checks. The padding alone is 1 MiB, so its wrapping exceeds the
    // size limit. 65 brackets inside the object exceed 64 levels. The 512 KiB of open brackets is
    // below the size limit, so depth is what refuses it.
    const struct {
        const char* name;
        std::string contents;
        const char* problem;
    } kCases[] = {
        {"garbage", "\x01\x02not json at all\xff", "is not valid JSON"},
        {"truncated", R"({"highscore": 41, "addnu)", "is not valid JSON"},
        {"empty", "", "is not valid JSON"},
        {"not an object", "[1, 2, 3]", "holds a array, not an object of integers"},
        {"over 1 MiB", R"({"highscore": 41, "padding": ")" + std::string(1 << 20, 'x') + R"("})",
         "it is larger than 1 MiB"},
        {"nested too deep",
         R"({"highscore": 41, "deep": )" + std::string(65, '[') + std::string(65, ']') + "}",
         "it is nested deeper than 64 levels"},
        {"deep and unfinished", std::string(1 << 19, '['), "it is nested deeper than 64 levels"},
        {"broken after a huge number", R"({"highscore": 41, "x": [1e400, }, "y": 1})",
         "is not valid JSON"},
        {"text after the object", R"({"highscore": 41} {"highscore": 42})", "is not valid JSON"},
    };
    for (const auto& c : kCases) {
        // Each kind of damage runs twice: with a kept copy its 40 is used, without one the
        // caller's default of -1 comes back.
        for (const bool with_kept_copy : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (with_kept_copy ? ", with kept copy" : ""));
            TempDir dir{"settings"};
            const fs::path file = dir.path() / "settings.json";
            WriteFile(file, c.contents);
            if (with_kept_copy) {
                WriteFile(dir.path() / "settings.json.bak", R"({"highscore": 40})");
            }
            CapturedLog log;
            SettingsStore store(dir.path());
            EXPECT_EQ(store.GetInt("highscore", -1), with_kept_copy ? 40 : -1);

            const auto warnings = Warnings(log);
            ASSERT_FALSE(warnings.empty());
            EXPECT_NE(warnings[0].find(file.string() + " is damaged"), std::string::npos)
                << warnings[0];
            EXPECT_NE(warnings[0].find(c.problem), std::string::npos) << warnings[0];
            // Some contents hold control bytes, yet the warning must remain a single log line.
            EXPECT_EQ(warnings[0].find('\n'), std::string::npos);

            EXPECT_FALSE(fs::exists(file));
            const auto moved = FilesStartingWith(dir.path(), "settings.json.damaged-");
            // Exactly one file is set aside, and its bytes must equal the damaged contents so that
            // nothing in it is lost.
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
    // Opening is enough to move a damaged file aside. The second round must choose a different
    // name, or "first {" would be overwritten.
    for (const char* contents : {"first {", "second {"}) {
        WriteFile(dir.path() / "settings.json", contents);
        SettingsStore store(dir.path());
    }
    std::vector<std::string> kept;
    for (const auto& path : FilesStartingWith(dir.path(), "settings.json.damaged-")) {
        kept.push_back(ReadFile(path));
    }
    // Sorted because a directory listing has no fixed order.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first {", "second {"}));
}

TEST(SettingsStore, InterruptedWriteLosesNothingBeforeTheLastCompletedWrite) {
    TempDir dir{"settings"};
    const fs::path file = dir.path() / "settings.json";
    {
        SettingsStore store(dir.path());
        // Two completed writes leave 2 in the main file and 1 in the kept copy, and the rest of
        // the test tells the two apart by these values.
        store.SetInt("highscore", 1);
        ASSERT_TRUE(store.Flush());
        store.SetInt("highscore", 2);
        ASSERT_TRUE(store.Flush());
    }
    const std::string completed = ReadFile(file);
    // A write that died before its rename leaves its temporary file behind, named
    // the atomic writer's way or the way older games named it.
    for (const char* name :
         {".settings.json.tmp-999-0", ".settings.json.bak.tmp-999-1", "settings.json.tmp-999-0"}) {
        SCOPED_TRACE(name);
        const fs::path leftover = dir.path() / name;
        // The leftover holds a 3 that was never completed, so reading it by mistake would show in
        // the next check.
        WriteFile(leftover, R"({"highscore": 3, "trunc)");
        {
            SettingsStore store(dir.path());
            EXPECT_EQ(store.GetInt("highscore"), 2);
            // Opening the store clears the leftover away. As no value changed, closing it does not
            // rewrite the main file either.
            EXPECT_FALSE(fs::exists(leftover));
        }
        EXPECT_EQ(ReadFile(file), completed) << "nothing changed, nothing written";
    }

    // Main file lost or damaged after the crash: the kept copy (the write before
    // the last) is used, still never anything older.
    fs::remove(file);
    EXPECT_EQ(SettingsStore(dir.path()).GetInt("highscore"), 1);
    // The same fallback is now taken for a main file that exists but is cut off. Unlike the silent
    // case of a missing file checked by value above, this one must be reported.
    WriteFile(file, R"({"highscore": )");
    CapturedLog log;
    EXPECT_EQ(SettingsStore(dir.path()).GetInt("highscore"), 1);
    EXPECT_FALSE(Warnings(log).empty());
}

TEST(SettingsStore, StartLeavesTheTemporaryFileOfAGameWritingNow) {
    TempDir dir{"settings"};
    const fs::path temporary = dir.path() / "settings.json.tmp-999-0";
    WriteFile(temporary, R"({"highscore": 3})");
    const int lock =
        open((dir.path() / "settings.json.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    // The lock is held through a separate descriptor, which flock treats as another holder even in
    // this process.
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    { SettingsStore store(dir.path()); }
    // Opening must neither wait for the lock nor remove the file: while somebody holds the lock,
    // the temporary file may belong to a write in progress.
    EXPECT_TRUE(fs::exists(temporary)) << "the other game's write is still under way";
    // With the lock released nobody can be writing, so the next opening treats the same file as a
    // leftover.
    close(lock);
    { SettingsStore store(dir.path()); }
    EXPECT_FALSE(fs::exists(temporary));
}

TEST(SettingsStore, FileRemovedOrDamagedWhileOpenIsWrittenWhole) {
    // The empty text stands for a file that is only removed; the other replaces it with broken
    // JSON.
    for (const char* replacement : {"", "{ broken"}) {
        SCOPED_TRACE(*replacement ? "damaged" : "removed");
        TempDir dir{"settings"};
        const fs::path file = dir.path() / "settings.json";
        WriteFile(file, R"({"highscore": 5, "ball_colour": 2})");
        CapturedLog log;
        {
            SettingsStore store(dir.path());
            // The store has already read the file, so its memory is now the only place that holds
            // 5 and 2. The write must put those back along with the new key and not just save the
            // change.
            fs::remove(file);
            if (*replacement) {
                WriteFile(file, replacement);
            }
            store.SetInt("addnumKey", 1);
            ASSERT_TRUE(store.Flush());
            EXPECT_EQ(store.GetInt("highscore"), 5);
        }
        SettingsStore reopened(dir.path());
        EXPECT_EQ(reopened.GetInt("highscore"), 5);
        EXPECT_EQ(reopened.GetInt("ball_colour"), 2);
        EXPECT_EQ(reopened.GetInt("addnumKey"), 1);
    }
}

TEST(SettingsStore, ChangesAreCoalescedIntoOneWritePerInterval) {
    TempDir dir{"settings"};
    FakeClock clock;
    SettingsStore store(dir.path(), clock.Options());
    // The clock is 0 at the first change and 990 ms at the last Tick inside the loop, so the
    // one-second interval is not reached. It stands at 1000 ms once the loop ends.
    for (int frame = 0; frame < 100; ++frame) {
        store.SetInt("highscore", frame);
        store.Tick();
        clock.now += 10ms;
    }
    store.WaitForWriter();
    EXPECT_EQ(store.CompletedWrites(), 0u);
    EXPECT_FALSE(fs::exists(store.FilePath()));

    store.Tick();  // one second after the first change
    store.WaitForWriter();
    EXPECT_EQ(store.CompletedWrites(), 1u);
    EXPECT_FALSE(store.HasUnsavedChanges());
    // The single write holds the last of the 100 values, since it saves the state at writing time
    // and not each change.
    EXPECT_EQ(SettingsStore(dir.path()).GetInt("highscore"), 99);
    store.Tick();
    store.WaitForWriter();
    EXPECT_EQ(store.CompletedWrites(), 1u) << "nothing new, nothing written";

    store.SetInt("highscore", 100);
    store.SetInt("highscore", 100);
    // Half an interval is too early for Tick, but Flush does not wait for the interval.
    clock.now += 500ms;
    store.Tick();
    store.WaitForWriter();
    EXPECT_EQ(store.CompletedWrites(), 1u);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.CompletedWrites(), 2u);
    EXPECT_EQ(SettingsStore(dir.path()).GetInt("highscore"), 100);
    // With nothing unsaved, Flush succeeds without writing, so the count stays at 2.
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
    // Held by pointer so that the test can end the store before it reopens the folder.
    auto store = std::make_unique<SettingsStore>(blocker / "seamroad", clock.Options());
    store->SetInt("highscore", 8);
    // Both attempts fail for the same reason and leave the value in memory, still marked as
    // unsaved, for a later retry.
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(store->GetInt("highscore"), 8);
    EXPECT_TRUE(store->HasUnsavedChanges());
    const auto warnings = Warnings(log);
    ASSERT_EQ(warnings.size(), 1u)
        << "a repeated failure is reported once: " << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("could not write " + (blocker / "seamroad/settings.json").string()),
              std::string::npos)
        << warnings[0];

    fs::remove(blocker);
    // The cause is gone, but only 500 ms have passed since the failure. The next 500 ms complete
    // the interval and the Tick after it retries by itself, without another SetInt.
    clock.now += 500ms;
    store->Tick();
    store->WaitForWriter();
    EXPECT_EQ(store->CompletedWrites(), 0u) << "retried one interval after the failure";
    clock.now += 500ms;
    store->Tick();
    store->WaitForWriter();
    EXPECT_EQ(store->CompletedWrites(), 1u);
    store.reset();
    EXPECT_EQ(SettingsStore(blocker / "seamroad").GetInt("highscore"), 8);
}

TEST(SettingsStore, DestructorFlushes) {
    TempDir dir{"settings"};
    {
        SettingsStore store(dir.path());
        // Neither Flush nor Tick is called, so only the destructor can have written the value.
        store.SetInt("addnumKey", 1);
    }
    EXPECT_EQ(SettingsStore(dir.path()).GetInt("addnumKey"), 1);
}

TEST(SettingsStore, EntriesThatAreNotIntegersAreSkippedAndTheRestIsKept) {
    // The numbers 2147483648 and -2147483649 are each one step beyond the 32-bit range; they must
    // be skipped, not wrapped or clamped.
    const struct {
        const char* name;
        const char* entry;  // the ill-typed entry, as it stands in the file
        const char* problem;
    } kCases[] = {
        {"text value", R"("bad": "41")", "the value of \"bad\" is a string, not an integer"},
        {"fraction", R"("bad": 41.5)", "the value of \"bad\" is the fraction 41.5"},
        {"too big", R"("bad": 2147483648)", "2147483648, outside the 32-bit integer range"},
        {"too small", R"("bad": -2147483649)", "outside the 32-bit integer range"},
        {"boolean", R"("bad": true)", "the value of \"bad\" is a boolean, not an integer"},
        {"null", R"("bad": null)", "the value of \"bad\" is a null, not an integer"},
        {"nested", R"("bad": {"a": [1, 2]})", "the value of \"bad\" is a object, not an integer"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir{"settings"};
        const fs::path file = dir.path() / "settings.json";
        // The bad entry sits between two good ones, so a loader that stopped at it would lose
        // addnumKey.
        WriteFile(file, std::string(R"({"highscore": 41, )") + c.entry + R"(, "addnumKey": 1})");
        CapturedLog log;
        {
            SettingsStore store(dir.path());
            EXPECT_EQ(store.GetInt("highscore"), 41);
            EXPECT_EQ(store.GetInt("addnumKey"), 1);
            // A skipped entry acts like an absent key and gives the default.
            EXPECT_EQ(store.GetInt("bad", -1), -1);
            const auto warnings = Warnings(log);
            ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
            EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find(c.problem), std::string::npos) << warnings[0];
            // One unusable entry does not make the file damaged, so it is not moved aside.
            EXPECT_TRUE(FilesStartingWith(dir.path(), "settings.json.damaged-").empty());
            store.SetInt("highscore", 42);
            ASSERT_TRUE(store.Flush());
        }
        // The entry the store cannot use stays in the file as it was.
        const auto rewritten = nlohmann::json::parse(ReadFile(file));
        const auto original = nlohmann::json::parse(std::string("{") + c.entry + "}");
        // Compares parsed values, so layout does not matter here; the next test compares the text
        // itself.
        EXPECT_EQ(rewritten["bad"], original["bad"]);
        EXPECT_EQ(rewritten["highscore"], 42);
        // The write and the store's end have happened since the first count, and neither reported
        // the entry again.
        EXPECT_EQ(Warnings(log).size(), 1u) << "a write does not repeat the warning";
    }

    // The best itself ill-typed: the other keys still load.
    TempDir dir{"settings"};
    WriteFile(dir.path() / "settings.json", R"({"highscore": "41", "addnumKey": 1})");
    CapturedLog log;
    SettingsStore store(dir.path());
    EXPECT_EQ(store.GetInt("highscore", -1), -1);
    EXPECT_EQ(store.GetInt("addnumKey"), 1);
}

// Another program's entries come back exactly as it wrote them, even where a
// double cannot hold them, and none of them costs the file its best.
TEST(SettingsStore, EntriesThatAreNotIntegersStayInTheFileWordForWord) {
    // Parsing these and printing them anew would change them: the large numbers lose digits or
    // overflow, 1E2 changes its form, the repeated inner key collapses and the escapes are
    // rewritten. The array is already laid out with the indentation of the store's own output.
    const char* kValues[] = {
        "1e400",                            // beyond a double
        "-123456789012345678901234567890",  // beyond 64 bits
        "1E2",
        "0.10000000000000000555",
        R"({"a": [1, 2], "a": 3})",
        R"("caf\u00e9 \/")",
        "[\n    1,\n    2\n  ]",
    };
    for (const char* value : kValues) {
        SCOPED_TRACE(value);
        TempDir dir{"settings"};
        const fs::path file = dir.path() / "settings.json";
        const std::string entry = std::string("\"bad\": ") + value;
        WriteFile(file, R"({"highscore": 41, )" + entry + R"(, "addnumKey": 1})");
        CapturedLog log;
        {
            SettingsStore store(dir.path());
            EXPECT_EQ(store.GetInt("highscore"), 41);
            EXPECT_EQ(store.GetInt("addnumKey"), 1);
            EXPECT_FALSE(store.HasKey("bad"));
            const auto warnings = Warnings(log);
            ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
            EXPECT_NE(warnings[0].find("the value of \"bad\""), std::string::npos) << warnings[0];
            EXPECT_TRUE(FilesStartingWith(dir.path(), "settings.json.damaged-").empty());
            // Twice, so that the kept copy is one this store wrote too.
            for (const int best : {42, 43}) {
                store.SetInt("highscore", best);
                ASSERT_TRUE(store.Flush());
            }
        }
        for (const auto& written : {file, dir.path() / "settings.json.bak"}) {
            // Searches for the raw text of key and value, so a respelled number or escape fails
            // even if it means the same.
            EXPECT_NE(ReadFile(written).find(entry), std::string::npos) << written << ":\n"
                                                                        << ReadFile(written);
        }
        SettingsStore reopened(dir.path());
        EXPECT_EQ(reopened.GetInt("highscore"), 43);
        EXPECT_EQ(reopened.GetInt("addnumKey"), 1);
    }
}

TEST(SettingsStore, DuplicateKeysKeepTheLargestValue) {
    // The order of the duplicates does not matter. Values that are not integers take no part in
    // the comparison, so the third case chooses between -5 and -7.
    const struct {
        const char* contents;
        int expected;
    } kCases[] = {
        {R"({"highscore": 900, "highscore": 3})", 900},
        {R"({"highscore": 3, "highscore": 900})", 900},
        {R"({"highscore": -5, "highscore": "x", "highscore": -7})", -5},
        {R"({"highscore": "x", "highscore": 12})", 12},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.contents);
        TempDir dir{"settings"};
        const fs::path file = dir.path() / "settings.json";
        WriteFile(file, c.contents);
        CapturedLog log;
        {
            SettingsStore store(dir.path());
            EXPECT_EQ(store.GetInt("highscore"), c.expected);
            const auto warnings = Warnings(log);
            // The third case has both a duplicate and a text value, yet a single warning covers
            // them.
            ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
            EXPECT_NE(warnings[0].find("the key \"highscore\" appears"), std::string::npos)
                << warnings[0];
            EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
            EXPECT_TRUE(FilesStartingWith(dir.path(), "settings.json.damaged-").empty());
            // Changes another key, so the destructor rewrites the file and the duplicates have to
            // be settled there as well.
            store.SetInt("addnumKey", 1);
        }
        EXPECT_EQ(nlohmann::json::parse(ReadFile(file))["highscore"], c.expected);
    }
}

// Opening a FIFO for reading normally waits for a writer. None ever comes here, so a store that
// opened it that way would hang the test.
TEST(SettingsStore, SpecialFileInPlaceOfASettingsFileIsSetAsideWithoutWaiting) {
    enum Special { FIFO, FOLDER, NONE };
    const struct {
        const char* name;
        Special main;
        Special kept;
        bool good_kept_copy;
    } kCases[] = {
        {"FIFO as the file", FIFO, NONE, false},
        {"FIFO as the file, with a kept copy", FIFO, NONE, true},
        {"folder as the file, with a kept copy", FOLDER, NONE, true},
        {"FIFO as the kept copy of a missing file", NONE, FIFO, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir{"settings"};
        const fs::path file = dir.path() / "settings.json";
        const fs::path kept = dir.path() / "settings.json.bak";
        // The ASSERT macro returns from the function it is in, so it works here because the lambda
        // returns nothing.
        auto make = [](Special special, const fs::path& path) {
            if (special == FIFO) {
                ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            } else if (special == FOLDER) {
                fs::create_directory(path);
            }
        };
        make(c.main, file);
        make(c.kept, kept);
        if (c.good_kept_copy) {
            WriteFile(kept, R"({"highscore": 40})");
        }
        // The special file is the main file except in the last case, where the main file is
        // missing and the kept copy is the FIFO.
        const fs::path special_path = c.main != NONE ? file : kept;

        CapturedLog log;
        SettingsStore store(dir.path());
        EXPECT_EQ(store.GetInt("highscore", -1), c.good_kept_copy ? 40 : -1);
        const auto warnings = Warnings(log);
        ASSERT_FALSE(warnings.empty());
        EXPECT_NE(warnings[0].find(special_path.string() + " is damaged: it is not a regular file"),
                  std::string::npos)
            << warnings[0];
        // Looks at the name itself without opening it or following links, so the check cannot
        // block on a FIFO.
        EXPECT_FALSE(fs::exists(fs::symlink_status(special_path)));
        EXPECT_EQ(
            FilesStartingWith(dir.path(), special_path.filename().string() + ".damaged-").size(),
            1u);

        // The name is free again, so a normal write must succeed after the special file was set
        // aside.
        store.SetInt("highscore", 50);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(SettingsStore(dir.path()).GetInt("highscore"), 50);
    }
}

// Drops, on the calling thread, the capabilities that let root read any file, so
// that mode bits apply to it and to the threads it starts; puts them back at the end.
class WithoutFileAccessOverride {
public:
    WithoutFileAccessOverride() {
        // If the capabilities cannot be read, nothing is changed and changed_ stays false. The
        // tests then find out with their own probe whether mode bits apply.
        if (syscall(SYS_capget, &header_, saved_) != 0) {
            return;
        }
        // Version 3 of the interface splits the 64 capability bits over two structs. Both
        // capabilities dropped here lie in the first 32 bits, hence index 0.
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        // Clears the effective set only. The permitted set keeps the bits, and that is what allows
        // the destructor to raise them again.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        changed_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutFileAccessOverride() {
        if (changed_) {
            syscall(SYS_capset, &header_, saved_);
        }
    }
    // A copy would restore the saved capabilities a second time, possibly while the original
    // should still be holding them back.
    WithoutFileAccessOverride(const WithoutFileAccessOverride&) = delete;
    WithoutFileAccessOverride& operator=(const WithoutFileAccessOverride&) = delete;

private:
    // A process number of 0 means the calling thread.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool changed_ = false;
};

TEST(SettingsStore, UnreadableFileIsLeftAloneAndTheGamePlaysFromMemory) {
    for (const bool with_kept_copy : {false, true}) {
        SCOPED_TRACE(with_kept_copy ? "with kept copy" : "no kept copy");
        TempDir dir{"settings"};
        const fs::path file = dir.path() / "settings.json";
        const std::string contents = R"({"highscore": 60, "addnumKey": 1})";
        WriteFile(file, contents);
        if (with_kept_copy) {
            WriteFile(dir.path() / "settings.json.bak", R"({"highscore": 40})");
        }
        ASSERT_EQ(chmod(file.c_str(), 0), 0);
        // Comes before the store is made, because a new thread takes its capabilities from the one
        // that starts it and the store's writer must be bound by the mode bits too.
        WithoutFileAccessOverride unprivileged;
        // Tries the read for real, since an account or file system may still ignore the mode.
        if (const int probe = open(file.c_str(), O_RDONLY | O_CLOEXEC); probe >= 0) {
            close(probe);
            GTEST_SKIP() << "this account reads files whatever their mode";
        }

        CapturedLog log;
        {
            SettingsStore store(dir.path());
            EXPECT_EQ(store.GetInt("highscore", -1), with_kept_copy ? 40 : -1);
            store.SetInt("highscore", 50);
            // Without reading the file the store cannot merge with it, so it refuses to replace
            // it. The new value stays in memory and the game can go on using it.
            EXPECT_FALSE(store.Flush());
            store.SetInt("highscore", 51);
            EXPECT_FALSE(store.Flush());
            EXPECT_EQ(store.GetInt("highscore"), 51);

            const auto warnings = Warnings(log);
            // The failed load and both failed flushes have the same cause and give one warning
            // together.
            ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
            EXPECT_NE(warnings[0].find("cannot read " + file.string()), std::string::npos)
                << warnings[0];
            EXPECT_NE(warnings[0].find(std::strerror(EACCES)), std::string::npos) << warnings[0];
            EXPECT_TRUE(FilesStartingWith(dir.path(), "settings.json.damaged-").empty());
            ASSERT_EQ(chmod(file.c_str(), 0600), 0);
            EXPECT_EQ(ReadFile(file), contents) << "the file is left as it is";

            // Readable again: the next write takes in what the file holds.
            ASSERT_TRUE(store.Flush());
            // The merge keeps the higher best: the file's 60 beats the 51 in memory, and memory is
            // updated to match. The addnumKey value, unknown to the store until now, comes in as
            // well.
            EXPECT_EQ(store.GetInt("highscore"), 60);
            EXPECT_EQ(store.GetInt("addnumKey"), 1);
        }
        SettingsStore reopened(dir.path());
        EXPECT_EQ(reopened.GetInt("highscore"), 60);
        EXPECT_EQ(reopened.GetInt("addnumKey"), 1);
    }
}

// The folder's own flush after the rename needs the folder opened for reading;
// without that right the file is still whole and in place, so the write counts.
TEST(SettingsStore, AFolderThatCannotBeFlushedStillCompletesTheWrite) {
    TempDir dir{"settings"};
    const fs::path folder = dir.path() / "seamroad";
    ASSERT_TRUE(fs::create_directory(folder));
    // Mode 0300 lets the owner create and rename files in the folder but not open the folder for
    // reading, so only the final folder flush is prevented.
    ASSERT_EQ(chmod(folder.c_str(), 0300), 0);
    WithoutFileAccessOverride unprivileged;
    if (const int probe = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); probe >= 0) {
        close(probe);
        // Gives the rights back before skipping, so the temporary folder can be listed and
        // removed.
        chmod(folder.c_str(), 0700);
        GTEST_SKIP() << "this account reads folders whatever their mode";
    }
    CapturedLog log;
    {
        SettingsStore store(folder);
        store.SetInt("highscore", 7);
        EXPECT_TRUE(store.Flush());
        EXPECT_FALSE(store.HasUnsavedChanges());
        EXPECT_EQ(store.CompletedWrites(), 1u);
    }
    EXPECT_TRUE(Warnings(log).empty()) << ::testing::PrintToString(Warnings(log));
    // Restored only after the store has ended, so its whole life passes without read access to the
    // folder.
    ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
    EXPECT_EQ(SettingsStore(folder).GetInt("highscore"), 7);
}

TEST(SettingsStore, TwoGamesOnOneFolderNeverPushTheBestBack) {
    TempDir dir{"settings"};
    WriteFile(dir.path() / "settings.json", R"({"highscore": 14, "ball_colour": 1, "shared": 1})");
    // Both stores read 14 before either writes, so each works from a view that the other makes out
    // of date.
    SettingsStore first(dir.path());
    SettingsStore second(dir.path());

    second.SetInt("highscore", 59);
    second.SetInt("ball_colour", 2);
    second.SetInt("from_second", 7);
    ASSERT_TRUE(second.Flush());

    // 20 is more than the 14 this store knows but less than the 59 now in the file. Writing its
    // own value blindly would push the best back, so the merge must settle on 59.
    first.SetInt("highscore", 20);  // beats the best it read at its start
    // Other keys have no highest-wins rule: both games changed this one and the later write
    // decides.
    first.SetInt("ball_colour", 3);
    ASSERT_TRUE(first.Flush());
    EXPECT_EQ(first.GetInt("highscore"), 59) << "the store takes in the higher best";

    SettingsStore reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("highscore"), 59);
    EXPECT_EQ(reopened.GetInt("ball_colour"), 3) << "the later write of both changes wins";
    EXPECT_EQ(reopened.GetInt("from_second"), 7) << "a key only the other game set survives";
    EXPECT_EQ(reopened.GetInt("shared"), 1);
    EXPECT_TRUE(fs::exists(dir.path() / "settings.json.lock"));

    // One game alone may still set its best lower (a reset).
    first.SetInt("highscore", 0);
    ASSERT_TRUE(first.Flush());
    EXPECT_EQ(SettingsStore(dir.path()).GetInt("highscore"), 0);
}

TEST(SettingsStore, TwoProcessesRaisingTheBestEndWithTheHighest) {
    TempDir dir{"settings"};
    constexpr int kRounds = 400;
    // One process raises through even values and the other through odd ones, so they keep
    // overtaking each other. A round fails if its write fails or if the value seen ever drops.
    auto raise = [&](int parity) {
        // Made inside the function, so after the fork each process has a store and writer of its
        // own.
        SettingsStore store(dir.path());
        int seen = 0;
        for (int round = 1; round <= kRounds; ++round) {
            store.SetInt("highscore", std::max(store.GetInt("highscore"), 2 * round + parity));
            if (!store.Flush() || store.GetInt("highscore") < seen) {
                return false;
            }
            seen = store.GetInt("highscore");
        }
        return true;
    };
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Captures the log in the child process.
        CapturedLog quiet;
        // Leaves without running the parent's exit handlers or the rest of the test run; the exit
        // status carries the result back.
        _exit(raise(1) ? 0 : 1);
    }
    const bool raised = raise(0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(raised);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The child's last value is 2 * 400 + 1 = 801 and the parent's is 800, so 801 must remain
    // whichever finishes last.
    EXPECT_EQ(SettingsStore(dir.path()).GetInt("highscore"), 2 * kRounds + 1);
}

// Makes every file write fail with EFBIG while it lives.
class NoRoomForFiles {
public:
    NoRoomForFiles() {
        // By default exceeding the limit raises a signal that ends the process. Ignored, it lets
        // the write return EFBIG, so this has to come before the limit is lowered.
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit none = previous_;
        // Only the soft limit drops to 0. The hard limit is kept, so the old soft limit can be
        // restored without privileges. The limit covers the whole process, including the store's
        // writer thread.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoomForFiles() {
        // Undone in reverse order, so the signal is still ignored as long as the limit is in
        // force.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_handler_);
    }
    NoRoomForFiles(const NoRoomForFiles&) = delete;
    NoRoomForFiles& operator=(const NoRoomForFiles&) = delete;

private:
    rlimit previous_{};
    void (*previous_handler_)(int) = nullptr;
};

TEST(SettingsStore, FailingWriteWarnsOncePerKindUntilAWriteSucceeds) {
    TempDir dir{"settings"};
    FakeClock clock;
    CapturedLog log;
    SettingsStore store(dir.path(), clock.Options());
    store.SetInt("highscore", 1);
    ASSERT_TRUE(store.Flush());
    // The successful write that ends round 1 resets the reporting, so round 2 must warn afresh.
    for (const int round : {1, 2}) {
        SCOPED_TRACE(round);
        log.Clear();
        {
            NoRoomForFiles full;
            for (int retry = 0; retry < 3; ++retry) {
                store.SetInt("highscore", 10 * round + retry);
                EXPECT_FALSE(store.Flush());
                // Two seconds pass the interval, so Tick starts another write that fails as well.
                // The repeated failures in a round must not add to the two expected warnings.
                clock.now += 2s;
                store.Tick();
                store.WaitForWriter();
            }
        }
        const auto warnings = Warnings(log);
        // One for the kept copy, one for the file itself.
        ASSERT_EQ(warnings.size(), 2u) << ::testing::PrintToString(warnings);
        for (const auto& warning : warnings) {
            EXPECT_NE(warning.find(std::strerror(EFBIG)), std::string::npos) << warning;
        }
        // The limit is gone with the block above, and the value from the last retry, 12 and then
        // 22, is still waiting to be written.
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(SettingsStore(dir.path()).GetInt("highscore"), 22);
}

TEST(SettingsStore, WritesHappenOffTheCallingThread) {
    TempDir dir{"settings"};
    FakeClock clock;
    SettingsStore store(dir.path(), clock.Options());
    // This first write also creates the lock file that is opened below without O_CREAT.
    store.SetInt("highscore", 1);
    ASSERT_TRUE(store.Flush());

    // Another game holds the folder's lock: the writer waits, the frame does not.
    const int lock = open((dir.path() / "settings.json.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    store.SetInt("highscore", 2);
    clock.now += 2s;
    // Starts a write that gets stuck on the lock. The value 3 is then set while it waits, and
    // neither call may block.
    store.Tick();
    store.SetInt("highscore", 3);
    store.Tick();
    EXPECT_EQ(store.GetInt("highscore"), 3);
    // Still only the first write: the second cannot complete while the lock is held.
    EXPECT_EQ(store.CompletedWrites(), 1u);
    EXPECT_TRUE(store.HasUnsavedChanges());
    // Must come before Flush, which would otherwise wait for a lock that this same thread holds.
    close(lock);

    ASSERT_TRUE(store.Flush()) << "Flush waits until everything set before it is written";
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(SettingsStore(dir.path()).GetInt("highscore"), 3);
}

TEST(SettingsFolder, FollowsTheXdgRules) {
    // XDG_DATA_HOME counts only if it is an absolute path; unset, empty and relative values fall
    // back to .local/share under the home folder. The home folder has to be absolute too, and with
    // neither usable there is no folder at all.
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
        SCOPED_TRACE(std::string(c.xdg_data_home ? c.xdg_data_home : "(unset)") + " / " +
                     (c.home ? c.home : "(unset)"));
        // Both values are passed in as arguments, so the cases run without touching the
        // environment of the process.
        EXPECT_EQ(platform::ResolveSettingsFolder(c.xdg_data_home, c.home), c.expected);
    }
}

}  // namespace
