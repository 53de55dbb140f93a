/*
 * Exercises the log from its entry functions to the places a line can end up: a capturing sink,
 * standard error, a rotated file and a ring of recent lines. The sink, the log file and the
 * terminal setting are shared by the whole process, so tests either install a CapturedLog for
 * their own scope or use the LogOutputsTest fixture, which resets the outputs afterwards. Rings
 * built inside a test are private to it, while the process ring also holds what earlier tests
 * logged. The threaded tests count or order lines after joining the writers.
 */
#include "platform/base/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using platform::CapturedLog;
using platform::LogEntry;
using platform::LogLevel;

TEST(Log, CapturesEveryLevelInOrder) {
    // The capture works from construction to the end of its scope, so it has to exist before the
    // first line is logged.
    CapturedLog log;
    platform::LogInfo("one");
    platform::LogWarning("two");
    platform::LogError("three");
    const std::vector<LogEntry> expected{
        {LogLevel::INFO, "one"}, {LogLevel::WARNING, "two"}, {LogLevel::ERROR, "three"}};
    EXPECT_EQ(log.Entries(), expected);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "two"), 1u);
    // Count needs both level and text to match: "two" was logged, but as a warning.
    EXPECT_EQ(log.Count(LogLevel::INFO, "two"), 0u);
}

TEST(Log, CaptureRestoresThePreviousSink) {
    CapturedLog outer;
    {
        // Captures nest like a stack: the inner one takes the lines while it lives and its
        // destructor hands the sink back to the outer one, which never sees "inner".
        CapturedLog inner;
        platform::LogInfo("inner");
        EXPECT_EQ(inner.Entries().size(), 1u);
    }
    platform::LogInfo("outer");
    ASSERT_EQ(outer.Entries().size(), 1u);
    EXPECT_EQ(outer.Entries()[0].line, "outer");
}

TEST(Log, PrintableLineEscapesControlCharacters) {
    EXPECT_EQ(platform::PrintableLine("plain text, 100%"), "plain text, 100%");
    // The expected text holds real backslashes: the newline becomes the four characters \x0a, so
    // one entry cannot spread over several lines or send colour codes to a terminal.
    EXPECT_EQ(platform::PrintableLine("two\nlines\x1b[31m\x7f"), "two\\x0alines\\x1b[31m\\x7f");
}

TEST(Log, TheLogFolderFollowsTheStateHome) {
    // An unset, an empty and a relative state home are treated alike and fall back to .local/state
    // under the home folder. If the home folder is not absolute either, there is no log folder.
    const struct {
        const char* state_home;
        const char* home;
        std::optional<std::filesystem::path> folder;
    } kCases[] = {
        {"/state", "/home/u", "/state/seamroad"},
        {nullptr, "/home/u", "/home/u/.local/state/seamroad"},
        {"", "/home/u", "/home/u/.local/state/seamroad"},
        {"relative/state", "/home/u", "/home/u/.local/state/seamroad"},
        {nullptr, "relative", std::nullopt},
        {nullptr, nullptr, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.state_home ? c.state_home : "(unset)") + " " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(platform::ResolveLogFolder(c.state_home, c.home), c.folder);
    }
}

// The default sink (no capture installed) with a log file in a scratch folder;
// standard error is read through GoogleTest's capture.
class LogOutputsTest : public ::testing::Test {
protected:
    // Both settings outlive a test, so they are reset here, before the `folder` member is
    // destroyed; otherwise later tests would inherit an open log file or information lines on the
    // terminal.
    void TearDown() override {
        platform::CloseLogFile();
        platform::ShowInfoOnTerminal(false);
    }

    // Gives an empty string when the file cannot be opened, so a missing file shows up as a failed
    // comparison.
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(folder.path() / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    test_support::TempDir folder{"log"};
};

TEST_F(LogOutputsTest, InformationGoesToTheFileOnlyUnlessShownOnTheTerminal) {
    platform::OpenLogFile(folder.path(), "test.log");
    // Both passes write to the same open file, which is why six lines are expected in it: three
    // per pass, whatever the terminal shows.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "not shown");
        platform::ShowInfoOnTerminal(shown);
        ::testing::internal::CaptureStderr();
        platform::LogInfo("wdef");
        platform::LogWarning("a warning");
        platform::LogError("an error");
        const std::string terminal = ::testing::internal::GetCapturedStderr();
        // Information is printed without a prefix, unlike warnings and errors.
        EXPECT_EQ(terminal,
                  std::string(shown ? "wdef\n" : "") + "warning: a warning\nerror: an error\n");
    }
    std::istringstream lines(ReadFile("test.log"));
    std::vector<std::string> ends;
    // Drops what precedes the level, up to and including the first "] ", because only the rest is
    // the same from run to run.
    for (std::string line; std::getline(lines, line);)
        ends.push_back(line.substr(line.find("] ") + 2));
    const std::vector<std::string> expected{"info: wdef", "warning: a warning", "error: an error"};
    ASSERT_EQ(ends.size(), 6u);
    EXPECT_EQ(std::vector(ends.begin(), ends.begin() + 3), expected);
    EXPECT_EQ(std::vector(ends.begin() + 3, ends.end()), expected);
}

TEST_F(LogOutputsTest, TheFileIsRotatedBelowItsLimitKeepingOnePrevious) {
    constexpr std::size_t kLimit = 1024;
    platform::OpenLogFile(folder.path(), "test.log", kLimit);
    // Each message has at least 46 characters (5 for "line ", 1 digit, 40 dots), so 200 of them
    // exceed 9200 bytes and force several rotations at a limit of 1024. Only two files may remain
    // all the same.
    for (int i = 0; i < 200; ++i)
        platform::LogInfo("line " + std::to_string(i) + std::string(40, '.'));
    EXPECT_EQ(Files(), (std::set<std::string>{"test.log", "test.log.1"}));
    for (const char* name : {"test.log", "test.log.1"})
        EXPECT_LE(std::filesystem::file_size(folder.path() / name), kLimit) << name;
    // The previous file was filled up to its limit before it was moved aside.
    EXPECT_GT(std::filesystem::file_size(folder.path() / "test.log.1"), kLimit - 100);
    const std::string current = ReadFile("test.log");
    // The dot ends the number, and the newest line must be in the current file, not in the one
    // moved aside.
    EXPECT_NE(current.find("line 199."), std::string::npos);
    EXPECT_EQ(current.back(), '\n');
}

TEST_F(LogOutputsTest, AFileThatCannotBeOpenedIsReportedOnceAndTheLogGoesOn) {
    const auto blocked = folder.path() / "not_a_folder";
    // With a regular file in the folder's place, opening a log inside it has to fail.
    std::ofstream(blocked) << "a file where the folder should be";
    ::testing::internal::CaptureStderr();
    platform::OpenLogFile(blocked, "test.log");
    platform::LogInfo("one");
    platform::LogWarning("two");
    platform::LogWarning("three");
    const std::string terminal = ::testing::internal::GetCapturedStderr();
    const std::string first_line = terminal.substr(0, terminal.find('\n'));
    EXPECT_NE(first_line.find("warning: log: "), std::string::npos) << terminal;
    EXPECT_NE(first_line.find(blocked.string()), std::string::npos) << terminal;
    // The rest must match exactly: a second report of the failure would show up here, as would the
    // information line, which stays off the terminal even without a file.
    EXPECT_EQ(terminal.substr(first_line.size()), "\nwarning: two\nwarning: three\n");
}

TEST(LogConcurrency, LinesFromManyThreadsArriveWhole) {
    CapturedLog log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                platform::LogWarning("thread " + std::to_string(t));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < 8; ++t) {
        // Only whole lines match, so text mixed from two threads, or a lost line, would bring the
        // count below 200.
        EXPECT_EQ(log.Count(LogLevel::WARNING, "thread " + std::to_string(t)), 200u);
    }
}

}  // namespace

namespace {

TEST(LogRing, KeepsTheLastLinesInOrderAndFiltersByLevel) {
    // Five pushes into three places drop "a" and "b". The level passed to Lines is a minimum, so
    // WARNING also returns the error "c", and Pushed still counts the dropped lines.
    platform::LogRing ring(3);
    const std::vector<LogEntry> written{{LogLevel::INFO, "a"},
                                        {LogLevel::WARNING, "b"},
                                        {LogLevel::ERROR, "c"},
                                        {LogLevel::INFO, "d"},
                                        {LogLevel::WARNING, "e"}};
    for (const LogEntry& entry : written)
        ring.Push(entry.level, entry.line);
    const std::vector<LogEntry> last{written[2], written[3], written[4]};
    EXPECT_EQ(ring.Lines(), last);
    EXPECT_EQ(ring.Lines(LogLevel::WARNING), (std::vector<LogEntry>{written[2], written[4]}));
    EXPECT_EQ(ring.Lines(LogLevel::ERROR), (std::vector<LogEntry>{written[2]}));
    EXPECT_EQ(ring.Pushed(), 5u);
    ring.Clear();
    EXPECT_TRUE(ring.Lines().empty());
}

TEST(LogRing, EveryLoggedLineReachesTheProcessRingWhateverTheSink) {
    CapturedLog log;  // a sink of its own: the ring is fed beside it
    platform::LogWarning("ring sees this");
    const std::vector<LogEntry> lines = platform::RecentLogLines().Lines();
    ASSERT_FALSE(lines.empty());
    // Only the newest line is compared, since other tests in this process feed the same ring.
    EXPECT_EQ(lines.back(), (LogEntry{LogLevel::WARNING, "ring sees this"}));
    EXPECT_EQ(platform::RecentLogLines().Capacity(), platform::RECENT_LOG_LINES);
}

// Writers on several threads and a reader: every kept line is whole, the ring
// never holds more than its capacity, and each writer's lines stay in the order
// that writer wrote them.
TEST(LogRing, ConcurrentWritersKeepEachWritersOrder) {
    constexpr int kWriters = 4;
    constexpr int kLines = 400;
    constexpr std::size_t kCapacity = 256;
    platform::LogRing ring(kCapacity);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&ring, w] {
            for (int i = 0; i < kLines; ++i)
                ring.Push(LogLevel::INFO, std::to_string(w) + ":" + std::to_string(i));
        });
    }
    // Reads while the writers are still pushing, so the limit is checked on a ring in motion, not
    // just at the end.
    std::thread reader([&ring] {
        for (int i = 0; i < 50; ++i)
            EXPECT_LE(ring.Lines().size(), ring.Capacity());
    });
    for (std::thread& writer : writers)
        writer.join();
    reader.join();

    const std::vector<LogEntry> lines = ring.Lines();
    // 4 writers with 400 lines each make 1600 pushes, far above 256, so the ring must be exactly
    // full.
    ASSERT_EQ(lines.size(), kCapacity);
    EXPECT_EQ(ring.Pushed(), static_cast<std::size_t>(kWriters * kLines));
    std::vector<int> last(kWriters, -1);
    for (const LogEntry& entry : lines) {
        const std::size_t colon = entry.line.find(':');
        ASSERT_NE(colon, std::string::npos) << entry.line;
        const int writer = std::stoi(entry.line.substr(0, colon));
        const int index = std::stoi(entry.line.substr(colon + 1));
        ASSERT_GE(writer, 0);
        ASSERT_LT(writer, kWriters);
        EXPECT_GT(index, last[writer]) << entry.line;
        last[writer] = index;
    }
    // The newest line of every writer is its last one: nothing after it was lost.
    for (int w = 0; w < kWriters; ++w) {
        // A writer whose lines were all pushed out by the others still has -1 here and proves
        // nothing, so it is passed over.
        if (last[w] >= 0) {
            EXPECT_EQ(last[w], kLines - 1);
        }
    }
}

}  // namespace
