#pragma once
// A weak handle to a tween: what callers keep to test, kill or complete a tween later.

#include "engine/tween/Tween.h"

#include <memory>

namespace engine {

/// Refers to a tween without owning it; reads as inactive once the tween ended or was dropped.
class TweenHandle {
public:
    TweenHandle() = default;
    /// Refers to the tween (so `TweenHandle h = manager.To(...).SetEase(...);` keeps the new tween).
    TweenHandle(Tween& tween);

    /// True while the tween runs (neither completed nor killed).
    bool IsActive() const;
    /// True while the tween runs and is not paused.
    bool IsPlaying() const;
    /// Kills the tween (see Tween::Kill); nothing when it already ended.
    void Kill(bool complete = false) const;
    /// Completes the tween; nothing when it already ended.
    void Complete() const;
    /// The tween while it still exists, else null.
    Tween* Get() const;
    /// Forgets the tween.
    void Reset();

private:
    std::weak_ptr<Tween> m_Tween;
};

} // namespace engine
