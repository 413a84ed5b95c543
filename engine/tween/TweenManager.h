#pragma once
// Owns and steps every top-level tween of an application, in the order they were made.

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"

#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

/// The tween facility: makes tweens, steps them once per frame and kills them by target.
///
/// A tween made in a callback during a step starts with the time left in that step after the moment
/// of the callback, on its own clock (scaled or unscaled), as the next part of a sequence would: a
/// chain of "when this completes, start that" keeps exact time, and may run several links in one
/// long step. A tween that lasts no time (no delay, no duration) made so waits for the next step, so
/// that a chain which restarts itself on completion cannot loop within one. Tweens made outside a
/// step move by the whole of the next one. Tweens whose step ends in the same frame complete in the
/// order they were made.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Steps every top-level tween by scaledDt, or by unscaledDt when it ignores the time scale. A tween
    /// whose target is gone ends quietly.
    void Update(double scaledDt, double unscaledDt);

    /// A tween of a value read through getter and written through setter, from its value at the start
    /// towards end.
    template <class T>
    Tweener& To(std::type_identity_t<std::function<T()>> getter,
                std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration)
    {
        return Custom(duration, std::make_unique<ValuePlugin<T>>(std::move(getter), std::move(setter), end));
    }
    /// A tween of a number from `from` to `to`, handed to onValue at every step.
    Tweener& Float(float from, float to, float duration, std::function<void(float)> onValue);
    /// Calls callback after `seconds` (a tween of nothing; kill it to cancel the call).
    Tweener& DelayedCall(float seconds, TweenCallback callback);
    /// A tween that drives a plugin of its own.
    Tweener& Custom(float duration, std::unique_ptr<TweenPlugin> plugin);
    /// An empty sequence.
    Sequence& NewSequence();

    /// Kills the top-level tweens whose target has this key, in the order they were made; with complete,
    /// each first jumps to its end. Returns how many were killed.
    int Kill(const void* targetKey, bool complete = false);
    /// Completes (and so ends) the top-level tweens whose target has this key; returns how many.
    int Complete(const void* targetKey);
    /// Kills every top-level tween; returns how many.
    int KillAll(bool complete = false);
    /// True when an active top-level tween has a target with this key.
    bool IsTweening(const void* targetKey) const;
    /// Number of active top-level tweens.
    int ActiveCount() const;

    /// Writes a warning of the tween facility to the program log.
    void Warn(std::string_view message) const;

private:
    friend class Sequence;
    friend class Tween;

    /// The top-level tween being stepped and how far its step goes, in its local time.
    struct Walk {
        Tween* tween = nullptr;
        double end = 0.0;
        double at = 0.0;
        double frame = 0.0;
    };

    /// A callback placed in a sequence: a tween of nothing that lasts no time.
    std::shared_ptr<Tween> NewCallback(TweenCallback callback);
    template <class T>
    T& Register(std::shared_ptr<T> tween);
    /// Top-level tweens with this key that still run, in the order they were made.
    std::vector<std::shared_ptr<Tween>> ActiveOf(const void* targetKey) const;
    /// Drops tweens that ended or joined a sequence, unless a step is under way.
    void Prune();
    /// The stepped tween reached `at` of its local time (callbacks from now on happen there).
    void Reached(const Tween& tween, double at);
    /// Advances one top-level tween by dt seconds of its clock, as the walk's current tween.
    void Walked(Tween& tween, double dt, double frame);

    std::vector<std::shared_ptr<Tween>> m_Tweens;
    int m_Walking = 0;
    Walk m_Walk;
};

} // namespace engine
