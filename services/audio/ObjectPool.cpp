/*
 * Keeps idle copies of a template in a first-in, first-out queue. Awake fills it, GetObject takes
 * from its front or creates a copy, and ReturnObject appends to its back. Copies carry a
 * PooledObject naming this pool, which is how a player finds its way back.
 */
#include "services/audio/ObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Templates.h"

#include <algorithm>

namespace Kestrel::Audio {

void ObjectPool::ReadTemplate(engine::TemplateReader& reader, ObjectPool& pool)
{
    reader("template", pool.Template)("initialSize", pool.InitialSize);
}

void ObjectPool::Awake()
{
    for (std::int32_t i = 0; i < InitialSize; ++i) {
        if (engine::GameObject* copy = CreateCopy()) {
            copy->SetActive(false);
            instances.emplace_back(copy);
        }
    }
}

engine::GameObject* ObjectPool::CreateCopy()
{
    engine::GameObject* copy = engine::Instantiate(Template, &GetGameObject());
    // A template that yields no object gives null, which GetObject passes on to its caller.
    if (copy != nullptr) {
        copy->GetOrAddComponent<PooledObject>().Pool = this;
    }
    return copy;
}

engine::GameObject* ObjectPool::GetObject()
{
    engine::GameObject* object = nullptr;
    // Entries whose object is gone give null and are dropped until a live copy turns up or the
    // queue is empty.
    while (!instances.empty() && object == nullptr) {
        object = instances.front().Get();
        instances.pop_front();
    }
    if (object == nullptr) {
        object = CreateCopy();
    }
    if (object != nullptr) {
        object->SetActive(true);
    }
    return object;
}

void ObjectPool::ReturnObject(engine::GameObject& object)
{
    object.SetActive(false);
    // A copy queued twice would be lent to two borrowers at once.
    const bool queued =
        std::any_of(instances.begin(), instances.end(),
                    [&object](const engine::Ref<engine::GameObject>& idle) { return idle.Get() == &object; });
    if (!queued) {
        instances.emplace_back(&object);
    }
}

void ObjectPool::Reset()
{
    for (PooledObject* copy : GetGameObject().GetComponentsInChildren<PooledObject>()) {
        // Skips copies of other pools nested below this object, and idle ones.
        if (copy->Pool.Get() == this && copy->GetGameObject().ActiveSelf()) {
            ReturnObject(copy->GetGameObject());
        }
    }
}

} // namespace Kestrel::Audio
