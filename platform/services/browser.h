// Opening an address in the user's web browser.
//
// The desktop's opener program ("xdg-open" on Linux, "open" on macOS, looked up
// in the absolute directories of PATH only: an empty or relative element, which
// would mean the current directory, is skipped) is started with the address as
// its one argument, through posix_spawn: no shell ever sees the address. Only http and https
// addresses with a host and without whitespace or control characters are opened. The opener runs on
// its own; finished openers are reaped without blocking.
//
// Not thread-safe: use one Browser from one thread (the frame thread).
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Browser {
public:
    /// The opener program of this desktop ("xdg-open" on Linux).
    static const char* DefaultOpener();

    /// A browser that starts `opener_program`: a name, looked up in the absolute
    /// directories of PATH at each Open, or a path (one holding a '/').
    explicit Browser(std::string opener_program = DefaultOpener());
    /// Reaps finished openers; one still running is left to the system.
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    /// Whether `address` may be opened: scheme http or https (any case), "://", a
    /// non-empty host, and no whitespace or control character anywhere. When it
    /// may not, `reason` (if given) receives what is wrong.
    static bool IsOpenable(std::string_view address, std::string* reason = nullptr);

    /// Starts the opener on `address` without waiting for it. Answers true when
    /// it was started; false, with a warning that names the address, when the
    /// address is refused (see IsOpenable) or the opener cannot be started.
    bool Open(std::string_view address);

    /// Reaps openers that have finished, without blocking; an opener that failed
    /// is logged as a warning. Called by Open; the frame loop may call it too.
    /// Answers how many openers are still running.
    std::size_t ReapFinished();

    const std::string& opener_program() const { return opener_program_; }

private:
    struct Running {
        pid_t pid;
        std::string address;
    };
    std::string opener_program_;
    std::vector<Running> running_;
};

/// The process-wide Browser on the default opener (frame thread only). The frame
/// loop may call its ReapFinished once a frame.
Browser& DefaultBrowser();

/// Opens `address` with DefaultBrowser(); see Browser::Open.
bool OpenAddressInBrowser(std::string_view address);

}  // namespace platform
