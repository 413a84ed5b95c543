/*
 * Plays a list of tweens and callbacks along one inner timeline. While it is being built, the
 * public methods go through Add, which takes ownership of a part and keeps the list sorted by
 * start; AppendInterval merely lengthens the timeline. Once it runs, Render turns the cycle
 * position into inner time through the ease. Forward cycles step the parts, which fires their
 * callbacks, while backward and silent passes just show their values. InnerNextEvent maps the
 * parts' next events back to the sequence's own time, so that the base class can stop at them.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

Sequence::Sequence(TweenManager& manager) : FluentTween<Sequence>(manager)
{
    // Sequences keep their parts' times unless asked otherwise.
    Tween::SetEase(Ease::Linear);
}

Sequence& Sequence::Append(Tween& tween)
{
    Add(m_Duration, tween, true);
    return *this;
}

// Callbacks do not move m_LastTweenStart, so a tween joined after AppendCallback still starts with
// the last tween; with no tween added yet it starts at 0.
Sequence& Sequence::Join(Tween& tween)
{
    Add(m_LastTweenStart, tween, true);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween& tween)
{
    Add(std::max(0.0, static_cast<double>(atSeconds)), tween, true);
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback)
{
    Add(m_Duration, *Manager().NewCallback(std::move(callback)), false);
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback callback)
{
    Add(std::max(0.0, static_cast<double>(atSeconds)), *Manager().NewCallback(std::move(callback)), false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds)
{
    if (Started() || Position() != kBefore) {
        Manager().Warn("a sequence cannot change once it started");
        return *this;
    }
    // A pause has no item, it exists just as extra length. It survives because ChildChanged takes
    // the maximum with the current duration.
    m_Duration += std::max(0.0, static_cast<double>(seconds));
    return *this;
}

// Common entry for parts. Each refusal warns and returns before anything has changed, so the
// sequence and the tween stay as they were.
bool Sequence::Add(double start, Tween& tween, bool isTween)
{
    if (Started() || Position() != kBefore) {
        Manager().Warn("a sequence cannot change once it started");
        return false;
    }
    if (&tween.Manager() != &Manager()) {
        Manager().Warn("a tween of another tween manager cannot join this sequence");
        return false;
    }
    // Walks up through the enclosing sequences: if A holds B, adding A to B would make the two own
    // each other and recurse without end.
    for (const Tween* outer = this; outer != nullptr; outer = outer->Parent()) {
        if (outer == &tween) {
            Manager().Warn("a sequence cannot contain itself");
            return false;
        }
    }
    if (tween.Parent() != nullptr) {
        Manager().Warn("the tween already belongs to a sequence");
        return false;
    }
    if (!tween.IsActive() || tween.Started() || tween.Position() != kBefore) {
        Manager().Warn("only a fresh tween can join a sequence");
        return false;
    }
    // Must come before ChildChanged, because an endless part would make the duration infinite.
    tween.ClampLoopsForNesting();
    std::shared_ptr<Tween> owned = tween.shared_from_this();
    owned->m_Parent = this;
    // upper_bound lands behind parts with an equal start, which keeps them in the order they were
    // added: with starts 0, 1, 1 a new 1 goes last.
    const auto at = std::upper_bound(m_Items.begin(), m_Items.end(), start,
                                     [](double time, const Item& item) { return time < item.start; });
    m_Items.insert(at, Item{start, std::move(owned)});
    if (isTween) {
        m_LastTweenStart = start;
    }
    ChildChanged();
    return true;
}

// Also called by a part whose delay or loops change after it was added. The duration just grows: a
// part at 1 with a span of 2 raises it to at least 3.
void Sequence::ChildChanged()
{
    for (const Item& item : m_Items) {
        m_Duration = std::max(m_Duration, item.start + item.tween->Span());
    }
}

double Sequence::CycleDuration() const { return m_Duration; }

void Sequence::Startup() {}

bool Sequence::Render(const CyclePoint& point, bool silent)
{
    const bool forward = !(GetLoopType() == LoopType::Yoyo && point.cycle % 2 == 1);
    if (point.cycle != m_Cycle) {
        if (forward) {
            if (m_Cycle >= 0) {
                // A replay shows the start again before its parts run afresh.
                RenderChildrenSilently(m_Inner, 0.0);
            }
            for (Item& item : m_Items) {
                item.tween->ResetForReplay();
            }
            m_Inner = kBefore;
        } else {
            // A backward cycle begins at the end of the timeline, where the forward one left the
            // parts.
            m_Inner = m_Duration;
        }
        m_Cycle = point.cycle;
    }
    const double eased =
        EvaluateEase(GetEase(), forward ? point.fraction : 1.0 - point.fraction, Overshoot(), Period());
    double inner = std::clamp(m_Duration * eased, 0.0, m_Duration);
    // No part is stepped here, so a yoyo's way back fires no callbacks of its parts. With a
    // duration of 4 and a linear ease, a quarter into it shows inner time 3.
    if (!forward || silent) {
        RenderChildrenSilently(m_Inner, inner);
        m_Inner = inner;
        return true;
    }
    // Within a forward cycle the sequence's time never runs back, so no part ends twice.
    inner = std::max(inner, m_Inner);
    m_Inner = inner;
    for (std::size_t i = 0; i < m_Items.size(); ++i) {
        const double local = inner - m_Items[i].start;
        if (local < -kTimeEpsilon) {
            // The list is sorted by start, so the parts after this one have not begun either.
            break;
        }
        Tween& child = *m_Items[i].tween;
        if (child.Position() != kBefore && child.Position() >= child.Span() - kTimeEpsilon) {
            continue;
        }
        // Clamping to the span lands a part exactly on its end after a long step. False means that
        // a callback ended the outermost tween, so no further part may run.
        if (!child.Step(std::clamp(local, 0.0, child.Span()))) {
            return false;
        }
    }
    return true;
}

// Runs the parts that start at time 0 as soon as the sequence's own start is reached.
bool Sequence::EnterStart() { return Render({0, 0.0}, false); }

void Sequence::RenderChildrenSilently(double from, double to)
{
    const double low = std::min(from, to) - kTimeEpsilon;
    const double high = std::max(from, to) + kTimeEpsilon;
    const auto show = [&](const Item& item) {
        // Parts outside the travelled range keep their values. Going from 5 to 2, a part over 0 to
        // 1 is skipped, while one over 3 to 4 is shown at its start.
        if (item.start + item.tween->Span() < low || item.start > high) {
            return;
        }
        item.tween->RenderAt(to - item.start);
    };
    // Going back, later parts first, so that each value ends as its earliest touching part leaves it.
    if (to < from) {
        std::for_each(m_Items.rbegin(), m_Items.rend(), show);
    } else {
        std::for_each(m_Items.begin(), m_Items.end(), show);
    }
}

// Gives the time on the sequence's own clock, delay included, at which a part next has an event.
// Backward cycles have none, since their parts are not stepped.
double Sequence::InnerNextEvent() const
{
    if (m_Duration <= 0.0 || m_Cycle < 0 || (GetLoopType() == LoopType::Yoyo && m_Cycle % 2 == 1)) {
        return kInfinity;
    }
    double best = kInfinity;
    for (const Item& item : m_Items) {
        const Tween& child = *item.tween;
        if (child.Position() != kBefore && child.Position() >= child.Span() - kTimeEpsilon) {
            continue;
        }
        best = std::min(best, item.start + child.NextEvent());
    }
    if (best == kInfinity) {
        return kInfinity;
    }
    const double cycleStart = Delay() + m_Cycle * m_Duration;
    if (GetEase() == Ease::Linear) {
        return cycleStart + std::max(best, 0.0);
    }
    // The first moment at which the warped time reaches the event.
    const auto warped = [&](double fraction) {
        return m_Duration * EvaluateEase(GetEase(), fraction, Overshoot(), Period());
    };
    // Bisection from the current position. With a duration of 2 and OutQuad, an event at inner
    // time 1.5 needs progress 0.75, which is reached at fraction 0.5, so 1 second into the cycle.
    double low = std::clamp((Position() - cycleStart) / m_Duration, 0.0, 1.0);
    double high = 1.0;
    if (warped(high) < best - kTimeEpsilon) {
        return kInfinity;
    }
    for (int i = 0; i < 60; ++i) {
        const double middle = (low + high) / 2.0;
        if (warped(middle) >= best) {
            high = middle;
        } else {
            low = middle;
        }
    }
    // Uses high, the bound kept on the side that has reached the event, so that a step to this
    // time does not stop just short of it.
    return cycleStart + high * m_Duration;
}

void Sequence::ResetForReplay()
{
    Tween::ResetForReplay();
    // Makes the next Render count as a first cycle, which skips the silent rewind.
    m_Cycle = -1;
    m_Inner = kBefore;
    for (Item& item : m_Items) {
        item.tween->ResetForReplay();
    }
}

// Goes depth first: the parts inside a part hear of the end before the part itself does.
void Sequence::FireNestedKill()
{
    for (Item& item : m_Items) {
        item.tween->FireNestedKill();
        item.tween->Fire(item.tween->m_OnKill);
    }
}

} // namespace engine
