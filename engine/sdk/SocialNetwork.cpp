/*
 * Records each call under "social" and holds at most one pending completion. Init stores it and
 * CompleteInit runs it, either straight from Init or when called later, depending on
 * m_InitialiseAtOnce.
 */
#include "engine/sdk/SocialNetwork.h"

#include "engine/sdk/SdkRecorder.h"

namespace engine::sdk {

void SocialNetwork::Record(const char* call, Json args) const
{
    if (m_Recorder != nullptr) {
        m_Recorder->Record("social", call, std::move(args));
    }
}

void SocialNetwork::Init(const std::string& appId, const std::string& locale, std::function<void(bool)> /*onHide*/,
                         std::function<void()> onInit)
{
    Record("Init", {{"appId", appId}, {"locale", locale}});
    // Stored before the test below because CompleteInit takes the callback from the member. A
    // second Init while one is pending replaces the earlier callback, which then does not run.
    m_OnInit = std::move(onInit);
    if (m_InitialiseAtOnce) {
        CompleteInit();
    }
}

void SocialNetwork::CompleteInit()
{
    // Set before the callback runs, so that onInit already sees IsInitialized() as true.
    m_Initialized = true;
    // The member is emptied before the call, so a repeated CompleteInit does not run the callback
    // twice, and a new Init made from within onInit keeps its own callback.
    if (std::function<void()> onInit = std::exchange(m_OnInit, nullptr)) {
        onInit();
    }
}

void SocialNetwork::ActivateApp() { Record("ActivateApp", Json::object()); }

void SocialNetwork::SetDataProcessingOptions(const std::vector<std::string>& options)
{
    Record("SetDataProcessingOptions", {{"options", options}});
}

void SocialNetwork::SetAdvertiserIDCollectionEnabled(bool enabled)
{
    Record("SetAdvertiserIDCollectionEnabled", {{"enabled", enabled}});
}

void SocialNetwork::SetAdvertiserTrackingEnabled(bool enabled)
{
    Record("SetAdvertiserTrackingEnabled", {{"enabled", enabled}});
}

void SocialNetwork::LogAppEvent(const std::string& name, std::optional<float> valueToSum, const Json& parameters)
{
    Json args = {{"name", name}};
    // A missing value is recorded as null, which keeps it distinct from a given 0.
    args["valueToSum"] = valueToSum ? Json(*valueToSum) : Json();
    args["parameters"] = parameters;
    Record("LogAppEvent", std::move(args));
}

void SocialNetwork::LogPurchase(float amount, const std::string& currency, const Json& parameters)
{
    Record("LogPurchase", {{"amount", amount}, {"currency", currency}, {"parameters", parameters}});
}

} // namespace engine::sdk
