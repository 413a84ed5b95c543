#include "foundation/notify/NotificationController.h"

#include <algorithm>

namespace {

using Delegates = std::vector<NotificationDelegate>;

template <class Map, class Key>
void Append(Map& map, const Key& key, const NotificationDelegate& listener)
{
    auto it = map.find(key);
    if (it == map.end()) {
        it = map.emplace(typename Map::key_type(key), std::make_shared<const Delegates>()).first;
    }
    auto grown = std::make_shared<Delegates>(*it->second);
    grown->push_back(listener);
    it->second = std::move(grown);
}

template <class Map, class Key>
void RemoveLastEqual(Map& map, const Key& key, const NotificationDelegate& listener)
{
    const auto it = map.find(key);
    if (it == map.end()) {
        return;
    }
    const Delegates& current = *it->second;
    const auto last = std::find(current.rbegin(), current.rend(), listener);
    if (last == current.rend()) {
        return;
    }
    auto shrunk = std::make_shared<Delegates>(current);
    shrunk->erase(shrunk->begin() + (std::distance(last, current.rend()) - 1));
    if (shrunk->empty()) {
        map.erase(it);
    } else {
        it->second = std::move(shrunk);
    }
}

} // namespace

void NotificationController::Invoke(const List& list, const Notification& notification)
{
    for (const NotificationDelegate& listener : *list) {
        listener(notification);
    }
}

void NotificationController::RegisterNotify(std::uint32_t eventKey, const NotificationDelegate& listener)
{
    Append(eventListeners, eventKey, listener);
}

void NotificationController::RegisterNotify(std::string_view eventKey, const NotificationDelegate2& listener)
{
    Append(eventListeners2, eventKey, listener);
}

void NotificationController::RemoveEventListener(std::uint32_t eventKey, const NotificationDelegate& listener)
{
    RemoveLastEqual(eventListeners, eventKey, listener);
}

void NotificationController::RemoveEventListener(std::string_view eventKey, const NotificationDelegate2& listener)
{
    RemoveLastEqual(eventListeners2, eventKey, listener);
}

void NotificationController::RemoveEventListener(std::uint32_t eventKey) { eventListeners.erase(eventKey); }

void NotificationController::RemoveEventListener(std::string_view eventKey)
{
    if (const auto it = eventListeners2.find(eventKey); it != eventListeners2.end()) {
        eventListeners2.erase(it);
    }
}

void NotificationController::SendNotification(std::uint32_t eventKey, std::vector<std::any> param)
{
    const auto it = eventListeners.find(eventKey);
    if (it == eventListeners.end()) {
        return;
    }
    const List list = it->second;
    Notification notification;
    notification.param = std::move(param);
    notification.name = eventKey;
    Invoke(list, notification);
}

void NotificationController::SendNotification(std::string_view eventKey, std::vector<std::any> param)
{
    const auto it = eventListeners2.find(eventKey);
    if (it == eventListeners2.end()) {
        return;
    }
    const List list = it->second;
    Notification notification;
    notification.param = std::move(param);
    notification.name2 = std::string(eventKey);
    Invoke(list, notification);
}

void NotificationController::SendNotification(std::uint32_t eventKey, engine::GameObject* sender,
                                              std::shared_ptr<NotiEventArgs> args)
{
    const auto it = eventListeners.find(eventKey);
    if (it == eventListeners.end()) {
        return;
    }
    const List list = it->second;
    Notification notification;
    notification.sender = sender;
    notification.param.emplace_back(std::move(args));
    notification.name = eventKey;
    Invoke(list, notification);
}

void NotificationController::SendNotification(std::string_view eventKey, engine::GameObject* sender,
                                              std::shared_ptr<NotiEventArgs> args)
{
    const auto it = eventListeners2.find(eventKey);
    if (it == eventListeners2.end()) {
        return;
    }
    const List list = it->second;
    Notification notification;
    notification.sender = sender;
    notification.param.emplace_back(std::move(args));
    notification.name2 = std::string(eventKey);
    Invoke(list, notification);
}

bool NotificationController::HasEventListener(std::uint32_t eventKey) const
{
    return eventListeners.contains(eventKey);
}

bool NotificationController::HasEventListener(std::string_view eventKey) const
{
    return eventListeners2.find(eventKey) != eventListeners2.end();
}
