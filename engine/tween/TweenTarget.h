#pragma once
// What a tween animates: an identity for kill-by-target and a test of whether it still exists.

#include <functional>

namespace engine {

/// The object a tween belongs to. A tween whose target no longer exists ends quietly, without any
/// callback; kill-by-target compares keys.
class TweenTarget {
public:
    TweenTarget() = default;
    /// key identifies the object (its address); isAlive tells whether it still exists (empty: always).
    TweenTarget(const void* key, std::function<bool()> isAlive);

    /// True when a target was given.
    bool IsSet() const;
    /// True when no target was given or the target still exists.
    bool IsAlive() const;
    /// The target's identity, null when none was given.
    const void* Key() const;

private:
    const void* m_Key = nullptr;
    std::function<bool()> m_IsAlive;
};

} // namespace engine
