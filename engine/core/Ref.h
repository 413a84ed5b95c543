#pragma once
// Ref<T>: a weak handle to a GameObject or Component. It tests false once its object has been freed
// (at the end of the frame in which it was destroyed), which is how the game tests "is not none".

#include "engine/core/Object.h"

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

/// Weak, checked handle to an Object-derived T.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Watches object (empty for null).
    Ref(T* object)
    {
        if (object != nullptr) {
            m_Life = static_cast<const Object*>(object)->m_Life;
            m_Ptr = object;
        }
    }
    Ref(T& object) : Ref(&object) {}

    /// From a handle of a derived type.
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : Ref(other.Get())
    {}

    /// The object, or null once it has been freed (or for an empty handle).
    T* Get() const { return (m_Life && m_Life->object != nullptr) ? m_Ptr : nullptr; }
    /// True while the object exists.
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const
    {
        T* object = Get();
        assert(object != nullptr && "Ref used after its object was freed");
        return object;
    }
    T& operator*() const { return *operator->(); }

    /// The same object as U when it is one (dynamic cast), else empty.
    template <class U>
    Ref<U> As() const
    {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    /// Forgets the object.
    void Reset()
    {
        m_Life.reset();
        m_Ptr = nullptr;
    }

    /// Equal when both name the same live object or both are empty or freed.
    template <class U>
    bool operator==(const Ref<U>& other) const
    {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <class U>
    friend class Ref;

    std::shared_ptr<detail::ObjectLife> m_Life;
    T* m_Ptr = nullptr;
};

} // namespace engine
