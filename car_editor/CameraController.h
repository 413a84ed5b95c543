#pragma once
// CameraController: moves and zooms the editor's orthographic camera over the board. A one-finger or
// left-button drag moves the view vertically once the pointer has travelled a small threshold, a
// pinch or the wheel zooms; presses over a board piece's collider or over the UI never start a drag.
// While dragging the camera may overshoot its bounds by an elastic margin and is pulled back after
// the release.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Camera;
} // namespace engine

class CameraController : public engine::Component {
public:
    CameraController() = default;
    CameraController(const CameraController& other) = default;

    // ----- settings -----
    engine::Ref<engine::Camera> targetCamera;
    float moveSpeed = 2;
    float zoomSpeed = 2;
    float minZoom = 2;
    float maxZoom = 10;
    bool enableBounds = true;
    engine::Vector2 minBounds{-10, -10};
    engine::Vector2 maxBounds{10, 10};
    float dragThreshold = 10;
    bool enableDragThreshold = true;
    bool enableSmoothMovement = true;
    float smoothSpeed = 20;
    bool enableElasticBounds = true;
    float elasticRange = 3;
    float returnSpeed = 8;
    bool enableObjectDetection = true;
    int blockingLayerMask = engine::LayerMask::kAll;
    float raycastDistance = 100;

    // ----- state -----
    engine::Vector2 lastInputPosition;
    engine::Vector2 initialInputPosition;
    float currentZoom = 0;
    bool isDragging = false;
    bool isDragThresholdMet = false;
    float currentDragDistance = 0;
    engine::Vector3 targetPosition;
    bool isMovingToTarget = false;
    bool isReturningToBounds = false;
    engine::Vector3 validPosition;
    float originZoom = 0;
    engine::Vector3 originPosition;
    bool isControlEnabled = false;

    /// Binds the camera, enables control and sets the bounds from the board's extents.
    void InitController(engine::Camera* mainCamera, float widthMax, float heightMax);
    /// Puts the camera back where and how large it was at initialisation; no other state changes.
    void ResetCamera();
    void SetControlEnabled(bool enabled) { isControlEnabled = enabled; }

    void SetDragThreshold(float threshold) { dragThreshold = threshold; }
    void SetDragThresholdEnabled(bool enabled) { enableDragThreshold = enabled; }
    void SetSmoothMovementEnabled(bool enabled) { enableSmoothMovement = enabled; }
    void SetSmoothSpeed(float speed) { smoothSpeed = speed; }
    void SetElasticBoundsEnabled(bool enabled) { enableElasticBounds = enabled; }
    void SetElasticRange(float range) { elasticRange = range; }
    void SetReturnSpeed(float speed) { returnSpeed = speed; }
    void SetObjectDetectionEnabled(bool enabled) { enableObjectDetection = enabled; }
    void SetBlockingLayerMask(int layerMask) { blockingLayerMask = layerMask; }
    void SetRaycastDistance(float distance) { raycastDistance = distance; }

protected:
    void Update() override;

private:
    void HandleTouchInput();
    void HandleMouseInput();
    void StartDrag(const engine::Vector2& position);
    void UpdateDrag(const engine::Vector2& position);
    void EndDrag();
    void MoveCamera(const engine::Vector2& screenDelta);
    void Zoom(float amount);
    void Glide();
    void PullBack();
    bool IsOverBlockingObject(const engine::Vector2& position) const;
    static bool IsPointerOverUI();
    bool InsideBounds(const engine::Vector3& position) const;
    engine::Vector3 ClampedToBounds(const engine::Vector3& position) const;
};
