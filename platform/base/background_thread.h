// A thread that is created unstarted, started on demand, asked to stop
// cooperatively, and never keeps the process alive.
//
// The body runs once. A failure (exception) inside it ends the thread with an
// error line in the log instead of terminating the process. Dropping a
// BackgroundThread whose body is still running asks it to stop and detaches it:
// the body keeps running on its own shared state and whatever it captured, so
// it never touches freed memory; nothing waits for it at exit.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace platform {

class BackgroundThread {
public:
    enum class State { UNSTARTED, ALIVE, STOPPED, ABORTED };

    /// `name` prefixes the log line written when the body fails.
    explicit BackgroundThread(std::function<void()> body, std::string name = "background thread");
    ~BackgroundThread();
    BackgroundThread(const BackgroundThread&) = delete;
    BackgroundThread& operator=(const BackgroundThread&) = delete;

    /// Starts the body on a new thread. Fails with std::logic_error when the thread
    /// was already started or aborted, and with std::system_error when the system
    /// refuses a new thread (the thread then stays unstarted). In a browser page,
    /// which has one thread, the body runs to its end inside Start.
    void Start();

    /// True from Start until the body has returned.
    bool IsAlive() const;
    /// UNSTARTED, ALIVE, STOPPED (body returned, normally or by a failure) or
    /// ABORTED (body returned after Abort, or Abort before Start).
    State GetState() const;

    /// Waits for the body to end; returns at once when it never started.
    void Join();

    /// Asks the body to stop. Cooperative: the body observes it through
    /// StopRequested(). An unstarted thread becomes ABORTED and never runs.
    void Abort();

    /// For code running inside a body: whether its thread was asked to stop.
    /// False on any thread that is not a BackgroundThread.
    static bool StopRequested();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace platform
