#pragma once
// Base of everything in the scene graph (objects and components): an identity and a life token that
// Ref<T> watches, so a handle reads as empty once the thing it names has been freed.

#include <cstdint>
#include <memory>

namespace engine {

class Object;

namespace detail {
/// Shared between an Object and every Ref to it; cleared when the Object is freed.
struct ObjectLife {
    Object* object = nullptr;
};
} // namespace detail

/// Identity and liveness for scene-graph things.
class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    /// Unique number of this object for the life of the process.
    std::uint64_t InstanceId() const { return m_InstanceId; }
    /// True from the moment Destroy was called (the object is freed at the end of the frame).
    bool IsDestroying() const { return m_Destroying; }

protected:
    Object();
    /// A copy is a new object: fresh identity, not destroying.
    Object(const Object& other);

private:
    template <class T>
    friend class Ref;
    friend class GameObject;
    friend class Component;
    friend class Application;

    std::shared_ptr<detail::ObjectLife> m_Life;
    std::uint64_t m_InstanceId = 0;
    bool m_Destroying = false;
};

} // namespace engine
