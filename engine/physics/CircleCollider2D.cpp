/*
 * Answers point, ray and bounds queries for a circle from its world centre and radius, in place of
 * the outline that the base class works on. Both values are derived from the transform on every
 * query, so moving or scaling the object needs no update here.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector2 CircleCollider2D::WorldCenter() const { return ToWorld(Vector2::Zero()); }

float CircleCollider2D::WorldRadius() const
{
    const Vector3 scale = GetTransform().LossyScale();
    // The larger scale wins, so the shape stays round: radius 0.5 with scale (2, -3) gives 0.5 * 3
    // = 1.5.
    return std::fabs(m_Fields.radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
}

bool CircleCollider2D::ContainsWorld(const Vector2& point) const
{
    const float r = WorldRadius();
    return (point - WorldCenter()).SqrMagnitude() <= r * r + 1e-10f;
}

bool CircleCollider2D::RaycastWorld(const Vector2& origin, const Vector2& direction, float distance,
                                    RaycastHit2D& hit) const
{
    const Vector2 center = WorldCenter();
    const float r = WorldRadius();
    if (ContainsWorld(origin)) {
        hit.point = origin;
        // No edge is crossed when the ray starts inside, so the normal simply faces back along the
        // ray.
        hit.normal = -direction;
        hit.distance = 0.0f;
        return true;
    }
    // |origin + t d - c|^2 = r^2 with |d| = 1.
    const Vector2 m = origin - center;
    const float b = Vector2::Dot(m, direction);
    const float c = m.SqrMagnitude() - r * r;
    // From (-3, 0) along (1, 0) to a unit circle at the origin, b = -3 and c = 8, so the
    // discriminant is 1 and t = 3 - 1 = 2.
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) {
        return false;
    }
    const float t = -b - std::sqrt(discriminant);
    if (t < 0.0f || t > distance) {
        return false;
    }
    hit.distance = t;
    hit.point = origin + direction * t;
    hit.normal = (hit.point - center).Normalized();
    return true;
}

Bounds CircleCollider2D::WorldBounds() const
{
    const Vector2 center = WorldCenter();
    const float r = WorldRadius();
    const float z = GetTransform().Position().z;
    Bounds bounds;
    bounds.SetMinMax(Vector3(center.x - r, center.y - r, z), Vector3(center.x + r, center.y + r, z));
    return bounds;
}

void CircleCollider2D::ReadTemplate(TemplateReader& reader, CircleCollider2D& collider)
{
    Collider2D::ReadTemplate(reader, collider);
    reader("radius", collider.m_Fields.radius);
}

} // namespace engine
