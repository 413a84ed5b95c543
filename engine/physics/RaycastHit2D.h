#pragma once
// The result of a 2D ray cast or of a 3D ray meeting 2D colliders.

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;

/// Where a ray met a 2D collider; tests false when nothing was hit.
struct RaycastHit2D {
    Ref<Collider2D> collider;
    /// World point (x, y) of the hit.
    Vector2 point;
    /// Surface normal at the hit (against the ray when it started inside).
    Vector2 normal;
    /// Distance along the ray.
    float distance = 0.0f;
    /// Distance as a share of the cast's length (0 for an unbounded cast).
    float fraction = 0.0f;

    explicit operator bool() const { return static_cast<bool>(collider); }
};

} // namespace engine
