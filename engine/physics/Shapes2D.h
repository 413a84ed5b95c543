#pragma once
// Flat shape tests shared by the 2D colliders: closed outlines filled by the even-odd rule.

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/physics/RaycastHit2D.h"

#include <vector>

namespace engine::shapes2d {

using Paths = std::vector<std::vector<Vector2>>;

/// Inside by the even-odd rule, or on an edge.
bool PathsContain(const Paths& paths, const Vector2& point);
/// The nearest edge crossing of a ray with a unit direction within distance; a ray that starts
/// inside hits at once, with the normal against the ray. Fills point, normal and distance.
bool RaycastPaths(const Paths& paths, const Vector2& origin, const Vector2& direction, float distance,
                  RaycastHit2D& hit);
/// The box around every point, at depth z.
Bounds PathsBounds(const Paths& paths, float z);

} // namespace engine::shapes2d
