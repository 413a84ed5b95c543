#pragma once
// Pointer releases over 2D colliders in the scene: when the primary pointer goes up, the ray of the
// main camera through the pointer finds the nearest 2D collider it meets (in its object's plane), and
// every component on that object that takes the release gets it. Runs once a frame in the frame's
// input step, after the event system. No main camera or nothing met: nothing happens.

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

namespace ColliderPointerEvents {

/// Delivers this frame's release, if the primary pointer went up (called by Application::Tick).
void DispatchReleases();
/// Delivers a release at a screen point now (what DispatchReleases does with the pointer's position).
void ReleaseAt(const Vector2& screenPoint);

} // namespace ColliderPointerEvents

} // namespace engine
