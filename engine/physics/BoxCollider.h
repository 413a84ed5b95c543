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

    const Vector3& Center() const { return m_Center; }
    void SetCenter(const Vector3& center) { m_Center = center; }
    const Vector3& Size() const { return m_Size; }
    void SetSize(const Vector3& size) { m_Size = size; }

    Bounds GetBounds() const override;

    /// Template fields: center, size, isTrigger.
    static void ReadTemplate(TemplateReader& reader, BoxCollider& collider);

protected:
    Vector3 ClosestPointOnShape(const Vector3& position) const override;
    bool RaycastShape(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

private:
    Vector3 m_Center;
    Vector3 m_Size = Vector3::One();
};

} // namespace engine
