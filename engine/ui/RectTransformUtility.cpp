/*
 * Turns screen points into points on a rectangle's plane and tests whether they fall inside the
 * rectangle. Each query builds on the one before: a ray through the screen point, its hit on the
 * plane, that hit in local space, then a comparison with the rectangle's edges. A miss travels
 * back up the chain as false. Nothing is stored between calls.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine::RectTransformUtility {

Ray ScreenPointToRay(const Camera* camera, const Vector2& screenPoint)
{
    if (camera != nullptr) {
        return camera->ScreenPointToRay(screenPoint);
    }
    // Overlay canvases live at screen-pixel coordinates; look at them from in front.
    return Ray(Vector3(screenPoint.x, screenPoint.y, -100.0f), Vector3::Forward());
}

Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world)
{
    if (camera == nullptr) {
        return {world.x, world.y};
    }
    return Vector2(camera->WorldToScreenPoint(world));
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint, const Camera* camera,
                                        Vector3& world)
{
    const Ray ray = ScreenPointToRay(camera, screenPoint);
    // The plane takes its normal from rotation alone, so the rectangle's size and scale do not
    // limit where a ray may hit.
    const Plane plane(rect.Rotation() * Vector3::Back(), rect.Position());
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter)) {
        return false;
    }
    world = ray.GetPoint(enter);
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint, const Camera* camera,
                                        Vector2& local)
{
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) {
        // Zero is also a valid local point, so only the return value tells a miss from a hit
        // there.
        local = Vector2::Zero();
        return false;
    }
    local = Vector2(rect.InverseTransformPoint(world));
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint, const Camera* camera)
{
    // A rectangle scaled to nothing covers no point; its singular matrix would map every point to its
    // centre.
    const Vector3 scale = rect.LossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f) {
        return false;
    }
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) {
        return false;
    }
    const Rect r = rect.GetRect();
    // Edges count as inside: with x running from -50 to 50, a local x of exactly 50 passes.
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

} // namespace engine::RectTransformUtility
