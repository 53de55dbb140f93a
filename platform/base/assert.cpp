/*
 * Routes failed assertions to one process-wide handler held in an atomic, so it can be swapped
 * while other threads report. The slot is never null, which lets AssertFailed call it unchecked.
 */
#include "platform/base/assert.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/base/log.h"

namespace platform {
namespace {

void AbortingHandler(std::string_view condition, std::string_view message, std::string_view file,
                     int line) {
    LogError(std::string(file) + ":" + std::to_string(line) +
             ": assertion failed: " + std::string(condition) + ": " + std::string(message));
    std::abort();
}

std::atomic<AssertHandler> current_handler{&AbortingHandler};

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    return current_handler.exchange(handler ? handler : &AbortingHandler);
}

void AssertFailed(std::string_view condition, std::string_view message, std::string_view file,
                  int line) {
    // If an installed handler returns, the code after the failed assertion goes on running.
    current_handler.load()(condition, message, file, line);
}

}  // namespace platform
