#pragma once
// Base of the plain-object shared services: one instance per type, created lazily under a lock.

#include <memory>
#include <mutex>
#include <new>

namespace Kestrel::Tools {

/// Renews every Singleton instance made so far, newest first: each is destroyed and made again in its
/// place, so it holds what a new process's would while references to it stay good. Called between
/// runs (ResetGameState).
void ResetSingletons();

namespace detail {
/// Notes how to renew a singleton that was just made (ResetSingletons calls it).
void RememberSingleton(void (*renew)());
} // namespace detail

/// Gives T exactly one instance, created on first access. T derives from Singleton<T> and has a
/// parameterless constructor (public, or private with Singleton<T> as a friend). Instance never runs
/// OnInit: the service's owner does, in its own order.
template <class T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
    virtual ~Singleton() = default;

    /// The one T, created on first access; safe from any thread. When T's constructor throws, the
    /// exception reaches the caller and nothing is stored.
    static T& Instance()
    {
        const std::lock_guard lock(s_Lock);
        if (!_instance) {
            _instance.reset(new T());
            detail::RememberSingleton(&Singleton::Renew);
        }
        return *_instance;
    }

    /// Initialisation hook; empty in the base.
    virtual void OnInit() {}

protected:
    Singleton() = default;

private:
    // The same storage, so that a reference kept by a caller sees the new instance. The constructors
    // only set their members' defaults; one that threw here would leave such references dangling, so
    // it ends the process instead (noexcept).
    static void Renew() noexcept
    {
        const std::lock_guard lock(s_Lock);
        if (T* instance = _instance.get()) {
            instance->~T();
            ::new (static_cast<void*>(instance)) T();
        }
    }

    static inline std::mutex s_Lock;
    static inline std::unique_ptr<T> _instance;
};

} // namespace Kestrel::Tools
