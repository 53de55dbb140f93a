/*
 * Keeps one error text behind a mutex and copies it to the screen each frame.
 */
#include "game/error_line.h"

#include <mutex>

namespace game {

namespace {
// Function-local statics are built on first use, so an error can be recorded even during static
// initialisation.
std::mutex& ErrorMutex() {
    static std::mutex mutex;
    return mutex;
}
std::string& ErrorText() {
    static std::string text;
    return text;
}
}  // namespace

void RecordGameError(std::string message) {
    const std::lock_guard lock(ErrorMutex());
    ErrorText() = std::move(message);
}

// Returns a copy, so the caller holds no reference once the lock is released.
std::string LastGameError() {
    const std::lock_guard lock(ErrorMutex());
    return ErrorText();
}

void ClearGameError() {
    RecordGameError({});
}

void ErrorLine::LateUpdate() {
    if (!text.IsLive())
        return;
    const std::string last = LastGameError();
    text->SetText(last.empty() ? std::string() : "Error: " + last);
}

}  // namespace game
