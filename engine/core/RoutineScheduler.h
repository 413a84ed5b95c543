#pragma once
// Runs routines for the Application: resumes them at the routine step and at the end of the frame,
// and ends them with their owners.

#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {

namespace detail {

/// One started routine: its coroutine chain and what it waits for.
struct RoutineState {
    enum class Wait { None, Seconds, Realtime, NextFrame, EndOfFrame, Until, While, Operation };

    std::uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> current;
    Wait wait = Wait::None;
    double target = 0.0;
    double elapsed = 0.0;
    std::int64_t frame = 0;
    std::function<bool()> predicate;
    AsyncOperation operation;
    bool running = false;
    bool stopped = false;
    bool failed = false;
    bool finished = false;
};

} // namespace detail

/// Owns every running routine of an Application.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Starts routine for owner and runs it to its first wait.
    RoutineHandle Start(Component& owner, Routine routine);
    /// Ends one routine; false when it already ended.
    bool Stop(RoutineHandle handle);
    /// Ends every routine of owner.
    void StopAll(const Component& owner);
    /// Ends every routine (shutdown).
    void StopEverything();
    /// Resumes the routines whose time, frame, condition or operation has come (frame step 5).
    void RunFrameStep();
    /// Resumes the routines waiting for the end of the frame (frame step 9).
    void RunEndOfFrame();
    /// Number of routines still running, for owner or for everyone.
    std::size_t RunningCount(const Component* owner = nullptr) const;

private:
    void Resume(detail::RoutineState& state);
    void Finish(detail::RoutineState& state);
    void RemoveFinished();

    std::vector<std::unique_ptr<detail::RoutineState>> m_States;
    std::uint64_t m_NextId = 1;
    int m_Walks = 0;
};

} // namespace engine
