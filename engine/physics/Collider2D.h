#pragma once
// Collider2D: a flat shape in the x-y plane of the world, placed by its object's transform (its
// local points are carried to the world and z is dropped). Only enabled colliders on active objects
// take part in Physics2D queries.

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/physics/RaycastHit2D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class TemplateReader;
struct PhysicsMaterial2D;

/// Base of the 2D colliders.
class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other) = default;

    /// Shift of the shape in local units.
    const Vector2& Offset() const { return m_Fields.offset; }
    void SetOffset(const Vector2& offset)
    {
        m_Fields.offset = offset;
        MarkShapeChanged();
    }
    bool IsTrigger() const { return m_Fields.isTrigger; }
    void SetIsTrigger(bool value)
    {
        m_Fields.isTrigger = value;
        MarkShapeChanged();
    }

    /// Friction and bounciness in the 2D simulation; null is the default material. Shared: changing
    /// the material's values later does not reach the simulation, setting it again does.
    const std::shared_ptr<const PhysicsMaterial2D>& SharedMaterial() const { return m_Fields.sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<const PhysicsMaterial2D> material)
    {
        m_Fields.sharedMaterial = std::move(material);
        ++m_MaterialVersion;
    }
    /// Counters the 2D simulation compares to pick up changes made by code.
    std::uint32_t ShapeVersion() const { return m_ShapeVersion; }
    std::uint32_t MaterialVersion() const { return m_MaterialVersion; }

    /// True when the world point lies inside or on the shape (false while disabled or inactive).
    bool OverlapPoint(const Vector2& point) const;
    /// The first hit of a 2D ray within distance; a ray that starts inside hits at distance 0.
    bool Raycast(const Vector2& origin, const Vector2& direction, float distance, RaycastHit2D& hit) const;
    /// World box around the shape (z is the object's world z, zero depth).
    Bounds GetBounds() const;

    /// Every enabled 2D collider on an active object, in enable order.
    static std::vector<Collider2D*> EnabledColliders();

    /// Template fields: offset, isTrigger, sharedMaterial ({"friction", "bounciness"}).
    static void ReadTemplate(TemplateReader& reader, Collider2D& collider);

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// The outline in world x-y, counter-clockwise or not; circles answer nothing here.
    virtual std::vector<Vector2> WorldPolygon() const = 0;
    /// Circles override these three.
    virtual bool ContainsWorld(const Vector2& point) const;
    virtual bool RaycastWorld(const Vector2& origin, const Vector2& direction, float distance, RaycastHit2D& hit) const;
    virtual Bounds WorldBounds() const;

    /// A local point of the shape in world x-y.
    Vector2 ToWorld(const Vector2& local) const;
    void MarkShapeChanged() { ++m_ShapeVersion; }

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        Vector2 offset;
        bool isTrigger = false;
        std::shared_ptr<const PhysicsMaterial2D> sharedMaterial;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    std::uint32_t m_ShapeVersion = 0;
    std::uint32_t m_MaterialVersion = 0;
};

} // namespace engine
