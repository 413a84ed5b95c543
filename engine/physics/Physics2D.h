#pragma once
// 2D queries over the enabled 2D colliders of active objects: point overlap, 2D ray casts, and 3D
// rays (from a camera) meeting the colliders in the plane of their objects.

#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit2D.h"

#include <vector>

namespace engine {

class Collider2D;

namespace Physics2D {

/// A collider on a layer in the mask that contains the point; with several, the one nearest the
/// camera (lowest world z), then the one enabled first. Null when none.
Collider2D* OverlapPoint(const Vector2& point, int layerMask = LayerMask::kDefaultRaycastLayers);
/// Every collider containing the point, in the same order.
std::vector<Collider2D*> OverlapPointAll(const Vector2& point, int layerMask = LayerMask::kDefaultRaycastLayers);
/// The nearest hit of a 2D ray within distance.
RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction, float distance = Mathf::Infinity,
                     int layerMask = LayerMask::kDefaultRaycastLayers);
/// Every hit, nearest first.
std::vector<RaycastHit2D> RaycastAll(const Vector2& origin, const Vector2& direction, float distance = Mathf::Infinity,
                                     int layerMask = LayerMask::kDefaultRaycastLayers);
/// The nearest 2D collider that a 3D ray meets in the plane z = its object's world z.
RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Mathf::Infinity,
                                int layerMask = LayerMask::kDefaultRaycastLayers);
/// Every such meeting, nearest first.
std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance = Mathf::Infinity,
                                                int layerMask = LayerMask::kDefaultRaycastLayers);

} // namespace Physics2D

} // namespace engine
