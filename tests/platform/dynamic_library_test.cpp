/*
 * Exercises lookup of C functions in shared libraries, both directly through DynamicLibrary and
 * through LazyEntry, which keeps the address it resolved. The tests cover a successful lookup, the
 * text of failures, refused names, the directories searched and first use from several threads.
 * The entry is never called; the tests look only at its address.
 */
#include "platform/dynamic_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::DynamicLibrary;
using platform::LazyEntry;
using platform::LoadError;

// A small C library every build machine of the project has (libepoxy-dev).
constexpr const char* SYSTEM_LIBRARY = "epoxy";
constexpr const char* SYSTEM_ENTRY = "epoxy_gl_version";

// Turns a failed lookup into its message. The fallback text contains none of the fragments the
// tests search for, so an unexpected success fails their checks too.
std::string LoadErrorOf(DynamicLibrary& library, const char* entry) {
    try {
        library.FindEntry(entry);
    } catch (const LoadError& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(DynamicLibrary, FindsASystemLibraryByBareNameAndKeepsTheAddress) {
    DynamicLibrary library(SYSTEM_LIBRARY);
    // The bare name gains the platform's prefix and suffix: "epoxy" becomes "libepoxy.so".
    EXPECT_EQ(library.FileName(), "libepoxy.so");
    LazyEntry<int()> entry(library, SYSTEM_ENTRY);
    const auto address = entry.Address();
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(entry.Address(), address);
    EXPECT_EQ(reinterpret_cast<void*>(address), library.FindEntry(SYSTEM_ENTRY));
}

TEST(DynamicLibrary, ErrorsNameTheLibraryTheEntryAndTheLoadersReason) {
    // Constructing an object for a missing library must not throw here; the error belongs to
    // FindEntry, which can then name the entry as well.
    DynamicLibrary missing_library("SeamroadNoSuchLibrary_v9");
    const std::string no_library = LoadErrorOf(missing_library, "SomeEntry");
    EXPECT_NE(no_library.find("\"SeamroadNoSuchLibrary_v9\""), std::string::npos) << no_library;
    EXPECT_NE(no_library.find("\"SomeEntry\""), std::string::npos) << no_library;
    // This wording comes from the system loader, so the check shows that its reason is passed on
    // and not replaced by a general message.
    EXPECT_NE(no_library.find("cannot open shared object file"), std::string::npos) << no_library;
    // A failed open is not remembered as a success.
    EXPECT_THROW(missing_library.FindEntry("SomeEntry"), LoadError);

    DynamicLibrary present(SYSTEM_LIBRARY);
    const std::string no_entry = LoadErrorOf(present, "SeamroadNoSuchEntry");
    EXPECT_NE(no_entry.find("\"epoxy\""), std::string::npos) << no_entry;
    EXPECT_NE(no_entry.find("\"SeamroadNoSuchEntry\""), std::string::npos) << no_entry;
    EXPECT_NE(no_entry.find("undefined symbol"), std::string::npos) << no_entry;
}

TEST(DynamicLibrary, RefusesNamesThatArePaths) {
    // The last name is given a length of 7 to keep the zero byte and the x after it. Without the
    // length the string would end at the zero byte and be plain "epoxy", a valid name.
    const std::string names[] = {"", "./epoxy", "/usr/lib/x86_64-linux-gnu/epoxy", "ep/oxy",
                                 std::string("epoxy\0x", 7)};
    for (const std::string& name : names) {
        DynamicLibrary library(name);
        const std::string message = LoadErrorOf(library, SYSTEM_ENTRY);
        EXPECT_NE(message.find("without a directory"), std::string::npos)
            << "name \"" << name << "\": " << message;
    }
}

// An empty element of LD_LIBRARY_PATH makes the system loader search the
// current directory; a library planted there must still not be found. The
// loader reads the variable at process start, so each case runs in a fresh
// process (a death test re-executes this binary with the environment).
TEST(DynamicLibraryDeathTest, NeverLooksInTheCurrentDirectory) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The process number in the name keeps test runs that happen at the same time out of each
    // other's directory.
    const std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                            ("seamroad_loader_probe_" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    const std::filesystem::path real = std::filesystem::canonical(
        std::filesystem::path("/usr/lib/x86_64-linux-gnu") / "libepoxy.so");
    // The plant is a copy of a real library, so it can be opened and does contain SYSTEM_ENTRY. A
    // LoadError for it below therefore means that it was not found, not that the entry was absent.
    std::filesystem::copy_file(real, directory / "libseamroad_planted_probe.so",
                               std::filesystem::copy_options::overwrite_existing);
    const char* previous = std::getenv("LD_LIBRARY_PATH");
    // Copied now because setenv may invalidate the text that getenv points to; afterwards previous
    // serves only to tell whether the variable was set.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("LD_LIBRARY_PATH", ":", 1);

    // The set-up is meaningful: a bare dlopen in that process finds the plant...
    EXPECT_EXIT(
        {
            if (chdir(directory.c_str()) != 0) {
                // Code 2 keeps a failed chdir apart from the search results 0 and 1.
                std::_Exit(2);
            }
            std::_Exit(dlopen("libseamroad_planted_probe.so", RTLD_NOW) != nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // ...and the dynamic loader does not.
    EXPECT_EXIT(
        {
            if (chdir(directory.c_str()) != 0) {
                std::_Exit(2);
            }
            DynamicLibrary planted("seamroad_planted_probe");
            try {
                // Here the error is the expected result and exits with 0; a normal return means
                // the plant was loaded and falls through to exit code 1.
                planted.FindEntry(SYSTEM_ENTRY);
            } catch (const LoadError&) {
                std::_Exit(0);
            }
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0), "");
    // A library in an absolute directory of the search list is still found.
    EXPECT_EXIT(
        {
            DynamicLibrary system_library(SYSTEM_LIBRARY);
            std::_Exit(system_library.FindEntry(SYSTEM_ENTRY) != nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    // A variable that was not set before is removed again, not left behind as an empty one.
    if (previous != nullptr) {
        setenv("LD_LIBRARY_PATH", saved.c_str(), 1);
    } else {
        unsetenv("LD_LIBRARY_PATH");
    }
    std::filesystem::remove_all(directory);
}

TEST(DynamicLibraryConcurrency, FirstCallsFromManyThreadsResolveOneAddress) {
    DynamicLibrary library(SYSTEM_LIBRARY);
    LazyEntry<int()> entry(library, SYSTEM_ENTRY);
    constexpr int THREADS = 8;
    // The latch holds the threads until all eight have arrived, so that their first calls to
    // Address overlap as much as possible.
    std::latch start(THREADS);
    std::vector<LazyEntry<int()>::Function> seen(THREADS, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            // Each thread writes its own element of a vector that is already full size, so the
            // writes need no lock; the joins come before the reads.
            seen[static_cast<std::size_t>(i)] = entry.Address();
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Checked first because eight null addresses would also be equal to one another.
    ASSERT_NE(seen[0], nullptr);
    for (const auto address : seen) {
        EXPECT_EQ(address, seen[0]);
    }
}

}  // namespace
