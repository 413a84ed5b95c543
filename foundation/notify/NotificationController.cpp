/*
 * Keeps listener lists by number and by text key and calls them synchronously. Both kinds of key
 * share the same templates for adding, removing and sending, so they behave alike. Adding and
 * removing build a new list and swap it into the map, while a send holds on to the list it found;
 * this is what lets listeners register, remove or send again from inside a call.
 */
#include "foundation/notify/NotificationController.h"

#include "engine/core/Application.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace {

using Delegates = std::vector<NotificationDelegate>;

// Copies the key's list, adds the listener to the copy and puts the copy in the map. Equal
// listeners are not filtered out, so one registered twice is called twice per send and needs two
// removals.
template <class Map, class Key>
void Append(Map& map, const Key& key, const NotificationDelegate& listener)
{
    auto it = map.find(key);
    if (it == map.end()) {
        // A text key arrives as a view; key_type makes the owned string that the map stores.
        it = map.emplace(typename Map::key_type(key), std::make_shared<const Delegates>()).first;
    }
    auto grown = std::make_shared<Delegates>(*it->second);
    grown->push_back(listener);
    it->second = std::move(grown);
}

// Searches from the back, so of several equal listeners the newest goes first. An unknown key or
// listener changes nothing.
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
    // Turns the reverse iterator into an index: in a list A, B, A, removing A finds the last one,
    // the distance to rend is 3, and index 2 is erased.
    shrunk->erase(shrunk->begin() + (std::distance(last, current.rend()) - 1));
    if (shrunk->empty()) {
        // No empty list stays behind, which lets HasEventListener test just for the key.
        map.erase(it);
    } else {
        it->second = std::move(shrunk);
    }
}

// One send: the record is made only when the key has listeners, and goes to the list as it was when
// the send began.
template <class Map, class Key, class Fill>
void Send(const Map& map, const Key& key, Fill fill)
{
    const auto it = map.find(key);
    if (it == map.end()) {
        return;
    }
    // This copy of the pointer keeps the list alive while listeners run, even if one of them drops
    // the key; the iterator is not used after this point.
    const auto list = it->second;
    Notification notification;
    fill(notification);
    for (const NotificationDelegate& listener : *list) {
        listener(notification);
    }
}

} // namespace

NotificationController& NotificationController::Instance()
{
    // What the running application keeps for the bus: made with its first use, ended with the run.
    struct AppBus {
        std::unique_ptr<NotificationController> bus;
    };
    if (engine::Application* app = engine::Application::Instance()) {
        AppBus& kept = app->Attachment<AppBus>();
        if (!kept.bus) {
            // The constructor is private, so make_unique could not call it; this member function
            // can.
            kept.bus.reset(new NotificationController());
        }
        return *kept.bus;
    }
    // Lives until the process ends and is separate from an application's bus: listeners registered
    // here do not carry over to one started later.
    static NotificationController detached;
    static bool warned = false;
    if (!warned) {
        warned = true;
        engine::Log::Warning("[Notification] no application is running; the bus is not the game's");
    }
    return detached;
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
    // The lookup works on the view without building a string, and erasing by iterator keeps it
    // that way.
    if (const auto it = eventListeners2.find(eventKey); it != eventListeners2.end()) {
        eventListeners2.erase(it);
    }
}

void NotificationController::SendNotification(std::uint32_t eventKey, std::vector<std::any> param)
{
    Send(eventListeners, eventKey, [&](Notification& n) {
        // Moving is fine because Send runs the fill at most once, before the first listener; all
        // listeners then share the one record.
        n.param = std::move(param);
        n.name = eventKey;
    });
}

void NotificationController::SendNotification(std::string_view eventKey, std::vector<std::any> param)
{
    Send(eventListeners2, eventKey, [&](Notification& n) {
        n.param = std::move(param);
        n.name2 = std::string(eventKey);
    });
}

void NotificationController::SendNotification(std::uint32_t eventKey, engine::GameObject* sender,
                                              std::shared_ptr<NotiEventArgs> args)
{
    Send(eventListeners, eventKey, [&](Notification& n) {
        n.sender = sender;
        // A null args still adds one element, so param has size 1 and Notification::Args gives the
        // empty object.
        n.param.emplace_back(std::move(args));
        n.name = eventKey;
    });
}

void NotificationController::SendNotification(std::string_view eventKey, engine::GameObject* sender,
                                              std::shared_ptr<NotiEventArgs> args)
{
    Send(eventListeners2, eventKey, [&](Notification& n) {
        n.sender = sender;
        n.param.emplace_back(std::move(args));
        n.name2 = std::string(eventKey);
    });
}

bool NotificationController::HasEventListener(std::uint32_t eventKey) const
{
    return eventListeners.contains(eventKey);
}

bool NotificationController::HasEventListener(std::string_view eventKey) const
{
    return eventListeners2.find(eventKey) != eventListeners2.end();
}
