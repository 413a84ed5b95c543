/*
 * Turns analytics calls into attribution events, each a name with a small set of text values. The
 * SDK is fetched again for each call, so no reference to it is kept here. The virtual methods
 * serve the fan-out in EventLogger, while the static ones are called directly by other loggers.
 * Both named revenue reports end in SendRevenue, which fixes the currency and content id.
 * TrackAdEvents sends no event itself and feeds the revenue rules and the device bridge instead.
 */
#include "ads_analytics/analytics/AppsFlyerLogger.h"

#include "ads_analytics/analytics/GameReportLoger.h"
#include "ads_analytics/device/DeviceFunction.h"
#include "engine/sdk/Sdks.h"
#include "engine/text/NumberFormat.h"

namespace {
engine::sdk::Attribution& Sdk() { return engine::sdk::Sdks::Current().GetAttribution(); }
} // namespace

void AppsFlyerLogger::LogEventTotal(const std::string& eventName, const std::string& key)
{
    // There is no separate value in this call, so the key stands as its own value.
    Sdk().SendEvent(eventName, {{key, key}});
}

void AppsFlyerLogger::LogEventValue(const std::string& eventName, const std::string& key, const std::string& value,
                                    std::int32_t /*number*/)
{
    Sdk().SendEvent(eventName, {{key, value}});
}

void AppsFlyerLogger::StartLevel(const std::string& level) { Sdk().SendEvent("level_start", {{"action", level}}); }
void AppsFlyerLogger::FinishLevel(const std::string& level) { Sdk().SendEvent("level_end", {{"action", level}}); }
void AppsFlyerLogger::FailedLevel(const std::string& level) { Sdk().SendEvent("level_end", {{"action", level}}); }

void AppsFlyerLogger::TrackingInAppEvents(double price, std::int32_t count, const std::string& currency)
{
    const engine::sdk::AttributionValues values = {
        {"af_currency", currency}, {"af_revenue", engine::ToString(price)}, {"af_quantity", std::to_string(count)}};
    Sdk().SendEvent("af_purchase", values);
    Sdk().SendEvent("af_purchase_1", values);
}

void AppsFlyerLogger::TrackEvent(const std::string& name, const std::string& key, const std::string& value)
{
    Sdk().SendEvent(name, {{key, value}});
}

void AppsFlyerLogger::TrackingEvents(const std::string& name)
{
    Sdk().SendEvent(name, {{"af_content_type", "success"}});
}

void AppsFlyerLogger::TrackAdEvents(double revenue)
{
    // Must get the raw amount, so it takes `revenue` and not the clamped copy made below.
    GameCinderwellNetwork::GameReportLoger::Instance().AddAdValue(static_cast<float>(revenue));
    double clamped = revenue;
    // An amount of 3.0 goes on as 1.0, not as the 2.5 limit, and -1.0 goes on as 0.0001; 0 and 2.5
    // themselves pass unchanged.
    if (clamped < 0.0) {
        clamped = 0.0001;
    } else if (clamped > 2.5) {
        clamped = 1.0;
    }
    DeviceFunction::reportVideoRevenve(clamped);
}

void AppsFlyerLogger::SendRevenue(const std::string& name, const std::string& type, double revenue)
{
    Sdk().SendEvent(name, {{"af_revenue", engine::ToString(revenue)},
                           {"af_content_id", "max"},
                           {"af_content_type", type},
                           {"af_currency", "USD"}});
}

void AppsFlyerLogger::reportVRevenve(const std::string& type, double revenue)
{
    SendRevenue("platform_ad_revenue_2", type, revenue);
}

void AppsFlyerLogger::reportEventVal(const std::string& name, const std::string& type, double revenue)
{
    SendRevenue(name, type, revenue);
}
