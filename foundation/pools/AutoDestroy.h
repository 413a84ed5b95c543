#pragma once
// Hides its object a given time after it is asked to.

#include "engine/core/Component.h"

/// Deactivates (does not destroy) its object after a delay, timed by a scale tween towards 1.
class AutoDestroy : public engine::Component {
public:
    /// Tweens the object's scale to 1 over time seconds, then deactivates the object.
    void SetDelete(float time);
};
