/*
 * Adapts the common logger interface to the app-analytics SDK, which is fetched anew through Sdk()
 * for each call, so nothing is cached here. Init passes the app id and channel to the SDK, and the
 * level calls clean the level name before forwarding it.
 */
#include "ads_analytics/analytics/UmengEventLogger.h"

#include "ads_analytics/GameDebugger.h"
#include "ads_analytics/analytics/AnalyticsText.h"
#include "engine/sdk/Sdks.h"
#include "services/AppConfig.h"

namespace {
engine::sdk::AppAnalytics& Sdk() { return engine::sdk::Sdks::Current().GetAppAnalytics(); }
} // namespace

void UmengEventLogger::Init(const std::string& channel)
{
    // Logging is switched off before Start, so the setting is in place when the SDK starts.
    Sdk().SetLogEnabled(false);
    Sdk().Start(AppConfig::UmengId(), channel);
}

void UmengEventLogger::LogEventTotal(const std::string& eventName, const std::string& key)
{
    Sdk().Event(eventName, key);
}

void UmengEventLogger::LogEventValue(const std::string& eventName, const std::string& key, const std::string& value,
                                     std::int32_t number)
{
    // The event carries a single attribute, key to value, with number passed separately.
    engine::Json attributes = engine::Json::object();
    attributes[key] = value;
    Sdk().Event(eventName, attributes, number);
}

void UmengEventLogger::StartLevel(const std::string& level)
{
    const std::string filtered = FilterLevelStr(level);
    GameDebugger::LogOut("UmengEventLogger StartLevel " + filtered, ENUM_GAME_DEBUGGER_MODEL::EM_DEBUGGER_LOG);
    Sdk().StartLevel(filtered);
}

// Uses the same filter as StartLevel, so the start and the end of a level carry the same name.
void UmengEventLogger::FinishLevel(const std::string& level) { Sdk().FinishLevel(FilterLevelStr(level)); }
void UmengEventLogger::FailedLevel(const std::string& level) { Sdk().FailLevel(FilterLevelStr(level)); }

void UmengEventLogger::buyDiamond(const std::string& ids, double price, std::int32_t count)
{
    // The last argument is the price of one unit: 10.0 for 5 items gives 2.0. A count of 0 passes
    // the whole price instead of dividing by zero.
    Sdk().Pay(price, kPaySourceAppStore, ids, count, count != 0 ? price / count : price);
}

std::string UmengEventLogger::FilterLevelStr(const std::string& level)
{
    return AnalyticsText::RemoveBlanksAndPoints(level);
}
