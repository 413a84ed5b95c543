#pragma once
// Deferred routines: C++20 coroutines owned by a component.
//
//     engine::Routine Blink(float seconds)
//     {
//         co_await engine::WaitForSeconds(seconds);   // scaled time, resumed after every Update
//         co_await engine::NextFrame();                // the next frame
//         co_await engine::EndOfFrame();               // after drawing, this frame
//         co_await OtherRoutine();                     // a nested routine, run to its end
//         co_await someAsyncOperation;                 // until the operation is done
//     }
//     RoutineHandle h = component.StartRoutine(Blink(0.3f));
//
// A capturing lambda must not be a coroutine on its own: its captures live in the closure, which is
// gone once the call expression ends. Wrap it: StartRoutine(RoutineFrom([this] () -> Routine {...})).
//
// StartRoutine runs the routine at once up to its first wait. A routine ends quietly, without being
// resumed again, when it is stopped, when its component is destroyed, or when its object becomes
// inactive. A routine must only await the waits below or other Routines.

#include "engine/core/AsyncOperation.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;

namespace detail {
struct RoutineState;
}

/// Names a started routine, for StopRoutine; empty when the start was refused.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

/// The return type of a routine coroutine. Move-only; owns its frame until started or awaited.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) const noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// True when this holds a routine that has not been started.
    bool IsValid() const { return static_cast<bool>(m_Handle); }

    // Awaiting a Routine inside another runs it nested: the outer one continues when it ends.
    bool await_ready() const noexcept { return !m_Handle || m_Handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : m_Handle(handle) {}
    Handle Release() { return std::exchange(m_Handle, {}); }

    Handle m_Handle;
};

/// Waits scaled seconds (paused while the time scale is 0); counted from the next frame on.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits real seconds, ignoring the time scale.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits until the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits until the end of this frame, after drawing (the next frame's end when already past it).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits until predicate returns true, checking once a frame from the next frame on.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) noexcept;
    void await_resume() const noexcept {}
};

/// Waits while predicate returns true, checking once a frame from the next frame on.
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) noexcept;
    void await_resume() const noexcept {}
};

/// co_await on an AsyncOperation: continues at once when it is done, else at the routine step of the
/// frame in which it is found done.
struct AsyncOperationAwaiter {
    AsyncOperation operation;
    bool await_ready() const noexcept { return operation.IsDone(); }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

inline AsyncOperationAwaiter operator co_await(const AsyncOperation& operation)
{
    return AsyncOperationAwaiter{operation};
}

/// A routine that keeps a copy of a lambda (and so its captures) alive while the lambda's own
/// routine runs: RoutineFrom([this]() -> Routine { co_await WaitForSeconds(1); Close(); }).
template <class F>
Routine RoutineFrom(F routineLambda)
{
    co_await routineLambda();
}

} // namespace engine
