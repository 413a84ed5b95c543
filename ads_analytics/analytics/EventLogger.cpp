/*
 * Passes game events to the loggers held in m_EventLoggers through one guarded loop, ForEach.
 * Level names, and the key and value of valued events, are cleaned once before the loop, so each
 * logger receives the same text; LogEventTotal hands its key on as it came. Until Init has filled
 * the list, the loop has nothing to call and events go nowhere. LogEvent bypasses the list and
 * does not depend on Init.
 */
#include "ads_analytics/analytics/EventLogger.h"

#include "ads_analytics/GameDebugger.h"
#include "ads_analytics/analytics/AnalyticsText.h"
#include "ads_analytics/analytics/AppsFlyerLogger.h"
#include "ads_analytics/analytics/FacebookLogger.h"
#include "ads_analytics/analytics/GameAnalyticsLogger.h"
#include "ads_analytics/analytics/UmengEventLogger.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/sdk/Sdks.h"

#include <exception>

// Each logger gets its own try block inside the loop, so a throw ends that logger's turn and the
// next one still runs. The second catch takes thrown objects that do not derive from
// std::exception. `operation` is used only in the log line.
template <class Call>
void EventLogger::ForEach(const char* operation, Call&& call)
{
    for (const std::unique_ptr<BaseEventLogger>& logger : m_EventLoggers) {
        try {
            call(*logger);
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("[EventLogger] ") + logger->Name() + "." + operation +
                               " failed: " + error.what());
        } catch (...) {
            engine::Log::Error(std::string("[EventLogger] ") + logger->Name() + "." + operation + " failed");
        }
    }
}

void EventLogger::Init(const std::string& group)
{
    // Without this a second Init would leave eight loggers in the list and send each event twice.
    m_EventLoggers.clear();
    // This logger has to stay first, because GetDeviceInfo asks the front of the list.
    m_EventLoggers.push_back(std::make_unique<UmengEventLogger>());
    m_EventLoggers.push_back(std::make_unique<FacebookLogger>());
    m_EventLoggers.push_back(std::make_unique<AppsFlyerLogger>());
    m_EventLoggers.push_back(std::make_unique<GameAnalyticsLogger>());
    // Runs once the list is complete. A logger whose Init throws stays in the list and still
    // receives later events.
    ForEach("Init", [&](BaseEventLogger& logger) { logger.Init(group); });
}

void EventLogger::LogEventTotal(const std::string& eventName, const std::string& key, const std::string& /*val*/)
{
    ForEach("LogEventTotal", [&](BaseEventLogger& logger) { logger.LogEventTotal(eventName, key); });
    GameDebugger::LogOut("eventName :" + eventName + "----key : " + key, ENUM_GAME_DEBUGGER_MODEL::EM_DEBUGGER_LOG);
}

void EventLogger::LogEvent(const std::string& eventName, const std::string& label)
{
    // This call does not pass through ForEach, so it needs a guard of its own.
    try {
        engine::sdk::Sdks::Current().GetAppAnalytics().Event(eventName, label);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("[EventLogger] LogEvent failed: ") + error.what());
    }
}

void EventLogger::LogEventValue(const std::string& eventName, const std::string& key, const std::string& value,
                                std::int32_t number)
{
    // The two clean-ups treat blanks differently: "Shop 1.5:A" becomes "Shop15_A" as a key but
    // "Shop_15_A" as a value.
    const std::string action = getAction(key);
    const std::string text = getKey(value);
    ForEach("LogEventValue", [&](BaseEventLogger& logger) { logger.LogEventValue(eventName, action, text, number); });
}

void EventLogger::StartLevel(const std::string& level)
{
    // "Level 1.2" goes out as "Level12".
    const std::string trimmed = TrimLevelName(level);
    ForEach("StartLevel", [&](BaseEventLogger& logger) { logger.StartLevel(trimmed); });
}

void EventLogger::FinishLevel(const std::string& level)
{
    const std::string trimmed = TrimLevelName(level);
    ForEach("FinishLevel", [&](BaseEventLogger& logger) { logger.FinishLevel(trimmed); });
}

void EventLogger::FailedLevel(const std::string& level)
{
    const std::string trimmed = TrimLevelName(level);
    ForEach("FailedLevel", [&](BaseEventLogger& logger) { logger.FailedLevel(trimmed); });
}

void EventLogger::buyDiamond(const std::string& ids, double price, std::int32_t count)
{
    ForEach("buyDiamond", [&](BaseEventLogger& logger) { logger.buyDiamond(ids, price, count); });
}

std::string EventLogger::GetDeviceInfo()
{
    // Calling front() on an empty vector is undefined, so the state before Init is handled here.
    if (m_EventLoggers.empty()) {
        return {};
    }
    try {
        return m_EventLoggers.front()->GetDeviceInfo();
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("[EventLogger] GetDeviceInfo failed: ") + error.what());
        return {};
    }
}

std::string EventLogger::GetNetworkstates()
{
    return engine::Device::InternetReachability() != engine::NetworkReachability::NotReachable ? "has_network"
                                                                                               : "No_network";
}

std::string EventLogger::TrimLevelName(const std::string& level) { return AnalyticsText::RemoveBlanksAndPoints(level); }

std::string EventLogger::getAction(const std::string& key)
{
    // Colons must go because GameAnalyticsLogger joins name, key and value with ":"; one left in
    // the key would add a further part to the event.
    return AnalyticsText::ReplaceAll(AnalyticsText::RemoveBlanksAndPoints(key), ':', "_");
}

std::string EventLogger::getKey(const std::string& value)
{
    std::string text = AnalyticsText::ReplaceAll(value, ' ', "_");
    text = AnalyticsText::ReplaceAll(text, '.', "");
    return AnalyticsText::ReplaceAll(text, ':', "_");
}
