/*
 * Filters LD_LIBRARY_PATH and, when the filter changes an entry, executes the program again with
 * the rewritten environment. A rewritten value passes the filter unchanged, so the restarted
 * program goes on without a second restart.
 */
#include "platform/base/library_path.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <list>
#include <vector>

namespace platform {
namespace {

// The token must be the whole element or be followed by '/': "$ORIGIN/../lib" passes,
// "$ORIGINAL/lib" does not.
bool AnchoredAtTheProgram(std::string_view element) {
    for (const std::string_view origin : {"$ORIGIN", "${ORIGIN}"}) {
        if (element.substr(0, origin.size()) == origin &&
            (element.size() == origin.size() || element[origin.size()] == '/'))
            return true;
    }
    return false;
}

}  // namespace

std::string WithoutRelativeLibraryPaths(std::string_view value) {
    std::string kept;
    // ":/a:lib;/b" splits into "", "/a", "lib" and "/b", and gives "/a:/b".
    while (true) {
        const std::size_t end = value.find_first_of(":;");
        const std::string_view element = value.substr(0, end);
        if (element.starts_with('/') || AnchoredAtTheProgram(element)) {
            if (!kept.empty())
                kept.push_back(':');
            kept.append(element);
        }
        if (end == std::string_view::npos)
            break;
        value.remove_prefix(end + 1);
    }
    return kept;
}

void RestartBeforeLibrariesStart(char** argv, char** envp) {
    constexpr std::string_view kEntry = "LD_LIBRARY_PATH=";
    // The loader takes the last of several entries, getenv the first: all are made
    // safe. A list keeps each new entry where the environment points at it.
    std::list<std::string> safe_entries;
    std::vector<char*> environment;
    bool changed = false;
    for (char** entry = envp; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        // The minimum keeps substr from throwing on an entry shorter than the 16 characters of
        // kEntry.
        const std::string_view value = text.substr(std::min(kEntry.size(), text.size()));
        if (!text.starts_with(kEntry) || value.empty()) {
            environment.push_back(*entry);
            continue;
        }
        const std::string safe = WithoutRelativeLibraryPaths(value);
        if (safe == value) {
            environment.push_back(*entry);
            continue;
        }
        changed = true;
        if (!safe.empty())
            environment.push_back(safe_entries.emplace_back(std::string(kEntry) + safe).data());
    }
    if (!changed)
        return;
    // execve finds the end of the environment by this null pointer.
    environment.push_back(nullptr);
    // Returns only on failure, so what follows is the error path.
    execve("/proc/self/exe", argv, environment.data());
    const std::string message = std::string(
                                    "error: cannot restart without the empty or relative "
                                    "elements of LD_LIBRARY_PATH (") +
                                std::strerror(errno) + "); remove them and start again\n";
    (void)!write(STDERR_FILENO, message.data(), message.size());
    // Ends without exit handlers or static destructors, since the start-up code they belong to has
    // not run.
    _exit(1);
}

}  // namespace platform
