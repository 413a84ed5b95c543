/*
 * Turns each analytics call into one recorder entry under "mobileAnalytics", with the arguments
 * packed by name into a JSON object. Only the dependency check gives an answer, and it comes
 * through the main-thread queue rather than inside the call.
 */
#include "engine/sdk/MobileAnalytics.h"

#include "engine/core/MainThread.h"
#include "engine/sdk/SdkRecorder.h"

namespace engine::sdk {

void MobileAnalytics::Record(const char* call, Json args) const
{
    if (m_Recorder != nullptr) {
        m_Recorder->Record("mobileAnalytics", call, std::move(args));
    }
}

void MobileAnalytics::CheckAndFixDependencies(std::function<void(const std::string&)> onDone)
{
    Record("CheckAndFixDependencies", Json::object());
    // The lambda holds copies of the status and the callback and a weak reference to m_Alive, not
    // this. If the service is destroyed before the queue reaches the lambda, the reference has
    // expired and onDone is not called.
    MainThread::Post([alive = std::weak_ptr<bool>(m_Alive), status = m_DependencyStatus, onDone = std::move(onDone)] {
        if (!alive.expired() && onDone) {
            onDone(status);
        }
    });
}

void MobileAnalytics::SetAnalyticsCollectionEnabled(bool enabled)
{
    Record("SetAnalyticsCollectionEnabled", {{"enabled", enabled}});
}

void MobileAnalytics::SetUserProperty(const std::string& name, const std::string& value)
{
    Record("SetUserProperty", {{"name", name}, {"value", value}});
}

void MobileAnalytics::SetUserId(const std::string& id) { Record("SetUserId", {{"id", id}}); }

void MobileAnalytics::SetSessionTimeoutDuration(double seconds)
{
    Record("SetSessionTimeoutDuration", {{"seconds", seconds}});
}

void MobileAnalytics::LogEvent(const std::string& name, const Json& parameters)
{
    Record("LogEvent", {{"name", name}, {"parameters", parameters}});
}

} // namespace engine::sdk
