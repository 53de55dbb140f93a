// vPRequest: one generator run on one resource, at once or on a background
// thread of its own that the manager's frame update starts and reaps.
//
// A background request's body holds its own references to the generator and
// the resource. Dropping a request whose thread is alive asks the thread to
// stop and detaches it: the thread finishes on what it holds and never touches
// freed memory; nothing waits for it, so it never keeps the process alive.
// Destroying the manager asks every registered request's thread to stop and
// does not wait either. A failure inside a background Generate ends that thread
// with an error line in the log; it never terminates the process.
//
// Abort is cooperative: a generator running on a request thread may poll
// vPRequest::AbortRequested() and return early.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "framework/vp_generator.h"
#include "framework/vp_resource.h"
#include "platform/base/background_thread.h"

namespace vexaPLY {

class vPRequest : public std::enable_shared_from_this<vPRequest> {
public:
    /// Makes a request. Immediate (`async` false): runs `generator->Generate(target_resource)`
    /// on the calling thread and is done when Create returns (a failure propagates).
    /// Background (`async` true): makes the thread unstarted and registers the
    /// request with the manager; the frame update starts it. Fails with
    /// MissingObjectError when `generator` is null.
    static std::shared_ptr<vPRequest> Create(std::shared_ptr<vPResource> source_resource,
                                             std::shared_ptr<vPGenerator> generator,
                                             std::shared_ptr<vPResource> target_resource,
                                             bool async, std::int32_t request_priority);

    ~vPRequest();
    vPRequest(const vPRequest&) = delete;
    vPRequest& operator=(const vPRequest&) = delete;

    bool IsRunning() const { return is_running.load(std::memory_order_relaxed); }
    bool IsDone() const { return is_done.load(std::memory_order_relaxed); }

    /// For a generator running on a request thread: whether the thread was asked
    /// to stop (manager destroyed, request dropped). False on other threads.
    static bool AbortRequested() { return platform::BackgroundThread::StopRequested(); }

    std::shared_ptr<vPResource> resource;
    // Written by the frame update only; atomic so that pollers on other threads
    // read a whole value (no ordering is promised).
    std::atomic<bool> is_done{false};
    std::atomic<bool> is_running{false};
    bool is_async = false;
    std::unique_ptr<platform::BackgroundThread> thread;
    std::shared_ptr<vPResource> source;
    std::shared_ptr<vPGenerator> target;
    std::int32_t priority = 0;

private:
    vPRequest() = default;
};

}  // namespace vexaPLY
