#include "platform/base/dynamic_library.h"

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <latch>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using platform::DynamicLibrary;
using platform::LazyEntry;
using platform::LoadError;

// A small C library every build machine of the project has (libepoxy-dev).
constexpr const char* SYSTEM_LIBRARY = "epoxy";
constexpr const char* SYSTEM_ENTRY = "epoxy_gl_version";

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
    EXPECT_EQ(library.FileName(), "libepoxy.so");
    LazyEntry<int()> entry(library, SYSTEM_ENTRY);
    const auto address = entry.Address();
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(entry.Address(), address);
    EXPECT_EQ(reinterpret_cast<void*>(address), library.FindEntry(SYSTEM_ENTRY));
}

TEST(DynamicLibrary, ErrorsNameTheLibraryTheEntryAndTheLoadersReason) {
    DynamicLibrary missing_library("SeamroadNoSuchLibrary_v9");
    const std::string no_library = LoadErrorOf(missing_library, "SomeEntry");
    EXPECT_NE(no_library.find("\"SeamroadNoSuchLibrary_v9\""), std::string::npos) << no_library;
    EXPECT_NE(no_library.find("\"SomeEntry\""), std::string::npos) << no_library;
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
    // The death tests' children run this body again from the top: they take the
    // parent's folder from the environment instead of making (and leaving) their own.
    const char* inherited = std::getenv("SEAMROAD_LOADER_PROBE_DIR");
    const std::filesystem::path directory =
        inherited != nullptr ? std::filesystem::path(inherited)
                             : std::filesystem::temp_directory_path() /
                                   ("seamroad_loader_probe_" + std::to_string(getpid()));
    setenv("SEAMROAD_LOADER_PROBE_DIR", directory.c_str(), 1);
    std::filesystem::create_directories(directory);
    const std::filesystem::path real = std::filesystem::canonical(
        std::filesystem::path("/usr/lib/x86_64-linux-gnu") / "libepoxy.so");
    std::filesystem::copy_file(real, directory / "libseamroad_planted_probe.so",
                               std::filesystem::copy_options::overwrite_existing);
    const char* previous = std::getenv("LD_LIBRARY_PATH");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("LD_LIBRARY_PATH", ":", 1);

    // The set-up is meaningful: a bare dlopen in that process finds the plant...
    EXPECT_EXIT(
        {
            if (chdir(directory.c_str()) != 0) {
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

    if (previous != nullptr) {
        setenv("LD_LIBRARY_PATH", saved.c_str(), 1);
    } else {
        unsetenv("LD_LIBRARY_PATH");
    }
    unsetenv("SEAMROAD_LOADER_PROBE_DIR");
    std::filesystem::remove_all(directory);
}

// A plug-in file cut short (an interrupted copy or download) made the system
// loader fault while mapping it. Each case plants a file in a directory of
// LD_LIBRARY_PATH and opens it in a fresh process (the loader reads the variable
// at process start), which must get a LoadError naming the file.
// LD_LIBRARY_PATH as this process started with it, which is what its loader uses.
const std::string library_path_at_start = [] {
    const char* value = std::getenv("LD_LIBRARY_PATH");
    return std::string(value != nullptr ? value : "");
}();

class DynamicLibraryFileCheckDeathTest : public ::testing::Test {
protected:
    static std::string ReadWhole(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    /// Where the last loadable segment of the 64-bit ELF file `file` ends (0 when
    /// its program header table does not fit in it).
    static std::size_t LoadedEnd(const std::string& file) {
        Elf64_Ehdr header;
        if (file.size() < sizeof header)
            return 0;
        std::memcpy(&header, file.data(), sizeof header);
        std::size_t end = 0;
        for (std::size_t i = 0; i < header.e_phnum; ++i) {
            Elf64_Phdr segment;
            const std::size_t at = header.e_phoff + i * sizeof segment;
            if (at + sizeof segment > file.size())
                return 0;
            std::memcpy(&segment, file.data() + at, sizeof segment);
            if (segment.p_type == PT_LOAD)
                end = std::max<std::size_t>(end, segment.p_offset + segment.p_filesz);
        }
        return end;
    }
    static void Write(const std::filesystem::path& path, std::string_view bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        const char* previous = std::getenv("LD_LIBRARY_PATH");
        saved_ = previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
    }
    void TearDown() override {
        if (saved_) {
            setenv("LD_LIBRARY_PATH", saved_->c_str(), 1);
        } else {
            unsetenv("LD_LIBRARY_PATH");
        }
    }

    // In a fresh process with LD_LIBRARY_PATH `search`: exits 0 when opening the
    // probe library throws a LoadError that names the planted file, in `search`,
    // and holds `what`; 1 when it throws another one, 3 when it opens.
    void OpenProbeInChild(const std::string& search, const std::string& what) {
        setenv("LD_LIBRARY_PATH", search.c_str(), 1);
        EXPECT_EXIT(
            {
                // The child runs the test's set-up anew, in a folder of its own;
                // the file it must name is the one in the parent's folder, where
                // the loader looks.
                const std::string planted = library_path_at_start + "/" + PROBE_FILE;
                std::filesystem::remove_all(dir_.path());
                DynamicLibrary probe(PROBE);
                try {
                    probe.FindEntry("AddGenerator");
                } catch (const LoadError& error) {
                    const std::string message = error.what();
                    std::fprintf(stderr, "%s\n", message.c_str());
                    const bool named = message.find(planted) != std::string::npos &&
                                       message.find(what) != std::string::npos;
                    std::_Exit(named ? 0 : 1);
                }
                std::_Exit(3);
            },
            ::testing::ExitedWithCode(0), "");
    }

    static constexpr const char* PROBE = "seamroad_cut_probe";
    static constexpr const char* PROBE_FILE = "libseamroad_cut_probe.so";
    test_support::TempDir dir_{"loader"};
    std::optional<std::string> saved_;
};

TEST_F(DynamicLibraryFileCheckDeathTest, ACutOrForeignFileIsAnErrorNamingIt) {
    const std::string real = ReadWhole(SEAMROAD_BUILT_PLUGIN);
    const std::size_t loaded_end = LoadedEnd(real);
    ASSERT_GT(loaded_end, 10000u);
    const std::filesystem::path planted = dir_.path() / PROBE_FILE;
    // Every length ends inside the plug-in's loadable segments: the fixed ones
    // that fall short of their end, and one byte short of it.
    std::vector<std::size_t> lengths;
    for (const std::size_t length : {1000, 2000, 4096, 10000, 20000, 30000}) {
        if (length < loaded_end)
            lengths.push_back(length);
    }
    lengths.push_back(loaded_end - 1);
    for (const std::size_t length : lengths) {
        SCOPED_TRACE(std::to_string(length) + " bytes");
        Write(planted, std::string_view(real).substr(0, length));
        OpenProbeInChild(dir_.path().string(), "cut short");
    }
    const struct {
        const char* name;
        std::string bytes;
        const char* what;
    } kForeign[] = {
        {"a linker script", "/* GNU ld script */\nINPUT(libc.so.6)\n", "not an ELF file"},
        {"an empty file", "", "not an ELF file"},
        {"a bare ELF header", real.substr(0, 64), "program header table"},
    };
    for (const auto& c : kForeign) {
        SCOPED_TRACE(c.name);
        Write(planted, c.bytes);
        OpenProbeInChild(dir_.path().string(), c.what);
    }
}

// As the system's loader does with a file that is no library for it, a cut copy
// in an earlier search directory is passed over for a whole one in a later one.
TEST_F(DynamicLibraryFileCheckDeathTest, AWholeCopyLaterInTheSearchPathIsOpened) {
    const std::string real = ReadWhole(SEAMROAD_BUILT_PLUGIN);
    std::filesystem::create_directories(dir_.path() / "cut");
    std::filesystem::create_directories(dir_.path() / "whole");
    Write(dir_.path() / "cut" / PROBE_FILE, std::string_view(real).substr(0, 20000));
    Write(dir_.path() / "whole" / PROBE_FILE, real);
    setenv("LD_LIBRARY_PATH",
           ((dir_.path() / "cut").string() + ":" + (dir_.path() / "whole").string()).c_str(), 1);
    EXPECT_EXIT(
        {
            DynamicLibrary probe(PROBE);
            std::filesystem::remove_all(dir_.path());  // the child's own folder
            std::_Exit(probe.FindEntry("AddGenerator") != nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(DynamicLibraryConcurrency, FirstCallsFromManyThreadsResolveOneAddress) {
    DynamicLibrary library(SYSTEM_LIBRARY);
    LazyEntry<int()> entry(library, SYSTEM_ENTRY);
    constexpr int THREADS = 8;
    std::latch start(THREADS);
    std::vector<LazyEntry<int()>::Function> seen(THREADS, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            seen[static_cast<std::size_t>(i)] = entry.Address();
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    ASSERT_NE(seen[0], nullptr);
    for (const auto address : seen) {
        EXPECT_EQ(address, seen[0]);
    }
}

}  // namespace
