#pragma once
// BoxCollider2D: a rectangle of the given size around the offset, in local units.

#include "engine/physics/Collider2D.h"

namespace engine {

/// A rectangular 2D collider.
class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D& other) = default;

    const Vector2& Size() const { return m_Fields.size; }
    void SetSize(const Vector2& size)
    {
        m_Fields.size = size;
        MarkShapeChanged();
    }

    /// Template fields: size, offset, isTrigger.
    static void ReadTemplate(TemplateReader& reader, BoxCollider2D& collider);

protected:
    std::vector<Vector2> WorldPolygon() const override;

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        Vector2 size = Vector2::One();

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
};

} // namespace engine
