/*
 * Sends app events and purchases to the social-network SDK. Init either reactivates a running SDK
 * or starts it, and InitCallback completes the set-up once the SDK reports back. Until then the
 * logging methods, which check the SDK's state on each call, drop their events and do not queue
 * them.
 */
#include "ads_analytics/analytics/FacebookLogger.h"

#include "ads_analytics/analytics/AnalyticsText.h"
#include "ads_analytics/analytics/AppsFlyerLogger.h"
#include "engine/log/Log.h"
#include "engine/sdk/Sdks.h"
#include "services/AppConfig.h"

namespace {
engine::sdk::SocialNetwork& Sdk() { return engine::sdk::Sdks::Current().GetSocialNetwork(); }
} // namespace

void FacebookLogger::Init(const std::string& /*channel*/)
{
    // The SDK outlives this logger object, so a rebuilt logger can find it running; it is then
    // only reactivated, and InitCallback does not run again.
    if (Sdk().IsInitialized()) {
        Sdk().ActivateApp();
        return;
    }
    Sdk().Init(AppConfig::FaceBookId(), "en_US", [](bool) {}, &FacebookLogger::InitCallback);
}

void FacebookLogger::InitCallback()
{
    // The callback itself carries no result, so success has to be read from the SDK.
    if (!Sdk().IsInitialized()) {
        engine::Log::Info("Facebook Failed to Initialize the Facebook SDK");
        return;
    }
    // The options and both flags are set before ActivateApp so that they are in place when the app
    // is activated.
    Sdk().SetDataProcessingOptions({});
    Sdk().SetAdvertiserIDCollectionEnabled(true);
    Sdk().SetAdvertiserTrackingEnabled(true);
    Sdk().ActivateApp();
    engine::Log::Info("Facebook SDK initialised");
}

void FacebookLogger::LogEventTotal(const std::string& eventName, const std::string& key)
{
    if (!Sdk().IsInitialized()) {
        return;
    }
    // EventLogger passes this key uncleaned, so it is filtered here. "Lv 1.2" yields the one
    // parameter "Lv12" with the value "Lv12".
    const std::string k = FilterStr(key);
    engine::Json parameters = engine::Json::object();
    parameters[k] = k;
    Sdk().LogAppEvent(eventName, 1.0f, parameters);
}

void FacebookLogger::LogEventValue(const std::string& eventName, const std::string& key, const std::string& value,
                                   std::int32_t number)
{
    if (!Sdk().IsInitialized()) {
        return;
    }
    engine::Json parameters = engine::Json::object();
    // Text arriving through EventLogger has already lost its blanks and points, so the filter
    // matters only for other callers.
    parameters[FilterStr(key)] = FilterStr(value);
    Sdk().LogAppEvent(eventName, static_cast<float>(number), parameters);
}

void FacebookLogger::LogPurchase(const std::string& contentId, double price, const std::string& currency,
                                 std::int32_t count)
{
    if (!Sdk().IsInitialized()) {
        return;
    }
    engine::Json parameters = engine::Json::object();
    parameters["fb_content_id"] = contentId;
    parameters["fb_content_type"] = "buydiamond";
    parameters["fb_currency"] = currency;
    parameters["fb_num_items"] = count;
    Sdk().LogPurchase(static_cast<float>(price), currency, parameters);
    AppsFlyerLogger::TrackingInAppEvents(price, count, currency);
}

std::string FacebookLogger::FilterStr(const std::string& text) { return AnalyticsText::RemoveBlanksAndPoints(text); }
