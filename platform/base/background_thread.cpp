/*
 * Runs a body once on its own thread, with state, stop flag and body in a block that the owner and
 * the running thread share. Start moves the state from UNSTARTED to ALIVE, and the thread itself
 * sets the final state. Stopping is only a flag that the body polls through a thread-local
 * pointer.
 */
#include "platform/base/background_thread.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/base/log.h"

namespace platform {

struct BackgroundThread::Shared {
    std::atomic<State> state{State::UNSTARTED};
    std::atomic<bool> stop_requested{false};
    std::function<void()> body;
    std::string name;
};

namespace {
thread_local const std::atomic<bool>* current_stop_flag = nullptr;
}  // namespace

BackgroundThread::BackgroundThread(std::function<void()> body, std::string name)
    : shared_(std::make_shared<Shared>()) {
    shared_->body = std::move(body);
    shared_->name = std::move(name);
}

BackgroundThread::~BackgroundThread() {
    // Never started, already joined, or run inside Start in a page.
    if (!thread_.joinable()) {
        return;
    }
    if (IsAlive()) {
        shared_->stop_requested.store(true);
        thread_.detach();
    } else {
        // The final state is stored last in the thread, so this join waits only for its exit.
        thread_.join();
    }
}

void BackgroundThread::Start() {
    State expected = State::UNSTARTED;
    // The exchange lets just one caller start the thread; on failure it leaves the actual state in
    // expected for the message.
    if (!shared_->state.compare_exchange_strong(expected, State::ALIVE)) {
        throw std::logic_error(shared_->name + ": cannot start a thread that is " +
                               (expected == State::ABORTED ? "aborted" : "already started"));
    }
    auto run = [shared = shared_] {
        // Kept for a body run inside another's (in a page, on the one thread).
        const std::atomic<bool>* const outer_stop_flag = current_stop_flag;
        current_stop_flag = &shared->stop_requested;
        {
            // The body and what it captured are released here, on this thread,
            // before the thread reports that it has ended.
            auto body = std::move(shared->body);
            try {
                if (body) {
                    body();
                }
            } catch (const std::exception& failure) {
                LogError(shared->name + " failed: " + failure.what());
            } catch (...) {
                LogError(shared->name + " failed with an unknown error");
            }
        }
        current_stop_flag = outer_stop_flag;
        // A body that finishes normally after Abort still counts as ABORTED.
        shared->state.store(shared->stop_requested.load() ? State::ABORTED : State::STOPPED);
    };
#if defined(__EMSCRIPTEN__)
    // A page has one thread: the body runs to its end here.
    run();
#else
    try {
        thread_ = std::thread(std::move(run));
    } catch (...) {
        // The body is still in the shared block, since only a running thread moves it out, so
        // Start can be tried again.
        shared_->state.store(State::UNSTARTED);
        throw;
    }
#endif
}

bool BackgroundThread::IsAlive() const {
    return shared_->state.load() == State::ALIVE;
}

BackgroundThread::State BackgroundThread::GetState() const {
    return shared_->state.load();
}

void BackgroundThread::Join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void BackgroundThread::Abort() {
    shared_->stop_requested.store(true);
    State expected = State::UNSTARTED;
    // Changes an unstarted thread only; a running one stays ALIVE until its body returns.
    shared_->state.compare_exchange_strong(expected, State::ABORTED);
}

bool BackgroundThread::StopRequested() {
    return current_stop_flag != nullptr && current_stop_flag->load(std::memory_order_relaxed);
}

}  // namespace platform
