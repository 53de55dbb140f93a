/*
 * Checks that an atomic write leaves either the complete new content or the untouched old file
 * under the target's name. Tests put good content at `target` in a scratch folder, then replace it
 * or make a later write fail, and afterwards compare the content and the folder's list of names,
 * where a leftover work file would show up. Failures are provoked at creation, at the rename and
 * part way through the data, the last in a child process so that its file size limit does not
 * reach the test runner.
 */
#include "platform/base/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class AtomicFileTest : public ::testing::Test {
protected:
    test_support::TempDir folder{"atomic-file"};
    fs::path target = folder.path() / "out.json";
};

TEST_F(AtomicFileTest, ReplacesTheFileWhileAnOpenReaderKeepsTheOldOne) {
    platform::WriteFileAtomically(target, "first");
    // The open stream stays tied to the file it opened, so a rename over the name leaves the old
    // content readable through it.
    std::ifstream reader(target, std::ios::binary);
    platform::WriteFileAtomically(target, "second, longer");
    EXPECT_EQ(ReadAll(target), "second, longer");
    // Rewriting the file in place would show the new text (or a cut one) here.
    std::stringstream old_text;
    old_text << reader.rdbuf();
    EXPECT_EQ(old_text.str(), "first");
    EXPECT_EQ(Names(folder.path()), std::set<std::string>{"out.json"});
}

TEST_F(AtomicFileTest, AFailureNamesTheFileAndLeavesTheFolderAsItWas) {
    platform::WriteFileAtomically(target, "kept");
    fs::create_directory(folder.path() / "a_folder");
    using Step = platform::AtomicWriteResult::Step;
    // Without a parent folder the first step fails. A folder as the target lets the work get as
    // far as the rename, so that case also shows that the work file is removed again.
    const struct {
        fs::path path;
        Step step;
        int error;
    } kCases[] = {{folder.path() / "missing" / "out.json", Step::CREATE, ENOENT},
                  {folder.path() / "a_folder", Step::RENAME, EISDIR}};
    for (const auto& [path, step, errno_value] : kCases) {
        SCOPED_TRACE(path.string());
        // The answer a caller that retries goes by: which step failed, and why.
        const platform::AtomicWriteResult result = platform::TryWriteFileAtomically(path, "text");
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.failed_step, step);
        EXPECT_EQ(result.error, errno_value);
        EXPECT_NE(result.message.find(path.string()), std::string::npos) << result.message;
        try {
            platform::WriteFileAtomically(path, "text");
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(Names(folder.path()), (std::set<std::string>{"a_folder", "out.json"}));
        EXPECT_TRUE(fs::is_empty(folder.path() / "a_folder"));
    }
    EXPECT_EQ(ReadAll(target), "kept");
}

// A full disk, as a limit on file sizes in a child process: the write fails part
// way and the old file stays whole.
TEST_F(AtomicFileTest, AWriteCutShortKeepsTheOldFile) {
    platform::WriteFileAtomically(target, "the old, complete file");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ kills the process; when it is ignored, the write past 8 bytes fails
        // with an error that can be thrown.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8, 8};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            platform::WriteFileAtomically(target, std::string(4096, 'x'));
        } catch (const std::runtime_error&) {
            // _exit skips destructors, so the child does not tear down the fixture whose folder
            // the parent still inspects.
            _exit(0);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not fail";
    EXPECT_EQ(ReadAll(target), "the old, complete file");
    EXPECT_EQ(Names(folder.path()), std::set<std::string>{"out.json"});
}

}  // namespace
