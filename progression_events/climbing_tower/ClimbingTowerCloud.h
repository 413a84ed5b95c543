#pragma once
// ClimbingTowerCloud: a cloud of the tower panel drifting left; past the left edge it comes back in from
// the right at a slightly different height, with one of its first two pictures.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class TemplateReader;
} // namespace engine

/// A drifting cloud.
class ClimbingTowerCloud : public engine::Component {
public:
    ClimbingTowerCloud() = default;
    ClimbingTowerCloud(const ClimbingTowerCloud& other)
        : engine::Component(other), cloudSprites(other.cloudSprites), moveSpeed(other.moveSpeed)
    {}

    engine::Ref<engine::Image> image;
    /// Sprite names.
    std::vector<std::string> cloudSprites;
    float moveSpeed = 20.0f;
    engine::Vector2 initialPosition;
    float endPosX = 0.0f;
    float imgWidth = 0.0f;

    /// Template fields: "moveSpeed", "cloudSprites" (names).
    static void ReadTemplate(engine::TemplateReader& reader, ClimbingTowerCloud& cloud);

protected:
    void Awake() override;
    void Update() override;
};
