#pragma once
// The animation clock of the running application (the application owns it): each frame, in the
// animation step after the tweens, it advances every enabled skeleton, particle system and clip
// animation, in the order they joined.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class AnimationTicker;

/// Advances the clocked components of one application.
class AnimationClock {
public:
    /// The running application's clock (made with it, gone with it). Without an application: a clock
    /// that never ticks, and one warning.
    static AnimationClock& Current();

    /// Starts advancing the ticker of a component (no effect when it already is); it is advanced while
    /// the component is active and enabled, and dropped when the component is destroyed.
    void Add(Component& owner, AnimationTicker& ticker);
    /// Stops advancing the component's ticker.
    void Remove(Component& owner);
    /// Advances every member once; members that join meanwhile start with the next tick.
    void Tick(float scaledDt, float unscaledDt);
    /// Number of members.
    int Count() const;

private:
    struct Member {
        Ref<Component> owner;
        AnimationTicker* ticker = nullptr;
    };

    bool Contains(const Component* owner) const;

    std::vector<Member> m_Members;
};

} // namespace engine
