#pragma once
// The record of what the outside-service stand-ins were asked, in one list across every SDK, so that
// tests read both what each SDK received and the order between SDKs.

#include "engine/json/Json.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::sdk {

/// One call made of an SDK stand-in.
struct SdkCall {
    /// "appAnalytics", "social", "attribution", "gameAnalytics", "mobileAnalytics", "crashReport",
    /// "mediation", "headerBidding", "platform", "store".
    std::string sdk;
    /// The operation's name ("SendEvent").
    std::string call;
    /// The arguments by name.
    Json args = Json::object();

    /// One line: "sdk.call" and the arguments as compact JSON ("mediation.SetSdkKey {\"key\":\"k\"}").
    std::string Text() const;
};

/// Every call, in the order made. Main thread.
class SdkRecorder {
public:
    void Record(std::string_view sdk, std::string_view call, Json args = Json::object());
    const std::vector<SdkCall>& Calls() const { return m_Calls; }
    /// The calls of one SDK, optionally of one operation only.
    std::vector<SdkCall> CallsTo(std::string_view sdk, std::string_view call = {}) const;
    /// How many calls of that SDK and operation.
    std::size_t Count(std::string_view sdk, std::string_view call) const { return CallsTo(sdk, call).size(); }
    void Clear() { m_Calls.clear(); }

private:
    std::vector<SdkCall> m_Calls;
};

} // namespace engine::sdk
