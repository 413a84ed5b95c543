/*
 * Answers 2D queries by filtering the enabled colliders by layer, asking each one that is left,
 * and sorting the answers. The single-result queries take the front of the matching All query, so
 * both follow one order. Sorts are stable, which leaves ties in the order of the enabled list. A
 * 3D ray is first brought down to a point on each collider's own z plane and then treated as a
 * point overlap.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider2D.h"

#include <algorithm>

namespace engine::Physics2D {

namespace {

std::vector<Collider2D*> InMask(int layerMask)
{
    // Filtering happens in this local vector; remove_if keeps the order of the colliders that
    // stay, and the later tie-breaking rests on that order.
    std::vector<Collider2D*> colliders = Collider2D::EnabledColliders();
    colliders.erase(std::remove_if(colliders.begin(), colliders.end(),
                                   [layerMask](Collider2D* c) {
                                       return !LayerMask::Contains(layerMask, c->GetGameObject().Layer());
                                   }),
                    colliders.end());
    return colliders;
}

} // namespace

std::vector<Collider2D*> OverlapPointAll(const Vector2& point, int layerMask)
{
    std::vector<Collider2D*> found;
    for (Collider2D* collider : InMask(layerMask)) {
        if (collider->OverlapPoint(point)) {
            found.push_back(collider);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](Collider2D* a, Collider2D* b) {
        return a->GetTransform().Position().z < b->GetTransform().Position().z;
    });
    return found;
}

Collider2D* OverlapPoint(const Vector2& point, int layerMask)
{
    const std::vector<Collider2D*> found = OverlapPointAll(point, layerMask);
    return found.empty() ? nullptr : found.front();
}

std::vector<RaycastHit2D> RaycastAll(const Vector2& origin, const Vector2& direction, float distance, int layerMask)
{
    std::vector<RaycastHit2D> hits;
    for (Collider2D* collider : InMask(layerMask)) {
        RaycastHit2D hit;
        if (collider->Raycast(origin, direction, distance, hit)) {
            hits.push_back(hit);
        }
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
}

RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction, float distance, int layerMask)
{
    const std::vector<RaycastHit2D> hits = RaycastAll(origin, direction, distance, layerMask);
    // The default hit has no collider, so it tests false and callers can use the result directly
    // as a condition.
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance, int layerMask)
{
    std::vector<RaycastHit2D> hits;
    for (Collider2D* collider : InMask(layerMask)) {
        // Each collider gets its own plane because objects may lie at different depths; one ray
        // can thus meet them at different x and y.
        const float z = collider->GetTransform().Position().z;
        const Plane plane(Vector3::Back(), Vector3(0.0f, 0.0f, z));
        float enter = 0.0f;
        if (!plane.Raycast(ray, enter) || enter > distance) {
            continue;
        }
        const Vector3 point = ray.GetPoint(enter);
        if (collider->OverlapPoint(Vector2(point))) {
            RaycastHit2D hit;
            hit.collider = Ref<Collider2D>(collider);
            hit.point = Vector2(point);
            // The point lies on the face of a flat shape, not on its outline, so the reversed ray
            // direction, flattened to x and y, stands in for an edge normal.
            hit.normal = Vector2(-ray.direction.x, -ray.direction.y).Normalized();
            hit.distance = enter;
            // A hit at 5 on a cast of length 20 gives 0.25. Zero and infinite lengths have no
            // usable share and give 0.
            hit.fraction = distance > 0.0f && distance < Mathf::Infinity ? enter / distance : 0.0f;
            hits.push_back(hit);
        }
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
}

RaycastHit2D GetRayIntersection(const Ray& ray, float distance, int layerMask)
{
    const std::vector<RaycastHit2D> hits = GetRayIntersectionAll(ray, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

} // namespace engine::Physics2D
