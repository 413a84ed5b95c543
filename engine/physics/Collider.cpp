#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"

#include <cstddef>
#include <vector>

namespace engine {

// The enabled colliders in enable order. A disabled or destroyed collider leaves a hole at its slot;
// holes are closed, in order, when the list is next read.
struct ColliderRegistry {
    std::vector<Collider*> slots;
    std::size_t holes = 0;

    static ColliderRegistry& Get()
    {
        // Never destroyed: colliders of objects freed at exit still leave their slot.
        static ColliderRegistry& registry = *new ColliderRegistry;
        return registry;
    }

    void Compact()
    {
        if (holes == 0) {
            return;
        }
        std::size_t kept = 0;
        for (Collider* collider : slots) {
            if (collider != nullptr) {
                collider->m_Runtime.registrySlot = kept;
                slots[kept++] = collider;
            }
        }
        slots.resize(kept);
        holes = 0;
    }
};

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

Collider::~Collider() { Unregister(); }

std::vector<Collider*> Collider::EnabledColliders()
{
    ColliderRegistry& registry = ColliderRegistry::Get();
    registry.Compact();
    std::vector<Collider*> result;
    result.reserve(registry.slots.size());
    for (Collider* collider : registry.slots) {
        if (collider->IsActiveAndEnabled()) {
            result.push_back(collider);
        }
    }
    return result;
}

void Collider::OnEnable()
{
    if (m_Runtime.registrySlot != kUnregistered) {
        return;
    }
    ColliderRegistry& registry = ColliderRegistry::Get();
    m_Runtime.registrySlot = registry.slots.size();
    registry.slots.push_back(this);
}

void Collider::OnDisable() { Unregister(); }

void Collider::Unregister()
{
    if (m_Runtime.registrySlot == kUnregistered) {
        return;
    }
    ColliderRegistry& registry = ColliderRegistry::Get();
    registry.slots[m_Runtime.registrySlot] = nullptr;
    ++registry.holes;
    m_Runtime.registrySlot = kUnregistered;
    // Closing the holes once they are half the list keeps each disable constant time on average.
    if (registry.holes > 64 && registry.holes * 2 > registry.slots.size()) {
        registry.Compact();
    }
}

void Collider::ReadTemplate(TemplateReader& reader, Collider& collider)
{
    reader("isTrigger", collider.m_Fields.isTrigger);
}

} // namespace engine
