/*
 * Answers 3D ray queries by walking the enabled colliders, skipping those whose object's layer is
 * outside the mask and letting the rest test the ray themselves. The nearest-hit query keeps a
 * running best; the all-hits query collects and sorts.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace engine::Physics {

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask)
{
    bool found = false;
    for (Collider* collider : Collider::EnabledColliders()) {
        if (!LayerMask::Contains(layerMask, collider->GetGameObject().Layer())) {
            continue;
        }
        RaycastHit candidate;
        // hit still holds the caller's data until the first match, so its distance counts only
        // once found is set. On a miss hit stays as it was.
        if (collider->Raycast(ray, candidate, maxDistance) && (!found || candidate.distance < hit.distance)) {
            hit = candidate;
            found = true;
        }
    }
    return found;
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask)
{
    std::vector<RaycastHit> hits;
    for (Collider* collider : Collider::EnabledColliders()) {
        if (!LayerMask::Contains(layerMask, collider->GetGameObject().Layer())) {
            continue;
        }
        RaycastHit candidate;
        if (collider->Raycast(ray, candidate, maxDistance)) {
            hits.push_back(candidate);
        }
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

} // namespace engine::Physics
