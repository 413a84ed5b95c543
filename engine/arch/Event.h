#pragma once
// Typed events: Subscribe returns a handle that unsubscribes; Invoke calls the listeners in
// subscription order, synchronously, over the list taken when the dispatch began (a listener added
// during the dispatch waits for the next one; one removed during it is still called in it).

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
/// What an EventHandle needs of its event: removal by id.
class EventListenerList {
public:
    virtual ~EventListenerList() = default;
    virtual bool Remove(std::uint64_t id) = 0;
};
} // namespace detail

/// Names one subscription; safe to use after its event is gone.
class EventHandle {
public:
    EventHandle() = default;
    EventHandle(std::weak_ptr<detail::EventListenerList> list, std::uint64_t id) : m_List(std::move(list)), m_Id(id) {}

    /// Removes the listener; false when it was already removed or the event is gone.
    bool Unsubscribe()
    {
        const auto list = m_List.lock();
        m_List.reset();
        return list != nullptr && list->Remove(m_Id);
    }
    /// True while the handle names a subscription of a live event.
    bool IsValid() const { return !m_List.expired(); }

private:
    std::weak_ptr<detail::EventListenerList> m_List;
    std::uint64_t m_Id = 0;
};

/// Unsubscribes when it goes out of scope.
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(EventHandle handle) : m_Handle(std::move(handle)) {}
    ScopedSubscription(ScopedSubscription&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    ScopedSubscription& operator=(ScopedSubscription&& other) noexcept
    {
        if (this != &other) {
            m_Handle.Unsubscribe();
            m_Handle = std::exchange(other.m_Handle, {});
        }
        return *this;
    }
    ~ScopedSubscription() { m_Handle.Unsubscribe(); }

private:
    EventHandle m_Handle;
};

/// A synchronous multicast event with arguments Args.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : m_List(std::make_shared<List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a listener at the end of the list.
    EventHandle Subscribe(Handler handler)
    {
        const std::uint64_t id = m_List->nextId++;
        m_List->entries.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return EventHandle(m_List, id);
    }

    /// Calls every listener of the list as it is now, in order.
    void Invoke(Args... args) const
    {
        std::vector<std::shared_ptr<Handler>> snapshot;
        snapshot.reserve(m_List->entries.size());
        for (const auto& entry : m_List->entries) {
            snapshot.push_back(entry.handler);
        }
        for (const auto& handler : snapshot) {
            if (*handler) {
                (*handler)(args...);
            }
        }
    }

    std::size_t ListenerCount() const { return m_List->entries.size(); }
    /// Removes every listener.
    void Clear() { m_List->entries.clear(); }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Handler> handler;
    };
    struct List final : detail::EventListenerList {
        std::vector<Entry> entries;
        std::uint64_t nextId = 1;
        bool Remove(std::uint64_t id) override
        {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it->id == id) {
                    entries.erase(it);
                    return true;
                }
            }
            return false;
        }
    };

    std::shared_ptr<List> m_List;
};

} // namespace engine
