// Fuzzes the stored-settings file reader: any bytes in settings.json must open
// without a crash, a damaged file must be moved aside intact (never overwritten
// unread), and the store must then take and keep new values.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/log.h"
#include "platform/services/settings_store.h"

namespace {

// Never destroyed, so the exit handler that removes the folder can still read it.
const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path& folder = *new std::filesystem::path([] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "seamroad-settings-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return pattern;
    }());
    return folder;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::SetLogSink([](platform::LogLevel, std::string_view) {});
        return true;
    }();
    static_cast<void>(quiet);

    const std::filesystem::path& folder = ScratchFolder();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove_all(entry.path());
    }
    const std::string input(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(folder / "settings.json", std::ios::binary);
        out << input;
    }

    {
        platform::SettingsStore store(folder);
        static_cast<void>(store.GetInt("highscore", 7));
        static_cast<void>(store.GetInt("addnumKey", 0));
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("settings.json.damaged", 0) == 0 && ReadAll(entry.path()) != input) {
                std::abort();  // a damaged file was changed on its way aside
            }
        }
        store.SetInt("highscore", 4242);
        if (!store.Flush()) {
            std::abort();
        }
    }
    platform::SettingsStore reopened(folder);
    if (reopened.GetInt("highscore", -1) != 4242) {
        std::abort();  // the value written after reading the file did not survive
    }
    return 0;
}
