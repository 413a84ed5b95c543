#pragma once

#include "engine/tween/TweenHandle.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class Transform;
}

enum class TweenKind : std::int32_t {
    Fly = 0,
    Shift = 1,
    Reroute = 2,
    Lift = 3,
    Destroy = 4,
    Shake = 5,
    EntryActivate = 6,
    Swap = 7
};

// The box area's running tweens by kind, so that a new motion can stop the old one and a level load
// can stop them all. Ended tweens are pruned lazily.
class BoxTweenRegistry {
public:
    static constexpr std::size_t KindCount = 8;

    void Track(engine::TweenHandle tween, TweenKind kind);
    // Kills (without completing) the kind's tweens that target the transform.
    void KillOf(const engine::Transform* transform, TweenKind kind);
    // Forgets the kind's tweens that target the transform, killing nothing.
    void ClearRefsOf(const engine::Transform* transform, TweenKind kind);
    void KillAll();
    // Active tracked tweens of a kind (for tests).
    std::size_t ActiveCount(TweenKind kind) const;

private:
    std::vector<engine::TweenHandle>& ListOf(TweenKind kind) { return _lists[static_cast<std::size_t>(kind)]; }

    std::array<std::vector<engine::TweenHandle>, KindCount> _lists;
};
