#pragma once
// NotchAdaptation: moves its object down out of a notch, once, when it starts.

#include "engine/core/Component.h"

namespace engine {
class TemplateReader;
}

/// Moves the object down by downMoveDistance when the screen is 30 pixels or more taller than its
/// safe area.
class NotchAdaptation : public engine::Component {
public:
    /// The smallest notch, in pixels, that moves the object.
    static constexpr float kMinNotch = 30.0f;
    float downMoveDistance = 50.0f;

    /// Template field: downMoveDistance.
    static void ReadTemplate(engine::TemplateReader& reader, NotchAdaptation& notch);

protected:
    void Start() override;
};
