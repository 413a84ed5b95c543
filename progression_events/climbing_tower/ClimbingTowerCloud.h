#pragma once
// ClimbingTowerCloud: a cloud of the tower panel drifting left; past the left edge it comes back in from
// the right at a slightly different height, with one of its first two pictures.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class TemplateReader;
} // namespace engine

/// What a template sets on a ClimbingTowerCloud (a base, so that its settings stay public members).
struct ClimbingTowerCloudFields {
    /// Sprite names.
    std::vector<std::string> cloudSprites;
    float moveSpeed = 20.0f;

    bool operator==(const ClimbingTowerCloudFields&) const = default;
};

/// What a ClimbingTowerCloud binds and tracks while it runs; a copy starts without it.
struct ClimbingTowerCloudRuntime {
    engine::Ref<engine::Image> image;
    engine::Vector2 initialPosition;
    float endPosX = 0.0f;
    float imgWidth = 0.0f;
};

/// A drifting cloud.
class ClimbingTowerCloud : public engine::Component,
                           public ClimbingTowerCloudFields,
                           public engine::RuntimeOnly<ClimbingTowerCloudRuntime> {
public:
    ClimbingTowerCloud() = default;
    using Fields = ClimbingTowerCloudFields;
    ClimbingTowerCloud(const ClimbingTowerCloud& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Template fields: "moveSpeed", "cloudSprites" (names).
    static void ReadTemplate(engine::TemplateReader& reader, ClimbingTowerCloud& cloud);

protected:
    void Awake() override;
    void Update() override;
};
