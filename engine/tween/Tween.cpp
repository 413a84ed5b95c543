/*
 * Drives a tween through its delay, cycles and callbacks. Advance turns elapsed time into a target
 * position, and RunTo walks there from event to event, asking NextEvent for the next stop and
 * calling Step to get there. Step crosses cycle ends, calls the virtual Render and fires
 * callbacks. Positions count from the start of the delay, with kBefore marking a tween not yet
 * stepped. Life and pause are read from the outermost tween, so parts of a sequence share its
 * fate; after a callback, a false result tells the callers to stop.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// One step of a top-level tween walks at most this many events; beyond that it jumps, so that an endless
// loop of a tiny cycle cannot stall a frame that was very long.
constexpr int kMaxEventsPerStep = 100000;

} // namespace

Tween::Tween(TweenManager& manager) : m_Manager(&manager), m_Ease(kDefaultEase) {}

Tween::~Tween() = default;

// May be called while running, unlike SetDelay and SetLoops, because the ease has no part in the
// span.
Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period)
{
    m_Ease = ease;
    m_Overshoot = overshootOrAmplitude;
    m_Period = period;
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    // Position and span are both measured with the delay included, so changing it midway would
    // shift cycles already played.
    if (m_Started || m_Position != kBefore) {
        m_Manager->Warn("a delay set after the tween started is ignored");
        return *this;
    }
    m_Delay = std::max(0.0, static_cast<double>(seconds));
    if (m_Parent != nullptr) {
        m_Parent->ChildChanged();
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type)
{
    if (m_Started || m_Position != kBefore) {
        m_Manager->Warn("loops set after the tween started are ignored");
        return *this;
    }
    // Any negative count means endless, and 0 is raised to one cycle.
    m_Loops = loops < 0 ? -1 : std::max(loops, 1);
    m_LoopType = type;
    if (m_Parent != nullptr) {
        // Clamped first, so that the parent does not measure an endless span.
        ClampLoopsForNesting();
        m_Parent->ChildChanged();
    }
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore)
{
    m_IgnoreTimeScale = ignore;
    return *this;
}

Tween& Tween::SetTarget(TweenTarget target)
{
    m_Target = std::move(target);
    return *this;
}

// This and the following callback setters replace the callback set before; they do not add to it.
Tween& Tween::OnStart(TweenCallback callback)
{
    m_OnStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback)
{
    m_OnUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(TweenCallback callback)
{
    m_OnStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback)
{
    m_OnComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(TweenCallback callback)
{
    m_OnKill = std::move(callback);
    return *this;
}

bool Tween::IsActive() const { return RootAlive(); }

bool Tween::IsPlaying() const { return RootAlive() && !Root().m_Paused; }

// A killed top-level tween does not count as complete. A nested one is judged by its position, so
// it turns incomplete again when its sequence replays it.
bool Tween::IsComplete() const
{
    if (m_Parent == nullptr) {
        return m_Life == Life::Completed;
    }
    return m_Position != kBefore && m_Position >= Span() - kTimeEpsilon;
}

bool Tween::IsNested() const { return m_Parent != nullptr; }

const TweenTarget& Tween::Target() const { return m_Target; }

// Leaves out the delay, which Span includes.
double Tween::Duration(bool includeLoops) const
{
    const double cycle = CycleDuration();
    if (!includeLoops) {
        return cycle;
    }
    const int loops = EffectiveLoops();
    return loops < 0 ? kInfinity : cycle * loops;
}

double Tween::Delay() const { return m_Delay; }

double Tween::Elapsed() const { return std::max(0.0, m_Position); }

int Tween::Loops() const { return EffectiveLoops(); }

Ease Tween::GetEase() const { return m_Ease; }

bool Tween::IgnoresTimeScale() const { return m_IgnoreTimeScale; }

// Without complete, the animated values stay where they are and just the kill callbacks fire.
void Tween::Kill(bool complete)
{
    if (m_Parent != nullptr) {
        m_Manager->Warn("a tween inside a sequence cannot be killed on its own; kill the sequence");
        return;
    }
    if (m_Life != Life::Active) {
        return;
    }
    if (complete) {
        Complete();
        return;
    }
    Die(Life::Killed, false);
}

void Tween::Complete()
{
    if (m_Parent != nullptr) {
        m_Manager->Warn("a tween inside a sequence cannot be completed on its own; complete the sequence");
        return;
    }
    if (m_Life != Life::Active) {
        return;
    }
    if (EffectiveLoops() < 0) {
        // An endless tween ends with the cycle it is in.
        const int cycle = m_Position < m_Delay ? 0 : Locate(m_Position).cycle;
        // The cap makes the span finite: at position 2.5 with no delay and cycles of 1, the tween
        // is in cycle 2, the cap becomes 3 and it ends at 3.
        m_LoopCap = cycle + 1;
    }
    m_CompleteRequested = true;
    // When called from a callback, the RunTo already under way sees the request and goes on to the
    // end; a second run inside it would step the tween while it is being stepped.
    if (!m_InRun) {
        RunTo(Span());
    }
}

// Acts on the outermost sequence, so pausing one part pauses the whole timeline.
void Tween::Pause() { Root().m_Paused = true; }

void Tween::Play() { Root().m_Paused = false; }

bool Tween::EnterStart() { return true; }

double Tween::InnerNextEvent() const { return kInfinity; }

// m_Started stays set, so a replay repeats neither Startup nor OnStart.
void Tween::ResetForReplay() { m_Position = kBefore; }

void Tween::FireNestedKill() {}

void Tween::ClampLoopsForNesting()
{
    if (m_Loops < 0) {
        m_Manager->Warn("an endless tween cannot sit in a sequence; it plays one cycle");
        m_Loops = 1;
    }
}

int Tween::EffectiveLoops() const
{
    if (m_LoopCap >= 0) {
        return m_LoopCap;
    }
    if (m_Loops < 0) {
        // Endless cycles of no length would never let time pass.
        return CycleDuration() > 0.0 ? -1 : 1;
    }
    return m_Loops;
}

// The delay counts once, not per cycle: a delay of 0.5 and three cycles of 2 span 6.5.
double Tween::Span() const
{
    const int loops = EffectiveLoops();
    if (loops < 0) {
        return kInfinity;
    }
    return m_Delay + CycleDuration() * loops;
}

// Maps a position to a cycle and the fraction within it. With a delay of 1 and three cycles of 2,
// position 5 is cycle 2 at fraction 0, and 7 is cycle 2 at fraction 1, since no later cycle exists
// to start.
Tween::CyclePoint Tween::Locate(double y) const
{
    const double cycleLength = CycleDuration();
    const int loops = EffectiveLoops();
    const double local = std::max(0.0, y - m_Delay);
    if (cycleLength <= 0.0) {
        return {std::max(loops, 1) - 1, 1.0};
    }
    if (loops > 0 && local >= cycleLength * loops - kTimeEpsilon) {
        return {loops - 1, 1.0};
    }
    // A point on a boundary between cycles is the start of the later one.
    const double cycle = std::floor((local + kTimeEpsilon) / cycleLength);
    // The tolerance above can round up into a cycle a hair early, which would make the fraction
    // slightly negative without the clamp.
    const double fraction = std::clamp((local - cycle * cycleLength) / cycleLength, 0.0, 1.0);
    return {static_cast<int>(cycle), fraction};
}

double Tween::NextEvent() const
{
    if (m_Position < m_Delay - kTimeEpsilon) {
        return m_Delay;
    }
    const double cycleLength = CycleDuration();
    if (cycleLength <= 0.0) {
        return kInfinity;
    }
    const int loops = EffectiveLoops();
    const double local = m_Position - m_Delay;
    // The tolerance keeps a boundary just reached from being reported again, which would hold
    // RunTo in place: at position 2 with cycles of 2, the next one is 4.
    const double next = std::floor((local + kTimeEpsilon) / cycleLength) + 1.0;
    double event = kInfinity;
    if (loops < 0 || next <= loops) {
        event = m_Delay + next * cycleLength;
    }
    return std::min(event, InnerNextEvent());
}

// Moves the tween to y and fires what lies between. Returns false once the outermost tween is no
// longer active, and the caller must then stop.
bool Tween::Step(double y)
{
    const double from = m_Position;
    if (y < m_Delay - kTimeEpsilon) {
        m_Position = y;
        return true;
    }
    y = std::max(y, m_Delay);
    if (!m_Started) {
        // Set before OnStart fires, so that the callback can no longer change delay or loops.
        m_Started = true;
        if (m_Target.IsAlive()) {
            Startup();
        }
        if (!Fire(m_OnStart)) {
            return false;
        }
    }
    const double cycleLength = CycleDuration();
    const int loops = EffectiveLoops();
    // True for the first step that gets past the delay, also in a replay, where m_Started is
    // already set.
    const bool entering = from == kBefore || from < m_Delay - kTimeEpsilon;
    if (entering && cycleLength > 0.0 && y <= m_Delay + kTimeEpsilon) {
        // Just reached the start: nothing has moved yet, only a sequence's first parts may begin.
        m_Position = m_Delay;
        return EnterStart();
    }
    int first = 0;
    int last = 0;
    if (cycleLength <= 0.0) {
        // A tween without length runs its cycle ends once, on entering; afterwards first lies past
        // last and the loop is empty.
        first = entering ? 1 : loops + 1;
        last = loops;
    } else {
        // Boundary n is the end of the nth cycle. With cycles of 2 and no delay, a step from 1 to
        // 5 gives first 1 and last 2, and the rest up to 5 is rendered after the loop.
        first = entering ? 1 : static_cast<int>(std::floor((from - m_Delay + kTimeEpsilon) / cycleLength)) + 1;
        const double reached = std::floor((y - m_Delay + kTimeEpsilon) / cycleLength);
        last = loops < 0 ? static_cast<int>(reached) : static_cast<int>(std::min<double>(reached, loops));
    }
    for (int boundary = first; boundary <= last; ++boundary) {
        // Shows the exact end of the cycle before its callbacks, however far the step jumps.
        if (!Render({boundary - 1, 1.0}, false)) {
            return false;
        }
        if (boundary == loops) {
            // Set ahead of the callbacks, so that a nested tween already reads as complete in
            // them. The chain stops at the first callback that ends the outermost tween.
            m_Position = Span();
            return Fire(m_OnUpdate) && Fire(m_OnStepComplete) && Fire(m_OnComplete);
        }
        m_Position = m_Delay + boundary * cycleLength;
        if (!Fire(m_OnStepComplete)) {
            return false;
        }
    }
    if (!Render(Locate(y), false)) {
        return false;
    }
    m_Position = y;
    return Fire(m_OnUpdate);
}

// Shows the state at y for a sequence without moving m_Position. A tween that has not started is
// left alone, because its Startup has not run.
void Tween::RenderAt(double y)
{
    if (!m_Started) {
        return;
    }
    Render(Locate(std::clamp(y, m_Delay, Span())), true);
}

// The result tells whether the outermost tween is still active after the call, even when there is
// no callback to run.
bool Tween::Fire(const TweenCallback& callback)
{
    if (callback) {
        // A copy, because the callback may replace or drop the tween's own callbacks.
        const TweenCallback call = callback;
        call();
    }
    return RootAlive();
}

const Tween& Tween::Root() const
{
    const Tween* tween = this;
    while (tween->m_Parent != nullptr) {
        tween = tween->m_Parent;
    }
    return *tween;
}

Tween& Tween::Root()
{
    Tween* tween = this;
    while (tween->m_Parent != nullptr) {
        tween = tween->m_Parent;
    }
    return *tween;
}

bool Tween::RootAlive() const { return Root().m_Life == Life::Active; }

TweenManager& Tween::Manager() const { return *m_Manager; }

double Tween::Position() const { return m_Position; }

bool Tween::Started() const { return m_Started; }

Sequence* Tween::Parent() const { return m_Parent; }

LoopType Tween::GetLoopType() const { return m_LoopType; }

double Tween::Overshoot() const { return m_Overshoot; }

double Tween::Period() const { return m_Period; }

// Negative time counts as 0, so a tween does not run backward. A zero step still lets a fresh
// tween without delay start.
void Tween::Advance(double dt)
{
    const double from = m_Position == kBefore ? 0.0 : m_Position;
    RunTo(from + std::max(0.0, dt));
}

// x is a position, not a step. The loop reads the span and target afresh on each pass, because a
// callback may have called Complete or Kill.
void Tween::RunTo(double x)
{
    m_InRun = true;
    int events = 0;
    while (m_Life == Life::Active) {
        const double end = Span();
        if (m_Position != kBefore && m_Position >= end - kTimeEpsilon) {
            break;
        }
        const double target = std::min(m_CompleteRequested ? end : x, end);
        const double next = NextEvent();
        if (next <= target + kTimeEpsilon && events < kMaxEventsPerStep) {
            ++events;
            m_Manager->Reached(*this, next);
            if (!Step(next)) {
                break;
            }
            // The event lay a hair before the target. Snapping to it saves a second step over the
            // remaining sliver, which would fire OnUpdate again.
            if (!m_CompleteRequested && m_Position < target && target - m_Position <= kTimeEpsilon) {
                m_Position = target;
                break;
            }
            continue;
        }
        if (events >= kMaxEventsPerStep) {
            m_Manager->Warn("a tween passed too many events in one step; the rest were skipped");
        }
        if (m_Position == kBefore || target > m_Position) {
            m_Manager->Reached(*this, target);
            Step(target);
        }
        // Goes round again just when the last step's callbacks asked for completion and the end is
        // not reached yet.
        if (!m_CompleteRequested || m_Life != Life::Active || m_Position >= Span() - kTimeEpsilon) {
            break;
        }
    }
    m_InRun = false;
    if (m_Life == Life::Active && m_Position != kBefore && m_Position >= Span() - kTimeEpsilon) {
        // A finished tween passes through Die as well, so OnKill follows OnComplete.
        Die(Life::Completed, false);
    }
}

void Tween::Die(Life how, bool quietly)
{
    if (m_Life != Life::Active) {
        return;
    }
    // Changed before the callbacks run, so a Kill or Complete called from one of them returns at
    // once and OnKill fires a single time.
    m_Life = how;
    m_Paused = false;
    if (!quietly) {
        FireNestedKill();
        Fire(m_OnKill);
    }
}

} // namespace engine
