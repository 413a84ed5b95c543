#pragma once
// Base of the scene-object shared services: a component found in the scene or created on first use
// under an object named after its type, which then survives scene loads.

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <cassert>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

namespace Kestrel::Tools {

namespace detail {

/// The plain class name of T, without namespaces or template arguments ("TimerManager").
template <class T>
std::string PlainTypeName()
{
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
    if (const auto angle = name.find('<'); angle != std::string::npos) {
        name.erase(angle);
    }
    if (const auto colons = name.rfind("::"); colons != std::string::npos) {
        name.erase(0, colons + 2);
    }
    return name;
}

} // namespace detail

/// Gives the component type T one instance: the first active T in the scene, else a new T on an active
/// object named after the type (created when missing) that survives scene loads. Main thread only.
/// Instance never runs OnInit: the service's owner does.
template <class T>
class MonoSingleton : public engine::Component {
public:
    /// The one T, found or created. Needs a running Application.
    static T& Instance()
    {
        if (T* alive = instance.Get()) {
            return *alive;
        }
        engine::Application* app = engine::Application::Instance();
        assert(app != nullptr && "MonoSingleton needs a running Application");
        instance = app->FindObjectOfType<T>();
        // With two or more in the scene, the one found is used and nothing is created or marked.
        if (app->FindObjectsOfType<T>().size() >= 2) {
            return *instance.Get();
        }
        if (!instance) {
            const std::string name = detail::PlainTypeName<T>();
            engine::GameObject* host = engine::GameObject::FindActive(name);
            if (host == nullptr || host->Name() != name) {
                host = &engine::GameObject::Create(name);
            }
            instance = &host->AddComponent<T>();
            host->DontDestroyOnLoad();
        }
        return *instance.Get();
    }

    /// True when an instance exists and is alive; never creates one.
    static bool bCheckExist() { return static_cast<bool>(instance); }

    /// Initialisation hook; empty in the base.
    virtual void OnInit() {}

private:
    static inline engine::Ref<T> instance;
};

} // namespace Kestrel::Tools
