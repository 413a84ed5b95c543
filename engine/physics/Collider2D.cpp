/*
 * Gates point tests and ray casts on the collider being active, then hands them to virtual
 * world-space methods, whose default versions work on the outline from WorldPolygon. It also keeps
 * one list of enabled colliders shared by all instances: OnEnable appends, OnDisable removes, and
 * EnabledColliders returns the active ones.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Shapes2D.h"
#include "engine/physics2d/PhysicsMaterial2D.h"
#include "engine/resources/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::vector<Ref<Collider2D>>& Registry()
{
    static std::vector<Ref<Collider2D>> colliders;
    return colliders;
}

} // namespace

bool Collider2D::OverlapPoint(const Vector2& point) const { return IsActiveAndEnabled() && ContainsWorld(point); }

bool Collider2D::Raycast(const Vector2& origin, const Vector2& direction, float distance, RaycastHit2D& hit) const
{
    // RaycastWorld relies on a unit direction: only then is the hit distance a world length,
    // whatever length the caller passed. A direction that normalises to zero is refused below.
    const Vector2 unit = direction.Normalized();
    if (!IsActiveAndEnabled() || unit.SqrMagnitude() == 0.0f || distance < 0.0f) {
        return false;
    }
    if (!RaycastWorld(origin, unit, distance, hit)) {
        return false;
    }
    hit.collider = Ref<Collider2D>(const_cast<Collider2D*>(this));
    // A hit at 2 of 8 units gives 0.25. A zero distance is singled out because it would be a
    // division by zero.
    hit.fraction = std::isinf(distance) || distance == 0.0f ? 0.0f : hit.distance / distance;
    return true;
}

Bounds Collider2D::GetBounds() const { return WorldBounds(); }

bool Collider2D::ContainsWorld(const Vector2& point) const { return shapes2d::PathsContain({WorldPolygon()}, point); }

bool Collider2D::RaycastWorld(const Vector2& origin, const Vector2& direction, float distance, RaycastHit2D& hit) const
{
    return shapes2d::RaycastPaths({WorldPolygon()}, origin, direction, distance, hit);
}

Bounds Collider2D::WorldBounds() const { return shapes2d::PathsBounds({WorldPolygon()}, GetTransform().Position().z); }

Vector2 Collider2D::ToWorld(const Vector2& local) const
{
    // The offset is added before the transform is applied, so it turns and scales with the object.
    return Vector2(
        GetTransform().TransformPoint(Vector3(local.x + m_Fields.offset.x, local.y + m_Fields.offset.y, 0.0f)));
}

std::vector<Collider2D*> Collider2D::EnabledColliders()
{
    auto& registry = Registry();
    // Refs that no longer point to a collider must go before the loop below dereferences them.
    // Erasing this way keeps the order of the rest, and so the enable order.
    registry.erase(std::remove_if(registry.begin(), registry.end(), [](const Ref<Collider2D>& c) { return !c; }),
                   registry.end());
    std::vector<Collider2D*> result;
    result.reserve(registry.size());
    for (const Ref<Collider2D>& collider : registry) {
        if (collider->IsActiveAndEnabled()) {
            result.push_back(collider.Get());
        }
    }
    return result;
}

void Collider2D::OnEnable()
{
    auto& registry = Registry();
    // A collider already listed is not added again, otherwise queries would see it twice.
    if (std::none_of(registry.begin(), registry.end(), [this](const Ref<Collider2D>& c) { return c.Get() == this; })) {
        registry.emplace_back(this);
    }
}

void Collider2D::OnDisable()
{
    auto& registry = Registry();
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [this](const Ref<Collider2D>& c) { return !c || c.Get() == this; }),
                   registry.end());
}

void Collider2D::ReadTemplate(TemplateReader& reader, Collider2D& collider)
{
    reader("offset", collider.m_Fields.offset)("isTrigger", collider.m_Fields.isTrigger);
    if (const Json* material = reader.Take("sharedMaterial")) {
        std::string error;
        std::optional<PhysicsMaterial2D> read = PhysicsMaterial2D::FromJson(*material, &error);
        // A material that cannot be read is reported through the reader, and the collider keeps
        // the one it had.
        if (!read) {
            reader.Fail("sharedMaterial: " + error);
            return;
        }
        // Going through the setter also raises the material version, which a direct write to the
        // field would not.
        collider.SetSharedMaterial(std::make_shared<const PhysicsMaterial2D>(*read));
    }
}

} // namespace engine
