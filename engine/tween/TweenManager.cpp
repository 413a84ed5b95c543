/*
 * Keeps the list of top-level tweens, steps them in creation order and ends them by key. While a
 * tween is stepped, the current walk records which one it is, where its step ends and how far it
 * got. A tween registered by a callback in that time is handed the remainder and is reached later
 * in the same pass. Tweens that ended or joined a sequence stay in the list until no step is under
 * way, because the pass goes by index.
 */
#include "engine/tween/TweenManager.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <string>

namespace engine {

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() = default;

void TweenManager::Update(double scaledDt, double unscaledDt)
{
    // A callback may call Update again. The depth count holds off pruning until the outermost pass
    // ends, and the saved walk gives the outer step its record back.
    ++m_Walking;
    const Walk outer = m_Walk;
    // Tweens made by callbacks of this walk are appended; they take the time their maker left.
    const std::size_t count = m_Tweens.size();
    // The size is read anew each turn, so appended tweens are reached in this pass.
    for (std::size_t i = 0; i < m_Tweens.size(); ++i) {
        // A copy, not a reference: a callback may append to the list and move its storage.
        const std::shared_ptr<Tween> tween = m_Tweens[i];
        if (tween->m_Parent != nullptr || tween->m_Life != Tween::Life::Active) {
            continue;
        }
        if (!tween->m_Target.IsAlive()) {
            tween->Die(Tween::Life::Killed, true);
            continue;
        }
        if (tween->m_Paused) {
            continue;
        }
        const double frame = tween->m_IgnoreTimeScale ? unscaledDt : scaledDt;
        double dt = frame;
        if (i >= count) {
            const Tween::Handover handover = tween->m_Handover;
            tween->m_Handover = {};
            if (!handover.pending) {
                continue;
            }
            // On the maker's clock the seconds left carry over as they are; on the other clock the
            // share of the frame does. With 0.04 left of a 0.1 frame the share is 0.4, so a tween
            // whose own frame is 0.2 gets 0.08.
            dt = tween->m_IgnoreTimeScale == handover.makerUnscaled ? handover.left : handover.fraction * frame;
            if (dt <= Tween::kTimeEpsilon || tween->Span() <= Tween::kTimeEpsilon) {
                continue; // next step: no time is left, or it would complete without time passing
            }
        }
        Walked(*tween, dt, frame);
    }
    m_Walk = outer;
    --m_Walking;
    Prune();
}

void TweenManager::Walked(Tween& tween, double dt, double frame)
{
    // The not-yet-reached marker is -1, not a time, so such a tween counts from 0.
    const double from = tween.m_Position == Tween::kBefore ? 0.0 : tween.m_Position;
    m_Walk = Walk{&tween, from + std::max(0.0, dt), from, frame};
    tween.Advance(dt);
    m_Walk = Walk{};
}

void TweenManager::Reached(const Tween& tween, double at)
{
    // A callback may run another tween to its end; its progress must not move the clock of the
    // tween being stepped.
    if (m_Walk.tween == &tween) {
        m_Walk.at = at;
    }
}

Tweener& TweenManager::Float(float from, float to, float duration, std::function<void(float)> onValue)
{
    const std::function<void(const float&)> setter = [onValue = std::move(onValue)](const float& value) {
        if (onValue) {
            onValue(value);
        }
    };
    return To<float>([from] { return from; }, setter, to, duration);
}

Tweener& TweenManager::DelayedCall(float seconds, TweenCallback callback)
{
    // The wait is the duration, not a delay, and a null plugin means no value is driven.
    Tweener& tween = Custom(seconds, nullptr);
    tween.OnComplete(std::move(callback));
    return tween;
}

Tweener& TweenManager::Custom(float duration, std::unique_ptr<TweenPlugin> plugin)
{
    return Register(std::shared_ptr<Tweener>(new Tweener(*this, duration, std::move(plugin))));
}

Sequence& TweenManager::NewSequence() { return Register(std::shared_ptr<Sequence>(new Sequence(*this))); }

int TweenManager::Kill(const void* targetKey, bool complete)
{
    int killed = 0;
    // This is a snapshot, and the callback of one tween may end a later one. The life is therefore
    // checked again, and a tween that ended that way is not counted.
    for (const std::shared_ptr<Tween>& tween : ActiveOf(targetKey)) {
        if (tween->m_Life != Tween::Life::Active) {
            continue;
        }
        tween->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenManager::Complete(const void* targetKey) { return Kill(targetKey, true); }

int TweenManager::KillAll(bool complete)
{
    // A snapshot: completions may make or kill tweens.
    const std::vector<std::shared_ptr<Tween>> all = m_Tweens;
    int killed = 0;
    for (const std::shared_ptr<Tween>& tween : all) {
        if (tween->m_Parent != nullptr || tween->m_Life != Tween::Life::Active) {
            continue;
        }
        tween->Kill(complete);
        ++killed;
    }
    return killed;
}

bool TweenManager::IsTweening(const void* targetKey) const { return !ActiveOf(targetKey).empty(); }

int TweenManager::ActiveCount() const
{
    return static_cast<int>(std::count_if(m_Tweens.begin(), m_Tweens.end(), [](const std::shared_ptr<Tween>& tween) {
        return tween->m_Parent == nullptr && tween->m_Life == Tween::Life::Active;
    }));
}

void TweenManager::Warn(std::string_view message) const { Log::Warning("[Tween] " + std::string(message)); }

std::shared_ptr<Tween> TweenManager::NewCallback(TweenCallback callback)
{
    // Not registered, so the manager never steps it; the caller holds the sole reference.
    std::shared_ptr<Tweener> tween(new Tweener(*this, 0.0, nullptr));
    tween->OnComplete(std::move(callback));
    return tween;
}

template <class T>
T& TweenManager::Register(std::shared_ptr<T> tween)
{
    T& result = *tween;
    if (m_Walk.tween != nullptr) {
        // Made in a callback of the tween being stepped, at the moment it reached.
        const double left = std::max(0.0, m_Walk.end - m_Walk.at);
        // With a frame of 0 there is nothing to divide by, so the share is 1.
        tween->m_Handover = {true, m_Walk.tween->m_IgnoreTimeScale, left,
                             m_Walk.frame > 0.0 ? std::min(1.0, left / m_Walk.frame) : 1.0};
    }
    m_Tweens.push_back(std::move(tween));
    return result;
}

std::vector<std::shared_ptr<Tween>> TweenManager::ActiveOf(const void* targetKey) const
{
    std::vector<std::shared_ptr<Tween>> found;
    // A null key matches nothing, so tweens without a target are not taken as a group.
    if (targetKey == nullptr) {
        return found;
    }
    for (const std::shared_ptr<Tween>& tween : m_Tweens) {
        if (tween->m_Parent == nullptr && tween->m_Life == Tween::Life::Active && tween->m_Target.Key() == targetKey) {
            if (!tween->m_Target.IsAlive()) {
                // Its target is gone: it ends quietly rather than by this kill.
                tween->Die(Tween::Life::Killed, true);
                continue;
            }
            found.push_back(tween);
        }
    }
    return found;
}

void TweenManager::Prune()
{
    // Erasing now would shift the indexes that a running Update still uses.
    if (m_Walking > 0) {
        return;
    }
    std::erase_if(m_Tweens, [](const std::shared_ptr<Tween>& tween) {
        return tween->m_Parent != nullptr || tween->m_Life != Tween::Life::Active;
    });
}

} // namespace engine
