/*
 * Keeps the quit request in one process-wide atomic flag, which stays set until ClearQuitRequest
 * resets it.
 */
#include "platform/application.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<bool> quit_requested{false};
}

void Application::Quit() {
    quit_requested.store(true);
}
bool Application::IsQuitRequested() {
    return quit_requested.load();
}
void Application::ClearQuitRequest() {
    quit_requested.store(false);
}

}  // namespace platform
