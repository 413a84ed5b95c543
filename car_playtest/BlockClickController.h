#pragma once
// BlockClickController: reads the primary pointer every frame and turns a release over a board piece
// (hit on the layers "Water" and "Car" where the main camera's ray meets z = 0) into the node's move,
// prop use or refusal. A press that began over the UI is ignored.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Collider2D;
} // namespace engine

class BlockItemBase;

/// The car puzzle's tap reader.
class BlockClickController : public engine::Component {
public:
    BlockClickController() = default;
    BlockClickController(const BlockClickController& other) : engine::Component(other) {}

    bool clickDown = false;
    engine::Ref<engine::Camera> mainCamera;

    /// Where the camera's ray through a screen point meets z = 0 ((0, 0, 0) for a ray along the plane).
    static engine::Vector3 WorldPointOnBoard(const engine::Camera& camera, const engine::Vector3& screenPoint);
    /// What a tap on the collider does (none: leaves a pending target mode).
    static void HandleTap(engine::Collider2D* hit);

protected:
    void Awake() override;
    void Update() override;
};
