// Application: process-wide requests to the program's main loop.
#pragma once

namespace platform {

class Application {
public:
    /// Asks the main loop to end after the current frame. Thread-safe.
    static void Quit();
    /// Whether Quit was asked; the main loop reads it after each frame.
    static bool IsQuitRequested();
    /// Withdraws a quit request (for tests and for programs that run again).
    static void ClearQuitRequest();
};

}  // namespace platform
