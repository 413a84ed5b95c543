#pragma once
// Axis-aligned 3D box by centre and half-size, with the ray and point queries colliders need.

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

/// An axis-aligned box.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    Bounds() = default;
    /// From centre and full size.
    Bounds(const Vector3& centerValue, const Vector3& size) : center(centerValue), extents(size * 0.5f) {}

    Vector3 Size() const { return extents * 2.0f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max);

    /// True when the point is inside or on the surface.
    bool Contains(const Vector3& point) const;
    /// Grows to include the point.
    void Encapsulate(const Vector3& point);
    /// Grows to include another box.
    void Encapsulate(const Bounds& other);
    /// Grows by amount in every direction (full size change).
    void Expand(float amount);
    bool Intersects(const Bounds& other) const;
    /// The point of the box nearest to point (the point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
    /// Squared distance from the box to the point (0 inside).
    float SqrDistance(const Vector3& point) const;
    /// Distance along the ray to the first entry into the box (0 when the origin is inside).
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const;
};

} // namespace engine
