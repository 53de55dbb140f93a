/*
 * Checks a web address, hands it to a separate opener process and keeps track of that process
 * until it ends. Open reaps earlier openers, validates the address with IsOpenable, prepares the
 * child's input, signals and process group, then finds the program and spawns it. A started child
 * goes into running_ with its address, and ReapFinished later collects its status and drops the
 * entry. A true from Open therefore means only that the process started; a failure after that
 * appears as a logged warning.
 */
#include "platform/services/browser.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/base/log.h"

extern char** environ;

namespace platform {
namespace {

// Folds ASCII letters only, so the scheme comparison does not depend on the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Lets IsOpenable refuse in one expression: the text is stored if the caller wants it, and the
// answer is false either way.
bool Refuse(std::string* reason, std::string text) {
    if (reason != nullptr) {
        *reason = std::move(text);
    }
    return false;
}

// The program `opener` names: itself when it holds a '/', otherwise the first
// executable file of that name in an absolute directory of PATH (the system's
// default path when PATH is unset). An empty or relative element, which the
// usual lookup would take from the current directory, is skipped.
std::optional<std::string> FindOpener(const std::string& opener) {
    if (opener.empty() || opener.find('/') != std::string::npos) {
        // A path is returned as it is; whether it exists and can run is left to posix_spawn.
        return opener.empty() ? std::nullopt : std::optional<std::string>(opener);
    }
    std::string search;
    if (const char* path = std::getenv("PATH"); path != nullptr) {
        search = path;
    } else {
        // confstr counts the terminating null, which the last resize drops. If it answers 0, the
        // string stays empty and the loop below finds nothing.
        search.resize(confstr(_CS_PATH, nullptr, 0));
        confstr(_CS_PATH, search.data(), search.size());
        search.resize(search.empty() ? 0 : search.size() - 1);
    }
    std::string_view rest(search);
    while (true) {
        // With PATH "/usr/bin::bin" the elements are "/usr/bin", "" and "bin", and only the first
        // is tried. On the last element end is npos, so substr takes all that remains.
        const std::size_t end = rest.find(':');
        const std::string_view directory = rest.substr(0, end);
        if (!directory.empty() && directory.front() == '/') {
            const std::string candidate = std::string(directory) + "/" + opener;
            struct stat info {};
            // The file type is checked as well because a directory usually passes the X_OK test
            // too.
            if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        rest.remove_prefix(end + 1);
    }
}

}  // namespace

const char* Browser::DefaultOpener() {
#if defined(__APPLE__)
    return "open";
#else
    return "xdg-open";
#endif
}

Browser::Browser(std::string opener_program) : opener_program_(std::move(opener_program)) {}

Browser::~Browser() {
    ReapFinished();
}

bool Browser::IsOpenable(std::string_view address, std::string* reason) {
    if (address.empty()) {
        return Refuse(reason, "the address is empty");
    }
    for (std::size_t i = 0; i < address.size(); ++i) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative, fall below 0x20 and
        // be refused as a control character; the cast prevents that.
        const auto byte = static_cast<unsigned char>(address[i]);
        if (byte <= 0x20 || byte == 0x7f) {
            return Refuse(reason, "it holds whitespace or a control character at position " +
                                      std::to_string(i));
        }
    }
    const std::size_t scheme_end = address.find("://");
    if (scheme_end == std::string_view::npos) {
        return Refuse(reason, "it is not an http or https address");
    }
    const std::string_view scheme = address.substr(0, scheme_end);
    if (!EqualsIgnoringCase(scheme, "http") && !EqualsIgnoringCase(scheme, "https")) {
        return Refuse(reason, "its scheme \"" + std::string(scheme) + "\" is not http or https");
    }
    std::string_view authority = address.substr(scheme_end + 3);
    // For "u:p@host:8080/a?b" the cut at '/' leaves "u:p@host:8080", dropping everything through
    // the last '@' leaves "host:8080", and the cut at ':' gives "host". The user part must go
    // before the colon is looked for, or "u" would be taken for the host.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::string_view host;
    // A bracketed IPv6 host contains colons itself, so it ends at ']' instead: "[::1]:80" gives
    // "::1", while "[]" gives an empty host and is refused below.
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return Refuse(reason, "its host has an unclosed '['");
        }
        host = authority.substr(1, close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    if (host.empty()) {
        return Refuse(reason, "it names no host");
    }
    return true;
}

bool Browser::Open(std::string_view address) {
    // Reaping here keeps finished children from piling up even if the frame loop never calls
    // ReapFinished.
    ReapFinished();
    std::string reason;
    if (!IsOpenable(address, &reason)) {
        LogWarning("browser: refused to open \"" + PrintableLine(address) + "\": " + reason);
        return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener has no business reading the game's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t no_signals;
    sigemptyset(&no_signals);
    // The child would otherwise inherit the calling thread's signal mask, and signals blocked here
    // would stay blocked in the opener.
    posix_spawnattr_setsigmask(&attributes, &no_signals);
    // Signals the game ignores would stay ignored across exec: give them back.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal_number : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD}) {
        sigaddset(&defaults, signal_number);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // A group of its own: Ctrl-C in the game's terminal leaves the browser alone.
    posix_spawnattr_setpgroup(&attributes, 0);
    // posix_spawn ignores the mask, the default signals and the group set above unless their flags
    // are given.
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    // argv needs writable strings, hence the copies. argv[0] keeps the configured name, while the
    // path from FindOpener decides which file runs.
    std::string program = opener_program_;
    std::string argument(address);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const std::optional<std::string> found = FindOpener(opener_program_);
    // ENOENT stands for a failed lookup, so both kinds of failure share the release of the spawn
    // objects below; the warning tells them apart by found.
    const int error =
        found ? posix_spawn(&pid, found->c_str(), &actions, &attributes, argv, environ) : ENOENT;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        LogWarning("browser: cannot start the opener \"" + PrintableLine(opener_program_) +
                   "\" for \"" + argument + "\": " +
                   (found ? std::generic_category().message(error)
                          : "it is not in an absolute directory of PATH"));
        return false;
    }
    // argument may be moved only now, since argv points into it during the spawn and the failure
    // warning reads it.
    running_.push_back({pid, std::move(argument)});
    return true;
}

std::size_t Browser::ReapFinished() {
    for (auto it = running_.begin(); it != running_.end();) {
        int status = 0;
        // WNOHANG makes waitpid answer 0 for a child that is still running; that is the one result
        // that keeps the entry.
        pid_t done = waitpid(it->pid, &status, WNOHANG);
        while (done < 0 && errno == EINTR) {
            done = waitpid(it->pid, &status, WNOHANG);
        }
        if (done == 0) {
            ++it;
            continue;
        }
        // done < 0 (ECHILD): someone else reaped it, e.g. SIGCHLD is ignored.
        if (done == it->pid && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            LogWarning("browser: the opener \"" + PrintableLine(opener_program_) +
                       "\" failed for \"" + it->address + "\" with exit status " +
                       std::to_string(WEXITSTATUS(status)));
        } else if (done == it->pid && WIFSIGNALED(status)) {
            LogWarning("browser: the opener \"" + PrintableLine(opener_program_) + "\" for \"" +
                       it->address + "\" was ended by signal " + std::to_string(WTERMSIG(status)));
        }
        // The entry must go once the child is reaped: the system may reuse the pid, and a later
        // wait on it could collect a different child. An exit status of 0 gets here without a log
        // line.
        it = running_.erase(it);
    }
    return running_.size();
}

Browser& DefaultBrowser() {
    static Browser browser;
    return browser;
}

bool OpenAddressInBrowser(std::string_view address) {
    return DefaultBrowser().Open(address);
}

}  // namespace platform
