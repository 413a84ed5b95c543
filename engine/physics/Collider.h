#pragma once
// Collider: a 3D shape on an object that ray casts and closest-point queries see. Only enabled
// colliders on objects active in the hierarchy take part in Physics queries.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

#include <vector>

namespace engine {

class TemplateReader;

/// Base of the 3D colliders.
class Collider : public Component {
public:
    Collider() = default;
    /// A copy is a collider of its own: it is not registered until it is enabled.
    Collider(const Collider& other) = default;

    /// A trigger is still hit by ray casts (as the game's queries expect) but marks no solid.
    bool IsTrigger() const { return m_Fields.isTrigger; }
    void SetIsTrigger(bool value) { m_Fields.isTrigger = value; }

    /// The world-space box around the shape.
    virtual Bounds GetBounds() const = 0;
    /// The point of the shape nearest to a world point (the point itself when inside). A disabled
    /// collider, or one on an inactive object, answers the point itself.
    Vector3 ClosestPoint(const Vector3& position) const;
    /// The first hit of a ray on this shape within maxDistance; a ray that starts inside misses.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    /// Every enabled collider on an active object, in enable order.
    static std::vector<Collider*> EnabledColliders();

    ~Collider() override;

    /// Template field: isTrigger.
    static void ReadTemplate(TemplateReader& reader, Collider& collider);

protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual Vector3 ClosestPointOnShape(const Vector3& position) const = 0;
    virtual bool RaycastShape(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        bool isTrigger = false;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    // Where this collider stands in the registry of enabled colliders, or none: enabling and disabling
    // cost the same however many colliders a level holds.
    static constexpr std::size_t kUnregistered = static_cast<std::size_t>(-1);
    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        std::size_t registrySlot = kUnregistered;
    };
    RuntimeOnly<Runtime> m_Runtime;
    void Unregister();
    friend struct ColliderRegistry;
};

} // namespace engine
