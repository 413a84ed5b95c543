#pragma once
// The notification bus: synchronous multicast by unsigned id (NotifyConst) or by text key.

#include "foundation/notify/Notification.h"
#include "foundation/tools/Singleton.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// Main thread only. A send calls the listener list as it was when the send began: listeners added
/// during it first hear the next send, and listeners removed during it are still called in it. Sends
/// may nest. An exception thrown by a listener ends the send and reaches the sender.
class NotificationController : public Kestrel::Tools::Singleton<NotificationController> {
public:
    /// The bus of the running application: every application starts with an empty one, which ends with
    /// it. Without an application: a bus of its own, and one warning.
    static NotificationController& Instance();

    /// Adds listener at the end of the id's list.
    void RegisterNotify(std::uint32_t eventKey, const NotificationDelegate& listener);
    void RegisterNotify(std::string_view eventKey, const NotificationDelegate2& listener);

    /// Takes the last equal listener out of the id's list; an emptied list drops the id.
    void RemoveEventListener(std::uint32_t eventKey, const NotificationDelegate& listener);
    void RemoveEventListener(std::string_view eventKey, const NotificationDelegate2& listener);
    /// Drops the id with all its listeners.
    void RemoveEventListener(std::uint32_t eventKey);
    void RemoveEventListener(std::string_view eventKey);

    /// When the id has listeners: a record with no sender and the payload, to each of them.
    void SendNotification(std::uint32_t eventKey, std::vector<std::any> param = {});
    void SendNotification(std::string_view eventKey, std::vector<std::any> param = {});
    /// When the id has listeners: a record with the sender and a one-element payload holding args.
    void SendNotification(std::uint32_t eventKey, engine::GameObject* sender, std::shared_ptr<NotiEventArgs> args);
    void SendNotification(std::string_view eventKey, engine::GameObject* sender, std::shared_ptr<NotiEventArgs> args);

    /// True while the id has at least one listener.
    bool HasEventListener(std::uint32_t eventKey) const;
    bool HasEventListener(std::string_view eventKey) const;

private:
    friend class Kestrel::Tools::Singleton<NotificationController>;
    NotificationController() = default;

    // Lists are replaced, never changed in place, so a send keeps the list it began with.
    using List = std::shared_ptr<const std::vector<NotificationDelegate>>;

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    std::unordered_map<std::uint32_t, List> eventListeners;
    std::unordered_map<std::string, List, TextHash, std::equal_to<>> eventListeners2;
};
