#pragma once
// Base of the plain-object shared services: one instance per type, created lazily under a lock.

#include <memory>
#include <mutex>

namespace Kestrel::Tools {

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
        }
        return *_instance;
    }

    /// Initialisation hook; empty in the base.
    virtual void OnInit() {}

protected:
    Singleton() = default;

private:
    static inline std::mutex s_Lock;
    static inline std::unique_ptr<T> _instance;
};

} // namespace Kestrel::Tools
