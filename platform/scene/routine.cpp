/*
 * Advances a coroutine step by step and rethrows a step's stored exception to the caller.
 */
#include "platform/scene/routine.h"

namespace platform {

Routine Routine::FromCallable(std::function<RoutineStep()> step) {
    while (step() == RoutineStep::CONTINUE)
        co_await NextFrame();
}

bool Routine::Resume() {
    // Resuming an empty or finished handle is undefined behaviour, so both stop here.
    if (IsDone())
        return false;
    handle_.resume();
    if (std::exception_ptr failure = std::exchange(handle_.promise().failure, nullptr)) {
        std::rethrow_exception(failure);
    }
    return !handle_.done();
}

}  // namespace platform
