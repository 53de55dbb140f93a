// Routines: work that continues once per frame, owned by a component.
//
// A routine is a C++20 coroutine returning platform::Routine that waits for
// the next frame with `co_await platform::NextFrame();`:
//
//   platform::Routine Menu::Loadplay(std::string level) {
//       while (!operation->IsDone()) {
//           slider = operation->GetProgress();
//           co_await platform::NextFrame();
//       }
//   }
//   ... StartRoutine(Loadplay("game"));
//
// or a callable that answers CONTINUE or DONE each step (StartRoutine takes
// both). Component::StartRoutine runs the first step at once; each later step
// runs in the frame's routine phase (after Update), one per frame. A routine
// ends when its body returns, when its component is destroyed or its object is
// deactivated, or by StopRoutine / StopAllRoutines. A failure inside a step
// ends that routine and is reported like a failing hook.
//
// Parameters of a coroutine are copied into its frame; a member coroutine may
// use `this` because it never outlives its component. Coroutine lambdas must
// not capture (their captures die with the lambda object).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// emscripten 3.1's libc++ (LLVM 14) keeps the coroutine library in
// std::experimental; clang finds the traits and handle wherever std names them.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <exception>
#include <functional>
#include <utility>

namespace platform {

/// Awaited inside a routine: suspends until the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

/// Answer of a callable routine step.
enum class RoutineStep { CONTINUE, DONE };

/// The coroutine type of a routine. Move-only; owns its coroutine frame.
class Routine {
public:
    struct promise_type {
        std::exception_ptr failure;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    /// A routine that calls `step` once per step until it answers DONE.
    static Routine FromCallable(std::function<RoutineStep()> step);

    /// Runs the next step. Answers whether the routine continues; rethrows a
    /// failure of the step (the routine is then done). False for an empty routine.
    bool Resume();
    bool IsDone() const { return !handle_ || handle_.done(); }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    void Release() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

/// Names a started routine for StopRoutine; 0 is none.
using RoutineId = unsigned long long;

}  // namespace platform
