#pragma once
// Base of components that the animation clock advances in the frame's animation phase (after the
// tweens) while they are enabled on an active object.

#include "engine/anim/AnimationTicker.h"
#include "engine/core/Component.h"

namespace engine {

/// A component with its own animation time: world skeletons, particle systems, clip animations.
class ClockedComponent : public Component, public AnimationTicker {
protected:
    ClockedComponent() = default;
    ClockedComponent(const ClockedComponent& other) = default;

    /// Joins and leaves the clock; a derived type that overrides these calls them.
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
