#pragma once
// Base of components that the animation clock advances in the frame's animation phase (after the
// tweens) while they are enabled on an active object.

#include "engine/core/Component.h"

namespace engine {

/// A component with its own animation time: skeletons, particle systems, clip animations.
class ClockedComponent : public Component {
public:
    /// Runs on unscaled time (the game's time scale does not slow it) when true.
    bool UsesUnscaledTime() const;
    void SetUnscaledTime(bool unscaled);

protected:
    ClockedComponent() = default;
    ClockedComponent(const ClockedComponent& other) = default;

    /// Advances the component by this frame's time (scaled or not, as it asked).
    virtual void AnimationTick(float dt) = 0;

    /// Joins and leaves the clock; a derived type that overrides these calls them.
    void OnEnable() override;
    void OnDisable() override;

    bool m_UnscaledTime = false;

private:
    friend class AnimationClock;
};

} // namespace engine
