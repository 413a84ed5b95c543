#pragma once
// What a pointer event carries: where the pointer is and was pressed, what it is over and what it
// pressed, and the drag and click state the event system keeps for it between frames.

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class GameObject;

/// Which button a pointer event is for (touches are Left).
enum class PointerButton { Left, Right, Middle };

/// One object under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    /// Where on the object (world space; screen pixels for an overlay canvas).
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;
    /// Distance from the camera along the ray (0 for an overlay canvas).
    float distance = 0.0f;
    /// The camera it was seen through (empty for an overlay canvas).
    Ref<Camera> eventCamera;
    /// True for a UI graphic, false for a collider.
    bool isUi = false;
    bool onOverlayCanvas = false;
    float cameraDepth = 0.0f;
    /// Place of the camera in the frame's drawing order (ties of depth go by enable order).
    int cameraOrder = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    /// Draw order within the UI (later is on top).
    int depth = 0;

    bool IsValid() const { return static_cast<bool>(gameObject); }
};

/// The state of one pointer, passed to every handler of its events.
struct PointerEventData {
    /// -1 for the mouse, else the finger id.
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    Vector2 position;
    /// Movement since the last frame.
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    /// The topmost object under the pointer when it was last looked up.
    RaycastResult pointerCurrentRaycast;
    /// What was under the pointer when it went down.
    RaycastResult pointerPressRaycast;
    /// The object that took the press (its handler), the object hit, and the one being dragged.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = -1.0;
    bool used = false;

    /// The camera the press was seen through (null for an overlay canvas).
    Camera* PressEventCamera() const { return pointerPressRaycast.eventCamera.Get(); }
    /// The camera of the object the pointer is over.
    Camera* EnterEventCamera() const { return pointerCurrentRaycast.eventCamera.Get(); }
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
    void Use() { used = true; }
};

} // namespace engine
