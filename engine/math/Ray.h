#pragma once
// Rays and planes for picking.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A half-line; the direction is kept normalised.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    Ray() = default;
    Ray(const Vector3& originValue, const Vector3& directionValue)
        : origin(originValue), direction(directionValue.Normalized())
    {}

    /// origin + direction * distance.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// A 2D half-line (2D colliders).
struct Ray2D {
    Vector2 origin;
    Vector2 direction = Vector2::Right();

    Ray2D() = default;
    Ray2D(const Vector2& originValue, const Vector2& directionValue)
        : origin(originValue), direction(directionValue.Normalized())
    {}
    Vector2 GetPoint(float distance) const { return origin + direction * distance; }
};

/// A plane: points p with Dot(normal, p) + distance == 0.
struct Plane {
    Vector3 normal = Vector3::Up();
    float distance = 0.0f;

    Plane() = default;
    /// Through a point with a normal.
    Plane(const Vector3& inNormal, const Vector3& inPoint);
    /// Through three points, facing by their winding.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    /// Signed distance from the plane to a point.
    float GetDistanceToPoint(const Vector3& point) const;
    /// Distance along the ray to the plane; false when the ray is parallel or the plane lies behind.
    bool Raycast(const Ray& ray, float& enter) const;
    Vector3 ClosestPointOnPlane(const Vector3& point) const;
};

} // namespace engine
