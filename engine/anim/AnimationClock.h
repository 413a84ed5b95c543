#pragma once
// The animation clock of the running application: each frame, in the animation phase after the tweens,
// it advances every enabled skeleton, particle system and clip animation, in the order they joined.

#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class ClockedComponent;

/// Advances the clocked components of one application.
class AnimationClock {
public:
    /// The running application's clock (made on first use, gone with the application). Without an
    /// application: a clock that never ticks.
    static AnimationClock& Current();

    /// Starts advancing the component (no effect when it already is).
    void Add(ClockedComponent& component);
    /// Stops advancing it.
    void Remove(ClockedComponent& component);
    /// Advances every member once; members that join meanwhile start with the next tick.
    void Tick(float scaledDt, float unscaledDt);
    /// Number of members.
    int Count() const;

private:
    std::vector<Ref<ClockedComponent>> m_Members;
};

} // namespace engine
