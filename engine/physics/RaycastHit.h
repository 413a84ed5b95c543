#pragma once
// The result of a 3D ray cast.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;

/// Where a ray met a collider.
struct RaycastHit {
    Ref<Collider> collider;
    /// World point of the hit.
    Vector3 point;
    /// World surface normal at the hit.
    Vector3 normal;
    /// Distance along the ray.
    float distance = 0.0f;
};

} // namespace engine
