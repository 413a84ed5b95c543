#pragma once
// Pointer messages of 2D colliders in the scene. When the primary pointer goes down or up, the ray of
// the main camera through the pointer finds the nearest 2D collider it meets (in its object's plane).
// A press goes to every component on that object that takes presses, and the release of that press
// goes to the same components wherever the pointer is then. A release also goes to the components of
// the collider under it that take releases over colliders. UI above the collider does not stop either:
// receivers that care test the UI themselves. Runs once a frame in the frame's input step, after the
// event system. No main camera or nothing met: nothing happens.

#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;

/// Implemented by a component that wants the primary pointer's release over its object's 2D collider.
class IPointerReleaseOverColliderHandler {
public:
    virtual ~IPointerReleaseOverColliderHandler() = default;
    /// The pointer went up over collider, a 2D collider on the handler's object.
    virtual void OnPointerReleaseOverCollider(Collider2D& collider) = 0;
};

/// Implemented by a component that wants presses on its object's 2D collider and the end of each.
class IPointerPressOnColliderHandler {
public:
    virtual ~IPointerPressOnColliderHandler() = default;
    /// The primary pointer went down over collider, a 2D collider on the handler's object.
    virtual void OnPointerPressOnCollider(Collider2D& collider) = 0;
    /// The press that began on this object ended (the pointer went up anywhere).
    virtual void OnPointerPressReleased() = 0;
};

namespace ColliderPointerEvents {

/// Delivers this frame's press or release, if the primary pointer went down or up (called by
/// Application::Tick).
void DispatchReleases();
/// Delivers a press at a screen point now.
void PressAt(const Vector2& screenPoint);
/// Delivers a release at a screen point now (what DispatchReleases does with the pointer's position).
void ReleaseAt(const Vector2& screenPoint);

} // namespace ColliderPointerEvents

} // namespace engine
