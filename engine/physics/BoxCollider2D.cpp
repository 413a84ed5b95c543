/*
 * Supplies the rectangle's four world corners, from which the base class answers point tests, ray
 * casts and bounds.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/resources/ComponentRegistry.h"

namespace engine {

std::vector<Vector2> BoxCollider2D::WorldPolygon() const
{
    // Size (2, 1) puts the corners at x ±1 and y ±0.5 around the offset.
    const Vector2 half = m_Fields.size * 0.5f;
    return {ToWorld({-half.x, -half.y}), ToWorld({half.x, -half.y}), ToWorld({half.x, half.y}),
            ToWorld({-half.x, half.y})};
}

void BoxCollider2D::ReadTemplate(TemplateReader& reader, BoxCollider2D& collider)
{
    Collider2D::ReadTemplate(reader, collider);
    reader("size", collider.m_Fields.size);
}

} // namespace engine
