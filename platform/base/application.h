// Application: process-wide requests to the program's main loop.
#pragma once

namespace platform {

class Application {
public:
    /// Asks the main loop to end after the current frame. Thread-safe.
    static void Quit();
    /// Whether Quit was asked or a termination signal arrived (see
    /// QuitOnTerminationSignals); the main loop reads it after each frame.
    static bool IsQuitRequested();
    /// Withdraws a request made with Quit (for tests and for programs that run
    /// again). A termination signal's request stays: the process is ending.
    static void ClearQuitRequest();

    /// Makes SIGINT, SIGTERM and SIGHUP ask for a quit instead of ending the
    /// process at once, so that the main loop ends after its frame and the program
    /// keeps what it must. A signal that is ignored when this is called (nohup, a
    /// background job of a script) stays ignored. The handler only stores to a
    /// lock-free atomic. Call it first in main, before SDL starts: SDL then leaves
    /// these signals to us.
    static void QuitOnTerminationSignals();
    /// The termination signal that asked for the quit; 0 when none did.
    static int QuitSignal();
    /// When a termination signal asked for the quit, flushes the C streams and ends
    /// the process by that signal's default action, so that the parent sees how the
    /// program ended; otherwise returns at once.
    static void EndByQuitSignal();
};

}  // namespace platform
