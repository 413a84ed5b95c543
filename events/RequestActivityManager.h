#pragma once
// The hub between the stored remote configuration and the live-event managers. At boot it starts every
// event and offer manager in a fixed order; each time the configuration pull ends it hands the stored
// entry of each event type to that type's manager, in a fixed order, and then tells the home screen to
// re-test its event buttons. Names match exactly; an empty entry is skipped; "FindItem" and "Unscrew"
// have no receiver. A manager that cannot read its entry or its save logs it and keeps going, so the
// boot and the other managers always go on.

#include "foundation/tools/MonoSingleton.h"

#include <functional>
#include <string>
#include <string_view>

/// Scene-object singleton kept across scene loads.
class RequestActivityManager : public Kestrel::Tools::MonoSingleton<RequestActivityManager> {
public:
    /// Starts the level-map refresher and the 20 event and offer managers, in the fixed order.
    void InitAllActivity();
    /// Hands every stored event entry to its receiver, in the fixed order, then sends
    /// RefreshMainActivity (120).
    void RefreshAllActivity();
    /// Hands the stored entry of one type to its receiver; nothing when the entry is empty or the type
    /// has no receiver.
    void ParseConfig(std::string_view eventName);
    /// ParseConfig("HonorPass").
    void RefreshHonorPass() { ParseConfig("HonorPass"); }
    /// ParseConfig("PearlRush").
    void RefreshPearlRush() { ParseConfig("PearlRush"); }

    /// Tests: told each step: "OnInit <manager>" before a manager starts, "<type> -> <receiver>" once an
    /// entry has been handed on.
    static inline std::function<void(const std::string& step)> s_Trace;
};
