#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<Ref<Collider>>& Registry()
{
    static std::vector<Ref<Collider>> colliders;
    return colliders;
}

} // namespace

Vector3 Collider::ClosestPoint(const Vector3& position) const
{
    if (!IsActiveAndEnabled()) {
        return position;
    }
    return ClosestPointOnShape(position);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const
{
    if (!IsActiveAndEnabled()) {
        return false;
    }
    return RaycastShape(ray, hit, maxDistance);
}

std::vector<Collider*> Collider::EnabledColliders()
{
    auto& registry = Registry();
    registry.erase(std::remove_if(registry.begin(), registry.end(), [](const Ref<Collider>& c) { return !c; }),
                   registry.end());
    std::vector<Collider*> result;
    result.reserve(registry.size());
    for (const Ref<Collider>& collider : registry) {
        if (collider->IsActiveAndEnabled()) {
            result.push_back(collider.Get());
        }
    }
    return result;
}

void Collider::OnEnable()
{
    auto& registry = Registry();
    if (std::none_of(registry.begin(), registry.end(), [this](const Ref<Collider>& c) { return c.Get() == this; })) {
        registry.emplace_back(this);
    }
}

void Collider::OnDisable()
{
    auto& registry = Registry();
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [this](const Ref<Collider>& c) { return !c || c.Get() == this; }),
                   registry.end());
}

void Collider::ReadTemplate(TemplateReader& reader, Collider& collider) { reader("isTrigger", collider.m_IsTrigger); }

} // namespace engine
