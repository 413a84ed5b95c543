#pragma once
// How a component splits what a copy takes from what it leaves behind. A component keeps the fields its
// template reader sets in one `Fields` struct, so that its defaulted copy takes every one of them:
//
//     class Spinner : public Component {
//     public:
//         struct Fields {
//             float speed = 90.0f;
//             BoundRef<Image> target;                       // "target": a path, bound in Awake
//             bool operator==(const Fields&) const = default;
//         };
//         const Fields& TemplateFields() const { return m_Fields; }
//     private:
//         Fields m_Fields;
//         struct Runtime { std::vector<Subscription> subscriptions; };
//         RuntimeOnly<Runtime> m_Runtime;                   // a copy starts without any
//     };

#include "engine/core/Ref.h"

#include <string>
#include <type_traits>

namespace engine {

/// State a component builds while it runs (bound references, subscriptions, caches, listeners): a copy
/// starts from T's defaults, and assigning another RuntimeOnly over it keeps its own. It is a T, so
/// members read and are assigned as before. Keep a callback in a struct T rather than as
/// RuntimeOnly<std::function<...>>: handed to a std::function parameter, that wrapper is taken as a new
/// callable instead of being copied, so an empty one turns into one that throws when called.
template <class T>
struct RuntimeOnly : T {
    RuntimeOnly() = default;
    RuntimeOnly(const RuntimeOnly&) : T() {}
    RuntimeOnly& operator=(const RuntimeOnly&) { return *this; }
    using T::operator=;
};

/// The same for a number or flag: a copy starts from zero (false, null).
template <class T>
requires(!std::is_class_v<T>)
struct RuntimeOnly<T> {
    RuntimeOnly() = default;
    RuntimeOnly(const RuntimeOnly&) {}
    RuntimeOnly& operator=(const RuntimeOnly&) { return *this; }
    RuntimeOnly& operator=(T value)
    {
        m_Value = value;
        return *this;
    }
    operator T() const { return m_Value; }

private:
    T m_Value{};
};

/// A reference to another component that a template names by path (bound again by each copy, usually in
/// its Awake) or that code sets directly (no path): a copy keeps the path, and the reference only when
/// there is no path, since a reference set by code has nothing to be bound again from.
template <class T>
struct BoundRef {
    std::string path;
    Ref<T> ref;

    BoundRef() = default;
    BoundRef(const BoundRef& other) : path(other.path), ref(other.path.empty() ? other.ref : Ref<T>()) {}
    BoundRef& operator=(const BoundRef& other)
    {
        path = other.path;
        ref = other.path.empty() ? other.ref : Ref<T>();
        return *this;
    }

    /// Same binding: the same path, or both set by code to the same component.
    bool operator==(const BoundRef& other) const { return path == other.path && (!path.empty() || ref == other.ref); }
};

} // namespace engine
