#pragma once
// PolygonCollider2D: one or more closed outlines of local points (even-odd filled, so an inner path
// makes a hole).

#include "engine/physics/Collider2D.h"

namespace engine {

/// A polygonal 2D collider.
class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D();
    PolygonCollider2D(const PolygonCollider2D& other) = default;

    /// The first path.
    const std::vector<Vector2>& Points() const;
    /// Replaces the shape by one path.
    void SetPoints(std::vector<Vector2> points);
    std::size_t PathCount() const { return m_Fields.paths.size(); }
    /// A path by index (empty for a bad index).
    const std::vector<Vector2>& GetPath(std::size_t index) const;
    /// Sets a path, adding empty paths up to it.
    void SetPath(std::size_t index, std::vector<Vector2> points);
    void SetPathCount(std::size_t count)
    {
        m_Fields.paths.resize(count);
        MarkShapeChanged();
    }

    /// Template fields: points (one path) or paths (list of paths), offset, isTrigger.
    static void ReadTemplate(TemplateReader& reader, PolygonCollider2D& collider);

protected:
    std::vector<Vector2> WorldPolygon() const override;
    bool ContainsWorld(const Vector2& point) const override;
    bool RaycastWorld(const Vector2& origin, const Vector2& direction, float distance,
                      RaycastHit2D& hit) const override;
    Bounds WorldBounds() const override;

private:
    std::vector<std::vector<Vector2>> WorldPaths() const;

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        // A new polygon collider is a unit square, so that it is usable before its points are set.
        std::vector<std::vector<Vector2>> paths{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
};

} // namespace engine
