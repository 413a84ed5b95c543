#pragma once
// Screen points and UI rectangles: where a screen point falls on a rectangle's plane as seen through
// a camera (null camera: a screen-overlay canvas, whose world units are screen pixels).

#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

namespace RectTransformUtility {

/// The ray through a screen point: from the camera, or straight into the screen without one.
Ray ScreenPointToRay(const Camera* camera, const Vector2& screenPoint);
/// Screen point of a world point (its x and y without a camera).
Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
/// The world point under the screen point on the rectangle's plane; false when the ray misses the
/// plane (parallel, or the plane is behind).
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint, const Camera* camera,
                                        Vector3& world);
/// The same point in the rectangle's local space (x, y); false when not on the plane. Points outside
/// the rectangle still get their local coordinates.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint, const Camera* camera,
                                        Vector2& local);
/// True when the screen point falls inside the rectangle (edges included).
bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint, const Camera* camera);

} // namespace RectTransformUtility

} // namespace engine
