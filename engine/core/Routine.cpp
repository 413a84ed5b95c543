/*
 * Runs coroutines as scheduled routines: a wait records in the routine's shared state what it
 * waits for and which coroutine to continue, and the scheduler polls those states. Start runs a
 * routine up to its first wait; after that RunFrameStep resumes it, or RunEndOfFrame for an
 * end-of-frame wait, both through Resume. Nested routines share their root's state, so a chain has
 * one current wait, one stop flag and one failure flag. Finish destroys the coroutine frames at
 * once, while RemoveFinished frees the state later, when no walk holds pointers to it.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

#include <exception>

namespace engine {

namespace {

// A frame's deltas summed in double fall a hair short of the float wait they should reach (three
// steps of 0.1f against 0.3f); this slack lets the frame that reaches the time resume the routine.
constexpr double kWaitSlack = 1e-5;

detail::RoutineState* StateOf(Routine::Handle routine) { return routine.promise().state; }

// Stores the innermost suspended coroutine, so a later resume goes straight to it and not through
// the root. The frame number lets the scheduler skip the frame in which the wait began. Target is
// zeroed here, so callers set it afterwards.
void SetWait(Routine::Handle routine, detail::RoutineState::Wait wait)
{
    detail::RoutineState* state = StateOf(routine);
    if (state == nullptr) {
        return;
    }
    state->current = routine;
    state->wait = wait;
    state->frame = Time::FrameCount();
    state->elapsed = 0.0;
    state->target = 0.0;
}

} // namespace

// ----- Routine -----

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (m_Handle) {
            m_Handle.destroy();
        }
        m_Handle = std::exchange(other.m_Handle, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (m_Handle) {
        m_Handle.destroy();
    }
}

// Hands the parent's state to the child and starts it by symmetric transfer, so the parent stays
// suspended without growing the stack. The parent's state must already be set, which Start does
// for the root before its first resume.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept
{
    m_Handle.promise().state = parent.promise().state;
    m_Handle.promise().continuation = parent;
    return m_Handle;
}

// On a normal end control passes to the awaiting parent. If A awaits B and B throws, failed is
// set, the no-op handle returns control to Resume, and Finish destroys A, which never continues
// past its await.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) const noexcept
{
    promise_type& promise = finished.promise();
    detail::RoutineState* state = promise.state;
    if (promise.continuation && state != nullptr && !state->failed && !state->stopped) {
        return promise.continuation;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept
{
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Routine failed with an unknown exception");
    }
    if (state != nullptr) {
        state->failed = true;
    }
}

// ----- waits -----

void WaitForSeconds::await_suspend(Routine::Handle routine) const noexcept
{
    SetWait(routine, detail::RoutineState::Wait::Seconds);
    if (detail::RoutineState* state = StateOf(routine)) {
        state->target = static_cast<double>(seconds);
    }
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle routine) const noexcept
{
    SetWait(routine, detail::RoutineState::Wait::Realtime);
    if (detail::RoutineState* state = StateOf(routine)) {
        state->target = static_cast<double>(seconds);
    }
}

void NextFrame::await_suspend(Routine::Handle routine) const noexcept
{
    SetWait(routine, detail::RoutineState::Wait::NextFrame);
}

void EndOfFrame::await_suspend(Routine::Handle routine) const noexcept
{
    SetWait(routine, detail::RoutineState::Wait::EndOfFrame);
}

void WaitUntil::await_suspend(Routine::Handle routine) noexcept
{
    SetWait(routine, detail::RoutineState::Wait::Until);
    if (detail::RoutineState* state = StateOf(routine)) {
        state->predicate = std::move(predicate);
    }
}

void WaitWhile::await_suspend(Routine::Handle routine) noexcept
{
    SetWait(routine, detail::RoutineState::Wait::While);
    if (detail::RoutineState* state = StateOf(routine)) {
        state->predicate = std::move(predicate);
    }
}

void AsyncOperationAwaiter::await_suspend(Routine::Handle routine) const noexcept
{
    SetWait(routine, detail::RoutineState::Wait::Operation);
    if (detail::RoutineState* state = StateOf(routine)) {
        state->operation = operation;
    }
}

// ----- scheduler -----

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine)
{
    if (!routine.IsValid()) {
        return {};
    }
    auto state = std::make_unique<detail::RoutineState>();
    state->id = m_NextId++;
    state->owner = &owner;
    state->root = routine.Release();
    state->root.promise().state = state.get();
    state->current = state->root;
    detail::RoutineState& ref = *state;
    // Stored before running, since the routine may itself call Stop or Start; ref stays valid if
    // the vector reallocates because each state is heap-allocated.
    m_States.push_back(std::move(state));
    Resume(ref);
    return RoutineHandle{ref.id};
}

bool RoutineScheduler::Stop(RoutineHandle handle)
{
    for (const auto& state : m_States) {
        if (state->id == handle.id && !state->finished && !state->stopped) {
            state->stopped = true;
            // A routine that stops itself is still executing, and destroying a coroutine that is
            // not suspended is undefined; Resume finishes it once control returns.
            if (!state->running) {
                Finish(*state);
            }
            return true;
        }
    }
    return false;
}

void RoutineScheduler::StopAll(const Component& owner)
{
    for (std::size_t i = 0; i < m_States.size(); ++i) {
        detail::RoutineState& state = *m_States[i];
        if (state.owner == &owner && !state.finished && !state.stopped) {
            state.stopped = true;
            if (!state.running) {
                Finish(state);
            }
        }
    }
}

void RoutineScheduler::StopEverything()
{
    for (std::size_t i = 0; i < m_States.size(); ++i) {
        detail::RoutineState& state = *m_States[i];
        state.stopped = true;
        if (!state.running) {
            Finish(state);
        }
    }
    RemoveFinished();
}

void RoutineScheduler::Resume(detail::RoutineState& state)
{
    std::coroutine_handle<> leaf = std::exchange(state.current, {});
    state.wait = detail::RoutineState::Wait::None;
    state.predicate = nullptr;
    state.running = true;
    leaf.resume();
    state.running = false;
    // Current was emptied before the resume and SetWait refills it, so an empty handle on an
    // unfinished root means nothing recorded how to wake it.
    if (!state.root.done() && !state.stopped && !state.failed && !state.current) {
        Log::Warning("Routine awaited something that is not a routine wait; it is stopped");
        state.stopped = true;
    }
    if (state.root.done() || state.stopped || state.failed) {
        Finish(state);
    }
}

// Sets finished before destroying the frame, because destructors of the routine's locals run here
// and may call back into the scheduler.
void RoutineScheduler::Finish(detail::RoutineState& state)
{
    state.finished = true;
    state.current = {};
    state.predicate = nullptr;
    if (state.root) {
        // Destroying the root frame destroys the nested routine it is awaiting, innermost last.
        std::exchange(state.root, {}).destroy();
    }
}

void RoutineScheduler::RunFrameStep()
{
    using Wait = detail::RoutineState::Wait;
    // While the count is above zero RemoveFinished does nothing, so the raw pointers in the
    // snapshot stay valid for routines that end mid-walk. Routines started during the walk are not
    // in the snapshot.
    ++m_Walks;
    std::vector<detail::RoutineState*> snapshot;
    snapshot.reserve(m_States.size());
    for (const auto& state : m_States) {
        snapshot.push_back(state.get());
    }
    const std::int64_t frame = Time::FrameCount();
    for (detail::RoutineState* state : snapshot) {
        if (state->finished || state->stopped || state->running || !state->current) {
            continue;
        }
        bool ready = false;
        switch (state->wait) {
        case Wait::Seconds:
            // With a 0.25 second wait begun in frame 10 and deltas of 0.1, frame 11 gives 0.1,
            // frame 12 gives 0.2 and frame 13 gives 0.3, which resumes it.
            if (frame > state->frame) {
                state->elapsed += static_cast<double>(Time::DeltaTime());
                ready = state->elapsed + kWaitSlack >= state->target;
            }
            break;
        case Wait::Realtime:
            if (frame > state->frame) {
                state->elapsed += static_cast<double>(Time::UnscaledDeltaTime());
                ready = state->elapsed + kWaitSlack >= state->target;
            }
            break;
        case Wait::NextFrame: ready = frame > state->frame; break;
        case Wait::Until: ready = frame > state->frame && state->predicate && state->predicate(); break;
        case Wait::While: ready = frame > state->frame && !(state->predicate && state->predicate()); break;
        // No frame check here, so an operation that is already done can resume the routine in the
        // frame it began waiting.
        case Wait::Operation: ready = state->operation.IsDone(); break;
        case Wait::EndOfFrame:
        case Wait::None: break;
        }
        if (ready && !state->finished && !state->stopped) {
            Resume(*state);
        }
    }
    --m_Walks;
    RemoveFinished();
}

void RoutineScheduler::RunEndOfFrame()
{
    ++m_Walks;
    std::vector<detail::RoutineState*> snapshot;
    for (const auto& state : m_States) {
        if (state->wait == detail::RoutineState::Wait::EndOfFrame) {
            snapshot.push_back(state.get());
        }
    }
    for (detail::RoutineState* state : snapshot) {
        // Checked again, since an earlier routine in this walk may have stopped this one. A
        // routine that awaits the end of frame again waits for the next call.
        if (!state->finished && !state->stopped && !state->running && state->current &&
            state->wait == detail::RoutineState::Wait::EndOfFrame) {
            Resume(*state);
        }
    }
    --m_Walks;
    RemoveFinished();
}

std::size_t RoutineScheduler::RunningCount(const Component* owner) const
{
    std::size_t count = 0;
    for (const auto& state : m_States) {
        if (!state->finished && (owner == nullptr || state->owner == owner)) {
            ++count;
        }
    }
    return count;
}

void RoutineScheduler::RemoveFinished()
{
    if (m_Walks > 0) {
        return;
    }
    // A running state is kept because Resume still reads it after the coroutine returns.
    std::erase_if(m_States, [](const auto& state) { return state->finished && !state->running; });
}

} // namespace engine
