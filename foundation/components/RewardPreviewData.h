#pragma once
// Layout data of a reward preview, set in the screen template.

#include "engine/core/Component.h"

namespace engine {
class TemplateReader;
} // namespace engine

/// Which way a reward preview opens.
enum class ShowDirection { Up = 1, Down = 2 };

/// Carries a reward preview's offset and direction as the template sets them.
class RewardPreviewData : public engine::Component {
public:
    float offsetY = 50.0f;
    ShowDirection direction = ShowDirection::Down;

    /// Template fields "offsetY" and "direction" (1 up, 2 down).
    static void ReadTemplate(engine::TemplateReader& reader, RewardPreviewData& data);
};
