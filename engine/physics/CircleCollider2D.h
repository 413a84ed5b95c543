#pragma once
// CircleCollider2D: a circle around the offset; its radius grows with the larger of the object's
// x and y scale.

#include "engine/physics/Collider2D.h"

namespace engine {

/// A circular 2D collider.
class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    CircleCollider2D(const CircleCollider2D& other) = default;

    float Radius() const { return m_Fields.radius; }
    void SetRadius(float radius)
    {
        m_Fields.radius = radius;
        MarkShapeChanged();
    }

    /// Template fields: radius, offset, isTrigger.
    static void ReadTemplate(TemplateReader& reader, CircleCollider2D& collider);

protected:
    std::vector<Vector2> WorldPolygon() const override { return {}; }
    bool ContainsWorld(const Vector2& point) const override;
    bool RaycastWorld(const Vector2& origin, const Vector2& direction, float distance,
                      RaycastHit2D& hit) const override;
    Bounds WorldBounds() const override;

private:
    Vector2 WorldCenter() const;
    float WorldRadius() const;

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        float radius = 0.5f;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
};

} // namespace engine
