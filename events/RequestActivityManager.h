#pragma once
// The hub between the stored remote configuration and the live-event managers. This header holds what
// the configuration pull calls: the refresh that hands each event type's stored entry to its manager
// and then tells the home screen to re-test its event buttons. Only the discount gift has a receiver
// so far; the event managers add theirs to the table as they are built.

#include "foundation/tools/MonoSingleton.h"

#include <string_view>

/// Scene-object singleton kept across scene loads.
class RequestActivityManager : public Kestrel::Tools::MonoSingleton<RequestActivityManager> {
public:
    /// Hands every stored event entry to its receiver, in the fixed order, then sends
    /// RefreshMainActivity (120).
    void RefreshAllActivity();
    /// Hands the stored entry of one type to its receiver; nothing when the entry is empty or the type
    /// has no receiver.
    void ParseConfig(std::string_view eventName);
    /// ParseConfig("HonorPass").
    void RefreshHonorPass() { ParseConfig("HonorPass"); }
    /// Initialises the level-map refresher and every live-event and offer manager, in the fixed order.
    void InitAllActivity();
};
