#pragma once
// NotchAdaptation: moves its object down out of a notch, once, when it starts.

#include "engine/core/Component.h"

/// Moves the object down by 50 units when the screen is 30 pixels or more taller than its safe area.
class NotchAdaptation : public engine::Component {
protected:
    void Start() override;
};
