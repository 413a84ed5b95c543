/*
 * Moves and zooms an orthographic camera from touch or mouse input, within a rectangle sized for
 * the level. InitController comes first, since it supplies the camera and the bounds that Update
 * works with. Update reads the input, then lets Glide carry the camera toward targetPosition or
 * PullBack bring it inside the bounds. A drag runs through StartDrag, UpdateDrag and EndDrag:
 * MoveCamera starts a glide and stops a pull-back, and EndDrag does the reverse when the camera is
 * left outside.
 */
#include "car_editor/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

#include <cmath>

using engine::Vector2;
using engine::Vector3;

namespace {

// Moving by a fraction of the remaining way only nears the goal, so within this distance the
// camera is put on it and the motion ends.
constexpr float kSnapDistance = 0.01f;

Vector2 Flat(const Vector3& v) { return {v.x, v.y}; }

} // namespace

void CameraController::InitController(engine::Camera* mainCamera, float widthMax, float heightMax)
{
    targetCamera = mainCamera;
    isControlEnabled = true;
    const float hw = widthMax * 0.5f;
    const float hh = heightMax * 0.5f;
    // The range is centred on x 0 and y -10, with 5 added on each side. A width of 20 and height
    // of 30 give x from -15 to 15 and y from -30 to 10.
    minBounds = {-5 - hw, -10 - hh - 5};
    maxBounds = {hw + 5, hh - 10 + 5};
    if (mainCamera == nullptr) {
        return;
    }
    minZoom = 10;
    // A camera that starts at size 15 can zoom between 10 and 35.
    maxZoom = mainCamera->OrthographicSize() + 20;
    currentZoom = originZoom = mainCamera->OrthographicSize();
    originPosition = targetPosition = validPosition = mainCamera->GetTransform().Position();
}

void CameraController::ResetCamera()
{
    if (engine::Camera* camera = targetCamera.Get()) {
        camera->GetTransform().SetPosition(originPosition);
        camera->SetOrthographicSize(originZoom);
    }
}

void CameraController::Update()
{
    if (!isControlEnabled || !targetCamera) {
        return;
    }
    // The mouse branch is skipped during a touch, because the first finger also drives the mouse
    // position and the drag would be handled twice.
    if (engine::Input::TouchCount() > 0) {
        HandleTouchInput();
    } else {
        HandleMouseInput();
    }
    if (enableSmoothMovement && isMovingToTarget) {
        Glide();
    }
    if (enableElasticBounds && isReturningToBounds) {
        PullBack();
    }
}

void CameraController::HandleTouchInput()
{
    const int count = engine::Input::TouchCount();
    if (count == 2) {
        const engine::Touch a = engine::Input::GetTouch(0);
        const engine::Touch b = engine::Input::GetTouch(1);
        const float now = Vector2::Distance(a.position, b.position);
        // Taking off each finger's delta gives the previous gap: 200 now against 190 before calls
        // Zoom(10). Changes of up to 0.1 are ignored.
        const float before = Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        if (std::fabs(now - before) > 0.1f) {
            Zoom(now - before);
        }
        return;
    }
    if (count != 1) {
        return;
    }
    const engine::Touch touch = engine::Input::GetTouch(0);
    switch (touch.phase) {
    case engine::TouchPhase::Began: StartDrag(touch.position); break;
    case engine::TouchPhase::Moved: UpdateDrag(touch.position); break;
    case engine::TouchPhase::Stationary: break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled: EndDrag(); break;
    }
}

void CameraController::HandleMouseInput()
{
    const Vector2 position = Flat(engine::Input::MousePosition());
    if (engine::Input::GetMouseButtonDown(0)) {
        StartDrag(position);
    }
    if (engine::Input::GetMouseButton(0)) {
        UpdateDrag(position);
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        EndDrag();
    }
    const float wheel = engine::Input::GetAxis("Mouse ScrollWheel");
    if (std::fabs(wheel) > 0.01f) {
        // A wheel value of 0.1 becomes 10, the same as two fingers spreading by 10.
        Zoom(wheel * 100);
    }
}

void CameraController::StartDrag(const Vector2& position)
{
    if (!enableObjectDetection || IsOverBlockingObject(position) || IsPointerOverUI()) {
        return;
    }
    // A press over a blocking collider or the interface does not get here and starts no drag, so
    // the moves that follow it leave the view alone.
    initialInputPosition = position;
    lastInputPosition = position;
    isDragging = true;
    isDragThresholdMet = false;
    currentDragDistance = 0;
}

void CameraController::UpdateDrag(const Vector2& position)
{
    if (!isDragging) {
        return;
    }
    currentDragDistance = Vector2::Distance(initialInputPosition, position);
    if (!isDragThresholdMet && enableDragThreshold) {
        // The distance is a straight line from the press. With a threshold of 10, a move to 6 does
        // nothing and keeps lastInputPosition; reaching 12 then moves by 12, and going on to 15
        // moves by 3. Once met, the threshold is not tested again, so dragging back toward the
        // start still works.
        if (currentDragDistance < dragThreshold) {
            return;
        }
        isDragThresholdMet = true;
    }
    // The first move after the threshold carries the whole way travelled since the press.
    MoveCamera(position - lastInputPosition);
    lastInputPosition = position;
}

void CameraController::EndDrag()
{
    if (!isDragging) {
        return;
    }
    isDragging = false;
    isDragThresholdMet = false;
    currentDragDistance = 0;
    // A drag may leave the camera in the elastic margin. The glide is cancelled here so that it
    // does not work against the pull-back.
    if (enableElasticBounds && !InsideBounds(targetCamera->GetTransform().Position())) {
        isMovingToTarget = false;
        isReturningToBounds = true;
    }
}

void CameraController::MoveCamera(const Vector2& screenDelta)
{
    engine::Camera& camera = *targetCamera;
    Vector3 worldDelta =
        camera.ScreenToWorldPoint({screenDelta.x, screenDelta.y, 0}) - camera.ScreenToWorldPoint({0, 0, 0});
    worldDelta.z = 0;
    // Only the vertical part of a drag moves the view.
    Vector3 next = camera.GetTransform().Position();
    // The camera moves against the drag, so the scene appears to follow the finger.
    next.y -= worldDelta.y * moveSpeed;
    isReturningToBounds = false;
    if (enableBounds) {
        // With an upper y bound of 10 and an elasticRange of 2, a drag can reach 12; without
        // elastic bounds it stops at 10.
        const float margin = enableElasticBounds ? elasticRange : 0;
        next.x = engine::Mathf::Clamp(next.x, minBounds.x - margin, maxBounds.x + margin);
        next.y = engine::Mathf::Clamp(next.y, minBounds.y - margin, maxBounds.y + margin);
    }
    if (InsideBounds(next)) {
        validPosition = next;
    }
    targetPosition = next;
    isMovingToTarget = true;
    // With smoothing on, the camera is not moved here; Glide does it later in the same Update.
    if (!enableSmoothMovement) {
        camera.GetTransform().SetPosition(next);
        isMovingToTarget = false;
    }
}

void CameraController::Zoom(float amount)
{
    // A positive amount shrinks the size and brings the view closer: size 15, zoomSpeed 2 and
    // amount 10 give 15 - 0.2 = 14.8.
    const float size = engine::Mathf::Clamp(currentZoom + zoomSpeed * amount * -0.01f, minZoom, maxZoom);
    targetCamera->SetOrthographicSize(size);
    currentZoom = size;
}

void CameraController::Glide()
{
    engine::Transform& transform = targetCamera->GetTransform();
    const Vector3 position = transform.Position();
    if (Vector3::Distance(position, targetPosition) < kSnapDistance) {
        transform.SetPosition(targetPosition);
        isMovingToTarget = false;
        return;
    }
    // The cap at 1 makes a long frame land on the target instead of passing it. A speed of 5 over
    // 0.02 seconds covers a tenth of the remaining way.
    const float t = engine::Mathf::Clamp(smoothSpeed * engine::Time::DeltaTime(), 0.0f, 1.0f);
    transform.SetPosition(Vector3::Lerp(position, targetPosition, t));
}

void CameraController::PullBack()
{
    engine::Transform& transform = targetCamera->GetTransform();
    const Vector3 goal = ClampedToBounds(transform.Position());
    const float t = engine::Mathf::Clamp(returnSpeed * engine::Time::DeltaTime(), 0.0f, 1.0f);
    const Vector3 position = Vector3::Lerp(transform.Position(), goal, t);
    transform.SetPosition(position);
    if (Vector3::Distance(position, goal) < kSnapDistance) {
        transform.SetPosition(goal);
        isReturningToBounds = false;
        validPosition = goal;
    }
}

bool CameraController::IsOverBlockingObject(const Vector2& position) const
{
    const Vector3 world = targetCamera->ScreenToWorldPoint({position.x, position.y, 0});
    // Only colliders on the layers of blockingLayerMask count; others let the drag begin.
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint({world.x, world.y}, blockingLayerMask);
    if (hit == nullptr) {
        return false;
    }
    const engine::GameObject& object = hit->GetGameObject();
    engine::Log::Info("检测到2D物体: " + object.Name() + ", Layer: " + engine::LayerMask::LayerToName(object.Layer()));
    return true;
}

bool CameraController::IsPointerOverUI()
{
    const engine::EventSystem* events = engine::EventSystem::Current();
    if (events == nullptr) {
        return false;
    }
    // The mouse position also for a touch: the first finger drives it.
    return !events->RaycastAll(Flat(engine::Input::MousePosition())).empty();
}

bool CameraController::InsideBounds(const Vector3& position) const
{
    // The edges count as inside, so a camera resting on one starts no pull-back.
    return position.x >= minBounds.x && position.x <= maxBounds.x && position.y >= minBounds.y &&
           position.y <= maxBounds.y;
}

Vector3 CameraController::ClampedToBounds(const Vector3& position) const
{
    // z passes through unchanged so that the camera keeps its depth.
    return {engine::Mathf::Clamp(position.x, minBounds.x, maxBounds.x),
            engine::Mathf::Clamp(position.y, minBounds.y, maxBounds.y), position.z};
}
