#pragma once
// A typed publish/subscribe messenger keyed by integer ids. Each id carries one signature of 0 to 3
// arguments, fixed by its first listener; a listener or broadcast with another signature is refused
// with an error. Broadcast is synchronous, in the order listeners were added, over the list taken
// when it began. Name the argument types: AddListener<int>(id, fn), Broadcast<int, std::string>(id, 3, "x").

#include "engine/arch/Delegate.h"
#include "engine/log/Log.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

/// Typed messages by integer id.
class Messenger {
public:
    /// Adds a listener at the end of the id's list.
    template <class... Args>
    bool AddListener(int id, std::type_identity_t<Delegate<void(Args...)>> listener);
    /// Removes the last listener equal to the given one; false when none matched.
    template <class... Args>
    bool RemoveListener(int id, const std::type_identity_t<Delegate<void(Args...)>>& listener);
    /// AddListener when add is true, else RemoveListener.
    template <class... Args>
    bool AddOrRemoveListener(int id, std::type_identity_t<Delegate<void(Args...)>> listener, bool add)
    {
        return add ? AddListener<Args...>(id, std::move(listener)) : RemoveListener<Args...>(id, listener);
    }
    /// Calls every listener of the id with the arguments.
    template <class... Args>
    void Broadcast(int id, std::type_identity_t<Args>... args);

    /// Number of listeners of an id.
    std::size_t ListenerCount(int id) const;
    /// Forgets every listener of every id.
    void Clear() { m_Channels.clear(); }

private:
    struct Channel {
        std::type_index signature = typeid(void);
        std::shared_ptr<void> listeners; // std::vector<Delegate<void(Args...)>> of the signature
        std::size_t count = 0;
    };

    template <class... Args>
    using List = std::vector<Delegate<void(Args...)>>;

    template <class... Args>
    List<Args...>* Listeners(int id, bool create, const char* what);

    std::map<int, Channel> m_Channels;
};

template <class... Args>
Messenger::List<Args...>* Messenger::Listeners(int id, bool create, const char* what)
{
    static_assert(sizeof...(Args) <= 3, "a message carries at most 3 arguments");
    const std::type_index signature = typeid(void (*)(Args...));
    auto it = m_Channels.find(id);
    if (it == m_Channels.end() || it->second.count == 0) {
        if (!create) {
            return nullptr;
        }
        Channel channel;
        channel.signature = signature;
        channel.listeners = std::make_shared<List<Args...>>();
        it = m_Channels.insert_or_assign(id, std::move(channel)).first;
    }
    if (it->second.signature != signature) {
        Log::Error("Messenger: message " + std::to_string(id) + " " + what +
                   " with arguments that differ from its listeners'");
        return nullptr;
    }
    return static_cast<List<Args...>*>(it->second.listeners.get());
}

template <class... Args>
bool Messenger::AddListener(int id, std::type_identity_t<Delegate<void(Args...)>> listener)
{
    List<Args...>* list = Listeners<Args...>(id, true, "listened to");
    if (list == nullptr || !listener) {
        return false;
    }
    list->push_back(std::move(listener));
    m_Channels[id].count = list->size();
    return true;
}

template <class... Args>
bool Messenger::RemoveListener(int id, const std::type_identity_t<Delegate<void(Args...)>>& listener)
{
    List<Args...>* list = Listeners<Args...>(id, false, "removed");
    if (list == nullptr) {
        return false;
    }
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        if (*it == listener) {
            list->erase(std::next(it).base());
            m_Channels[id].count = list->size();
            return true;
        }
    }
    return false;
}

template <class... Args>
void Messenger::Broadcast(int id, std::type_identity_t<Args>... args)
{
    List<Args...>* list = Listeners<Args...>(id, false, "broadcast");
    if (list == nullptr) {
        return;
    }
    const List<Args...> snapshot = *list;
    for (const auto& listener : snapshot) {
        listener(args...);
    }
}

inline std::size_t Messenger::ListenerCount(int id) const
{
    const auto it = m_Channels.find(id);
    return it == m_Channels.end() ? 0 : it->second.count;
}

} // namespace engine
