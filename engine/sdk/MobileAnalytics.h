#pragma once
// The mobile-analytics service: an asynchronous dependency check, collection switches, user
// properties and events with text and number parameters. The stand-in answers the check with its
// configured status on the next frame and records every call.

#include "engine/json/Json.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::sdk {

class SdkRecorder;

/// Mobile-analytics service (recording stand-in by default).
class MobileAnalytics {
public:
    MobileAnalytics(SdkRecorder* recorder, std::string dependencyStatus)
        : m_Recorder(recorder), m_DependencyStatus(std::move(dependencyStatus))
    {}
    virtual ~MobileAnalytics() = default;

    /// Checks the service's dependencies; onDone gets the status name ("Available" when usable) on
    /// the main thread, in a later frame.
    virtual void CheckAndFixDependencies(std::function<void(const std::string&)> onDone);
    virtual void SetAnalyticsCollectionEnabled(bool enabled);
    virtual void SetUserProperty(const std::string& name, const std::string& value);
    virtual void SetUserId(const std::string& id);
    virtual void SetSessionTimeoutDuration(double seconds);
    /// An event; parameters is a JSON object of texts and numbers.
    virtual void LogEvent(const std::string& name, const Json& parameters);

protected:
    void Record(const char* call, Json args) const;

private:
    SdkRecorder* m_Recorder;
    std::string m_DependencyStatus;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace engine::sdk
