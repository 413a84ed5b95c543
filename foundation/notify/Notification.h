#pragma once
// The record every listener of the notification bus receives, and the event-argument payload form.

#include "engine/arch/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// A payload passed through the event-argument form of a send. In a payload array an event-argument
/// object travels as std::shared_ptr<NotiEventArgs> (derived types included).
class NotiEventArgs {
public:
    virtual ~NotiEventArgs() = default;

    std::vector<std::any> ParamArray;

    /// The shared empty event-argument object.
    static const NotiEventArgs& Empty();
};

/// One send of the bus.
class Notification {
public:
    /// The scene object that sent it; empty for the array form of send.
    engine::Ref<engine::GameObject> sender;
    /// The payload array passed to the send.
    std::vector<std::any> param;
    /// The id, for id sends (0 for key sends).
    std::uint32_t name = 0;
    /// The text key, for key sends (empty for id sends).
    std::string name2;

    /// The first payload element when it is an event-argument object, else NotiEventArgs::Empty().
    const NotiEventArgs& Args() const;
};

/// A listener of id sends; equal listeners (same object and member function) are one listener.
using NotificationDelegate = engine::Delegate<void(const Notification&)>;
/// A listener of key sends.
using NotificationDelegate2 = engine::Delegate<void(const Notification&)>;
