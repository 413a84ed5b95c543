#pragma once
// A callable with an identity, for buses that remove listeners by identity (C# delegate equality):
// two delegates are equal when they call the same member function on the same object, the same free
// function, or are copies of one delegate made from a lambda. A member delegate on a scene object or
// component does nothing once that object has been freed.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace engine {

namespace detail {
std::uint64_t NextDelegateToken();
}

template <class Signature>
class Delegate;

/// A comparable callable returning R from Args.
template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    /// From any callable; copies of the result compare equal, other delegates do not.
    template <class F>
    requires(std::is_invocable_r_v<R, F&, Args...> && !std::is_same_v<std::decay_t<F>, Delegate>)
    Delegate(F function) : m_Call(std::move(function)), m_Token(detail::NextDelegateToken())
    {}

    /// object->method(args...); equal to every delegate of the same object and method.
    template <class T>
    static Delegate Of(T* object, R (T::*method)(Args...))
    {
        Delegate d;
        d.m_Object = object;
        d.m_Type = typeid(T);
        static_assert(sizeof(method) <= sizeof(d.m_Method), "member pointer too large");
        std::memcpy(d.m_Method, &method, sizeof(method));
        if constexpr (std::is_base_of_v<Object, T>) {
            Ref<T> alive(object);
            d.m_Call = [alive, method](Args... args) -> R {
                if (T* target = alive.Get()) {
                    return (target->*method)(std::forward<Args>(args)...);
                }
                if constexpr (!std::is_void_v<R>) {
                    return R{};
                }
            };
        } else {
            d.m_Call = [object, method](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); };
        }
        return d;
    }

    /// object->method(args...) for a const member function.
    template <class T>
    static Delegate Of(T* object, R (T::*method)(Args...) const)
    {
        Delegate d;
        d.m_Object = object;
        d.m_Type = typeid(T);
        static_assert(sizeof(method) <= sizeof(d.m_Method), "member pointer too large");
        std::memcpy(d.m_Method, &method, sizeof(method));
        d.m_Call = [object, method](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); };
        return d;
    }

    /// A free function; equal to every delegate of the same function.
    static Delegate Of(R (*function)(Args...))
    {
        Delegate d;
        d.m_Call = function;
        d.m_Object = reinterpret_cast<const void*>(function);
        d.m_Type = typeid(void);
        return d;
    }

    /// A callable with an identity token chosen by the caller (equal for equal tokens).
    static Delegate WithToken(const void* token, std::function<R(Args...)> function)
    {
        Delegate d;
        d.m_Call = std::move(function);
        d.m_Object = token;
        d.m_Type = typeid(Delegate);
        return d;
    }

    R operator()(Args... args) const { return m_Call(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(m_Call); }

    bool operator==(const Delegate& other) const
    {
        if (m_Token != 0 || other.m_Token != 0) {
            return m_Token == other.m_Token;
        }
        return m_Object == other.m_Object && m_Type == other.m_Type &&
               std::memcmp(m_Method, other.m_Method, sizeof(m_Method)) == 0;
    }

private:
    struct Dummy {
        void Method();
    };

    std::function<R(Args...)> m_Call;
    std::uint64_t m_Token = 0;
    const void* m_Object = nullptr;
    std::type_index m_Type = typeid(void);
    unsigned char m_Method[sizeof(void(Dummy::*)())] = {};
};

} // namespace engine
