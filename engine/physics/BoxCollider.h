#pragma once
// BoxCollider: a box in the object's local space (centre and size), turned and scaled with it.

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

/// A local-space box collider.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& other) = default;

    const Vector3& Center() const { return m_Fields.center; }
    void SetCenter(const Vector3& center) { m_Fields.center = center; }
    const Vector3& Size() const { return m_Fields.size; }
    void SetSize(const Vector3& size) { m_Fields.size = size; }

    Bounds GetBounds() const override;

    /// Template fields: center, size, isTrigger.
    static void ReadTemplate(TemplateReader& reader, BoxCollider& collider);

protected:
    Vector3 ClosestPointOnShape(const Vector3& position) const override;
    bool RaycastShape(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        Vector3 center;
        Vector3 size = Vector3::One();

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
};

} // namespace engine
