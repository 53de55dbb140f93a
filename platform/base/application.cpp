#include "platform/base/application.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace platform {

namespace {
std::atomic<bool> quit_requested{false};
std::atomic<int> quit_signal{0};

// A signal handler may touch only lock-free atomics.
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RequestQuitOnSignal(int signal_number) {
    // A second signal while the first is being honoured ends the process at once,
    // for a program that no longer reaches the end of its frame.
    if (quit_signal.exchange(signal_number) != 0) {
        signal(signal_number, SIG_DFL);
        raise(signal_number);
    }
}
}  // namespace

void Application::Quit() {
    quit_requested.store(true);
}
bool Application::IsQuitRequested() {
    return quit_requested.load() || quit_signal.load() != 0;
}
void Application::ClearQuitRequest() {
    quit_requested.store(false);
}

void Application::QuitOnTerminationSignals() {
    for (const int signal_number : kTerminationSignals) {
        struct sigaction current {};
        if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = RequestQuitOnSignal;
        sigemptyset(&action.sa_mask);
        // Restarted calls: a signal must not make a settings write fail with EINTR.
        action.sa_flags = SA_RESTART;
        sigaction(signal_number, &action, nullptr);
    }
}

int Application::QuitSignal() {
    return quit_signal.load();
}

void Application::EndByQuitSignal() {
    const int signal_number = quit_signal.load();
    if (signal_number == 0)
        return;
    std::fflush(nullptr);
    signal(signal_number, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal_number);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal_number);
    _exit(128 + signal_number);
}

}  // namespace platform
