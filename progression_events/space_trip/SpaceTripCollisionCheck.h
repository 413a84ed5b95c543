#pragma once
// SpaceTripCollisionCheck: on every static collider of the pinball machine that takes part in the
// game. A contact begin of the ball tells the owning panel: barriers and walls count (and, with
// addForce, push the ball up from their third contact of a shot), the bottom ends the shot.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/Collision2D.h"

#include <cstdint>

namespace engine {
class TemplateReader;
}
class SpaceTripPanel;

enum class SpaceTripCollisionType : std::int32_t {
    Unknow = 0,
    Bottom = 1,
    ElasticBarrier = 2,
    wallLeft = 3,
    wallRight = 4
};

/// What a collider of the machine is, and its contacts in the current shot.
class SpaceTripCollisionCheck : public engine::Component, public engine::ICollision2DHandler {
public:
    SpaceTripCollisionType collisionType = SpaceTripCollisionType::Unknow;
    /// The owning panel (bound by the panel when it wakes).
    engine::Ref<SpaceTripPanel> spaceTripPanel;
    bool addForce = false;
    std::int32_t colliderTimes = 0;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    /// Template fields: collisionType (0..4), addForce.
    static void ReadTemplate(engine::TemplateReader& reader, SpaceTripCollisionCheck& check);

protected:
    void OnDestroy() override { spaceTripPanel = nullptr; }

private:
    void Count();
};
