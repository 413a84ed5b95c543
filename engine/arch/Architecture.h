#pragma once
// The application-architecture kit: systems registered by type and initialised in registration order,
// a typed event channel (one Event per event type: synchronous, in registration order, over the list
// taken at the start), and observable values.

#include "engine/arch/Event.h"
#include "engine/log/Log.h"

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Architecture;

/// A system: created and registered by the architecture, then initialised once.
class ISystem {
public:
    virtual ~ISystem() = default;
    /// Called once, in registration order (at once for a system registered after InitSystems).
    virtual void Init() {}
    Architecture& GetArchitecture() const { return *m_Architecture; }

private:
    friend class Architecture;
    Architecture* m_Architecture = nullptr;
    bool m_Initialised = false;
};

/// Systems and typed events.
class Architecture {
public:
    virtual ~Architecture() = default;

    /// Registers a system under type Interface (a base of the system or its own type).
    template <class Interface>
    Interface& RegisterSystem(std::unique_ptr<Interface> system);
    /// The system registered under Interface, or null.
    template <class Interface>
    Interface* GetSystem() const;
    /// Initialises every registered system in registration order (once each).
    void InitSystems();
    bool IsInitialised() const { return m_Initialised; }

    /// Listens to events of type E; keep the handle to unregister.
    template <class E>
    EventHandle RegisterEvent(std::function<void(const E&)> listener)
    {
        return Channel<E>().Subscribe(std::move(listener));
    }
    /// Delivers an event to its listeners now.
    template <class E>
    void SendEvent(const E& event)
    {
        Channel<E>().Invoke(event);
    }
    /// Sends a default-constructed event of type E.
    template <class E>
    void SendEvent()
    {
        SendEvent(E{});
    }

private:
    struct ChannelBase {
        virtual ~ChannelBase() = default;
    };
    template <class E>
    struct TypedChannel final : ChannelBase {
        Event<const E&> event;
    };

    template <class E>
    Event<const E&>& Channel()
    {
        auto& slot = m_Channels[typeid(E)];
        if (!slot) {
            slot = std::make_unique<TypedChannel<E>>();
        }
        return static_cast<TypedChannel<E>*>(slot.get())->event;
    }

    std::vector<std::pair<std::type_index, std::unique_ptr<ISystem>>> m_Systems;
    std::unordered_map<std::type_index, std::unique_ptr<ChannelBase>> m_Channels;
    bool m_Initialised = false;
    bool m_Initialising = false;
};

template <class Interface>
Interface& Architecture::RegisterSystem(std::unique_ptr<Interface> system)
{
    static_assert(std::is_base_of_v<ISystem, Interface>, "systems derive from engine::ISystem");
    Interface& ref = *system;
    ref.m_Architecture = this;
    for (auto& [type, existing] : m_Systems) {
        if (type == typeid(Interface)) {
            Log::Warning("Architecture: a system is registered twice; the later one replaces it");
            existing = std::move(system);
            if (m_Initialised && !m_Initialising) {
                ref.m_Initialised = true;
                ref.Init();
            }
            return ref;
        }
    }
    m_Systems.emplace_back(typeid(Interface), std::move(system));
    if (m_Initialised && !m_Initialising) {
        ref.m_Initialised = true;
        ref.Init();
    }
    return ref;
}

template <class Interface>
Interface* Architecture::GetSystem() const
{
    for (const auto& [type, system] : m_Systems) {
        if (type == typeid(Interface)) {
            return static_cast<Interface*>(system.get());
        }
    }
    return nullptr;
}

inline void Architecture::InitSystems()
{
    m_Initialised = true;
    m_Initialising = true;
    // By index: a system's Init may register another, which is then initialised in its turn.
    for (std::size_t i = 0; i < m_Systems.size(); ++i) {
        ISystem* system = m_Systems[i].second.get();
        if (!system->m_Initialised) {
            system->m_Initialised = true;
            system->Init();
        }
    }
    m_Initialising = false;
}

/// A value that tells its listeners when it changes.
template <class T>
class BindableProperty {
public:
    BindableProperty() = default;
    explicit BindableProperty(T value) : m_Value(std::move(value)) {}

    const T& Value() const { return m_Value; }
    /// Stores and notifies, only when the value differs.
    void SetValue(T value)
    {
        if (value == m_Value) {
            return;
        }
        m_Value = std::move(value);
        m_Changed.Invoke(m_Value);
    }
    /// Stores without notifying.
    void SetValueWithoutEvent(T value) { m_Value = std::move(value); }
    EventHandle Register(std::function<void(const T&)> listener) { return m_Changed.Subscribe(std::move(listener)); }
    /// Registers and calls the listener with the current value at once.
    EventHandle RegisterWithInitValue(std::function<void(const T&)> listener)
    {
        listener(m_Value);
        return Register(std::move(listener));
    }

private:
    T m_Value{};
    Event<const T&> m_Changed;
};

} // namespace engine
