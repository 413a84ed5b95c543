#pragma once
// BoxCollider2D: a rectangle of the given size around the offset, in local units.

#include "engine/physics/Collider2D.h"

namespace engine {

/// A rectangular 2D collider.
class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D& other) = default;

    const Vector2& Size() const { return m_Size; }
    void SetSize(const Vector2& size)
    {
        m_Size = size;
        MarkShapeChanged();
    }

    /// Template fields: size, offset, isTrigger.
    static void ReadTemplate(TemplateReader& reader, BoxCollider2D& collider);

protected:
    std::vector<Vector2> WorldPolygon() const override;

private:
    Vector2 m_Size = Vector2::One();
};

} // namespace engine
