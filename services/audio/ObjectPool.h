#pragma once
// The framework audio service's pool of object copies: pre-creates copies of one template, lends them
// out active and takes them back inactive; copies are never destroyed. Names as the framework has
// them, in its own namespace (the foundation's pools own the global ObjectPool<T>).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <deque>
#include <string>

namespace engine {
class GameObject;
class TemplateReader;
} // namespace engine

namespace Kestrel::Audio {

class ObjectPool;

/// Marks a copy with the pool it belongs to.
class PooledObject : public engine::Component {
public:
    engine::Ref<ObjectPool> Pool;
};

class ObjectPool : public engine::Component {
public:
    /// The template's resource path.
    std::string Template;
    std::int32_t InitialSize = 0;

    static void ReadTemplate(engine::TemplateReader& reader, ObjectPool& pool);

    /// The oldest idle copy, or a new one; active.
    engine::GameObject* GetObject();
    /// Deactivates the copy and queues it, once.
    void ReturnObject(engine::GameObject& object);
    /// Hands back every active copy below the pool's object.
    void Reset();

    std::size_t IdleCount() const { return instances.size(); }

protected:
    void Awake() override;

private:
    engine::GameObject* CreateCopy();

    std::deque<engine::Ref<engine::GameObject>> instances;
};

} // namespace Kestrel::Audio
