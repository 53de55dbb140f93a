/*
 * Checks the log through CapturedLog, which collects lines for as long as it exists and then hands
 * back to the sink before it. The tests cover order and level, nested captures, the escaping of
 * control characters and writing from several threads.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using platform::CapturedLog;
using platform::LogEntry;
using platform::LogLevel;

TEST(Log, CapturesEveryLevelInOrder) {
    CapturedLog log;
    platform::LogInfo("one");
    platform::LogWarning("two");
    platform::LogError("three");
    const std::vector<LogEntry> expected{
        {LogLevel::INFO, "one"}, {LogLevel::WARNING, "two"}, {LogLevel::ERROR, "three"}};
    EXPECT_EQ(log.Entries(), expected);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "two"), 1u);
    // The text was logged, but as a warning: Count needs both level and text to match.
    EXPECT_EQ(log.Count(LogLevel::INFO, "two"), 0u);
}

TEST(Log, CaptureRestoresThePreviousSink) {
    CapturedLog outer;
    {
        CapturedLog inner;
        platform::LogInfo("inner");
        EXPECT_EQ(inner.Entries().size(), 1u);
    }
    platform::LogInfo("outer");
    // A size of 1 also shows that the line logged during the inner capture did not reach the outer
    // one.
    ASSERT_EQ(outer.Entries().size(), 1u);
    EXPECT_EQ(outer.Entries()[0].line, "outer");
}

TEST(Log, PrintableLineEscapesControlCharacters) {
    EXPECT_EQ(platform::PrintableLine("plain text, 100%"), "plain text, 100%");
    // Each control byte becomes a backslash, an x and two lower-case hex digits, so a newline
    // gives \x0a. The printable "[31m" stays as it is.
    EXPECT_EQ(platform::PrintableLine("two\nlines\x1b[31m\x7f"), "two\\x0alines\\x1b[31m\\x7f");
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
        // A line torn or mixed with another would match none of the eight texts and bring a count
        // below 200.
        EXPECT_EQ(log.Count(LogLevel::WARNING, "thread " + std::to_string(t)), 200u);
    }
}

}  // namespace
