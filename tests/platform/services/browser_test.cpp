/*
 * Checks how web addresses are vetted and handed to an external opener program. Small shell
 * scripts in a temporary folder stand in for the opener: they record their arguments, exit with an
 * error or would leave a marker. Open reports whether the opener started, while its exit status
 * only becomes known later through ReapFinished, so the tests wait for it before reading files or
 * logs. A captured log holds the warnings for refused addresses and for openers that fail.
 */
#include "platform/services/browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/log.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::Browser;
using platform::CapturedLog;
using platform::LogLevel;

using test_support::TempDir;

// A file that cannot be opened reads as an empty string, which the PATH test relies on when no
// opener has run.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path WriteScript(const fs::path& path, const std::string& body) {
    {
        // The stream lives in its own block so that the script is flushed and closed before
        // anything runs it. Linux refuses to execute a file that is still open for writing.
        std::ofstream out(path);
        out << "#!/bin/sh\n" << body;
    }
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

// Waits (bounded) until every opener the browser started has finished.
void WaitForOpeners(Browser& browser) {
    // The steady clock is used so that a change of the system time can neither shorten nor
    // lengthen the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (browser.ReapFinished() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // ReapFinished returns how many openers are still running, so zero means that their exit
    // statuses have been collected.
    ASSERT_EQ(browser.ReapFinished(), 0u) << "the opener did not finish";
}

// An opener that records its arguments, one NUL-terminated record each.
class BrowserWithRecordingOpener : public ::testing::Test {
protected:
    // The script derives its output name from its own path, which is why record_ is the opener's
    // path plus ".record". It writes to a ".part" file and renames it at the end, so a record is
    // either absent or whole. The part file is created empty first, so even a call without
    // arguments leaves a record.
    BrowserWithRecordingOpener()
        : record_(dir_.path() / "opener.record"),
          browser_(WriteScript(dir_.path() / "opener",
                               "out=\"$0.record\"\n"
                               ": > \"$out.part\"\n"
                               "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$out.part\"; done\n"
                               "mv \"$out.part\" \"$out\"\n")
                       .string()) {}

    // Waits first, because the record does not exist until the opener has finished.
    std::vector<std::string> RecordedArguments() {
        WaitForOpeners(browser_);
        std::vector<std::string> arguments;
        const std::string text = ReadFile(record_);
        // Cuts the text at each NUL: "a\0bc\0" gives "a" from 0 to 1, then "bc" from 2 to 4, and
        // stops at 5, the size. The text has to end in a NUL, which the script writes after each
        // argument.
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find('\0', start);
            arguments.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return arguments;
    }

    // Declared first because the initialisers of the other two members use its path. It is
    // therefore also destroyed last, after the browser.
    TempDir dir_{"browser"};
    fs::path record_;
    Browser browser_;
};

TEST_F(BrowserWithRecordingOpener, AddressArrivesVerbatimAsTheOneArgument) {
    // A shell that interpreted the third address would create this file. The address uses ${IFS}
    // in place of spaces, since one with real whitespace would be refused before reaching the
    // opener.
    const std::string marker = (dir_.path() / "interpreted").string();
    const std::string addresses[] = {
        "https://example.com/support",
        "HTTP://Example.COM:8080/a;b&c=d|e>f<g'h\"i\\j#k",
        "https://example.com/$(touch${IFS}" + marker + ")`touch${IFS}" + marker + "`;touch${IFS}" +
            marker,
    };
    for (const auto& address : addresses) {
        SCOPED_TRACE(address);
        // Removes the previous record, so an opener that wrote nothing cannot pass on the result
        // of the last round.
        fs::remove(record_);
        ASSERT_TRUE(browser_.Open(address));
        // Comparing the whole list also catches an address split into several arguments or
        // accompanied by extra ones.
        EXPECT_EQ(RecordedArguments(), std::vector<std::string>{address});
    }
    EXPECT_FALSE(fs::exists(marker)) << "nothing in an address may be run";
}

TEST_F(BrowserWithRecordingOpener, RefusedAddressIsAWarningAndStartsNothing) {
    CapturedLog log;
    EXPECT_FALSE(browser_.Open("https://example.com/a b; touch x"));
    EXPECT_FALSE(browser_.Open("file:///etc/passwd"));
    // Zero shows that no process was started, and the missing record confirms it.
    EXPECT_EQ(browser_.ReapFinished(), 0u);
    EXPECT_FALSE(fs::exists(record_));
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, LogLevel::WARNING);
    EXPECT_EQ(entries[0].line,
              "browser: refused to open \"https://example.com/a b; touch x\": it holds whitespace "
              "or a control character at position 21");
    EXPECT_EQ(entries[1].line,
              "browser: refused to open \"file:///etc/passwd\": its scheme \"file\" is not http "
              "or https");
}

TEST(Browser, OnlyHttpAndHttpsAddressesWithAHostAreOpenable) {
    const struct {
        const char* address;
        bool openable;
    } kCases[] = {
        {"https://example.com", true},
        {"http://example.com/path?q=1#top", true},
        {"HtTpS://EXAMPLE.com", true},
        {"https://user:pw@example.com:443/", true},
        {"https://[::1]:8080/", true},
        {"https://exämple.com/ü", true},
        {"", false},
        {"example.com", false},
        {"ftp://example.com", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:443/", false},
        {"https://user@/", false},
        {"https://[::1/", false},
        {"http:/example.com", false},
        {" https://example.com", false},
        {"https://example.com/\n", false},
        {"https://example.com/\tx", false},
        {"https://example.com/\x7f", false},
        {"-https://example.com", false},
    };
    // The scheme may be in any case and the host may be a bracketed IPv6 address or hold non-ASCII
    // text. A port or user name alone does not count as a host. A reason is given exactly when the
    // address is refused.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.address);
        std::string reason;
        EXPECT_EQ(Browser::IsOpenable(c.address, &reason), c.openable) << reason;
        EXPECT_EQ(reason.empty(), c.openable);
    }
}

TEST(Browser, OpenerThatCannotStartOrFailsIsAWarning) {
    TempDir dir{"browser"};
    CapturedLog log;
    // A missing program is noticed while starting it, so Open itself returns false and logs one
    // warning.
    Browser missing((dir.path() / "no-such-opener").string());
    EXPECT_FALSE(missing.Open("https://example.com/"));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].line.find("cannot start the opener"), std::string::npos);
    EXPECT_NE(log.Entries()[0].line.find("\"https://example.com/\""), std::string::npos);

    log.Clear();
    // This opener does start, so Open returns true. Its exit status 3 turns into a warning only
    // when it is reaped.
    Browser failing(WriteScript(dir.path() / "failing", "exit 3\n").string());
    EXPECT_TRUE(failing.Open("https://example.com/"));
    WaitForOpeners(failing);
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, LogLevel::WARNING);
    EXPECT_NE(entries[0].line.find("with exit status 3"), std::string::npos) << entries[0].line;
}

// A name is looked for in the absolute directories of PATH only: an opener of
// the same name planted in the current directory, which an empty, "." or other
// relative PATH element stands for, is never started.
TEST(Browser, OpenerIsFoundOnlyThroughAbsolutePathElements) {
    TempDir dir{"browser"};
    const fs::path marker = dir.path() / "planted-ran";
    const std::string name = "seamroad-test-opener";
    fs::create_directories(dir.path() / "work" / "relative");
    fs::create_directories(dir.path() / "absolute");
    const std::string planted = "touch '" + marker.string() + "'\n";
    WriteScript(dir.path() / "work" / name, planted);
    WriteScript(dir.path() / "work" / "relative" / name, planted);
    const fs::path record = dir.path() / "absolute" / "record";
    WriteScript(dir.path() / "absolute" / name, "printf '%s' \"$1\" > '" + record.string() + "'\n");

    // The current directory and PATH belong to the whole process, so both are saved here and put
    // back after the loop for the tests that follow.
    const fs::path previous_directory = fs::current_path();
    const char* previous_path = std::getenv("PATH");
    // Copied into a string because the later setenv calls may invalidate the pointer from getenv.
    const std::string saved_path = previous_path != nullptr ? previous_path : "";
    fs::current_path(dir.path() / "work");
    const std::string absolute = (dir.path() / "absolute").string();
    // An empty element comes from a leading, trailing or doubled colon. The first three cases put
    // such elements before the absolute directory, so skipping them must still lead to the right
    // opener; the last two leave no absolute directory at all.
    const struct {
        std::string path;
        bool found;
    } kCases[] = {
        {":" + absolute, true},          {".:" + absolute, true},
        {"relative::" + absolute, true}, {"", false},
        {":.:relative:", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE("PATH=\"" + c.path + "\"");
        fs::remove(record);
        // Set before the browser is made, so the name is looked up under this case's PATH.
        setenv("PATH", c.path.c_str(), 1);
        CapturedLog log;
        Browser browser(name);
        EXPECT_EQ(browser.Open("https://example.com/help"), c.found);
        WaitForOpeners(browser);
        // The text identifies which opener ran, since only the script in the absolute directory
        // writes the record.
        EXPECT_EQ(ReadFile(record), c.found ? "https://example.com/help" : "");
        if (!c.found) {
            ASSERT_EQ(log.Entries().size(), 1u);
            EXPECT_NE(log.Entries()[0].line.find("not in an absolute directory of PATH"),
                      std::string::npos)
                << log.Entries()[0].line;
        }
    }
    setenv("PATH", saved_path.c_str(), 1);
    fs::current_path(previous_directory);
    EXPECT_FALSE(fs::exists(marker)) << "an opener from the current directory ran";
}

}  // namespace
