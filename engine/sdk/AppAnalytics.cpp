/*
 * Turns each analytics call into one "appAnalytics" entry whose arguments are named JSON values.
 * No state changes between calls, so no order is enforced, for example between StartLevel and
 * FinishLevel.
 */
#include "engine/sdk/AppAnalytics.h"

#include "engine/sdk/SdkRecorder.h"

namespace engine::sdk {

void AppAnalytics::Record(const char* call, Json args) const
{
    // With a null recorder the call has no effect at all.
    if (m_Recorder != nullptr) {
        m_Recorder->Record("appAnalytics", call, std::move(args));
    }
}

void AppAnalytics::SetLogEnabled(bool enabled) { Record("SetLogEnabled", {{"enabled", enabled}}); }

void AppAnalytics::Start(const std::string& appKey, const std::string& channel)
{
    Record("Start", {{"appKey", appKey}, {"channel", channel}});
}

void AppAnalytics::Event(const std::string& name, const std::string& label)
{
    Record("Event", {{"name", name}, {"label", label}});
}

void AppAnalytics::Event(const std::string& name, const Json& attributes, int counter)
{
    // Recorded as "EventValue", not "Event", so that entries of the two overloads can be told
    // apart by call name.
    Record("EventValue", {{"name", name}, {"attributes", attributes}, {"counter", counter}});
}

void AppAnalytics::StartLevel(const std::string& level) { Record("StartLevel", {{"level", level}}); }
void AppAnalytics::FinishLevel(const std::string& level) { Record("FinishLevel", {{"level", level}}); }
void AppAnalytics::FailLevel(const std::string& level) { Record("FailLevel", {{"level", level}}); }

void AppAnalytics::Pay(double cash, int source, const std::string& item, int amount, double price)
{
    Record("Pay", {{"cash", cash}, {"source", source}, {"item", item}, {"amount", amount}, {"price", price}});
}

} // namespace engine::sdk
