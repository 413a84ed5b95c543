#pragma once
// 3D queries over the enabled colliders of active objects: nearest-hit and all-hit ray casts.

#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <vector>

namespace engine {

namespace Physics {

/// The nearest hit along the ray within maxDistance among colliders on layers in the mask; equally
/// near hits go to the collider enabled first.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
             int layerMask = LayerMask::kDefaultRaycastLayers);
/// Every hit, nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                   int layerMask = LayerMask::kDefaultRaycastLayers);

} // namespace Physics

} // namespace engine
