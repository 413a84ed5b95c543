#pragma once
// GraphicRaycaster: on a canvas, lets the event system hit-test its graphics. A canvas without one
// (labels floating over the board, say) never takes taps.

#include "engine/core/Component.h"

namespace engine {

/// Makes a canvas's graphics receive pointer events.
class GraphicRaycaster : public Component {
public:
    GraphicRaycaster() = default;
    GraphicRaycaster(const GraphicRaycaster& other) = default;
};

} // namespace engine
