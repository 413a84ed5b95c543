#pragma once
// The analytics fan-out: one game event to every analytics service, in list order (app analytics,
// social network, attribution, game analytics). Each logger's call is guarded: a failing SDK is
// logged and the others still receive the event, so one SDK fault cannot break the caller's flow.

#include "ads_analytics/analytics/BaseEventLogger.h"
#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// Fans game events out to the analytics services.
class EventLogger : public Kestrel::Tools::Singleton<EventLogger> {
public:
    /// Rebuilds the list with the four loggers and initialises each with the group, in order.
    void Init(const std::string& group);
    /// The event with its key to every logger, then a debug line.
    void LogEventTotal(const std::string& eventName, const std::string& key, const std::string& val = "");
    /// The event with its label to the app-analytics SDK alone.
    void LogEvent(const std::string& eventName, const std::string& label);
    /// The valued event, key and value sanitised, to every logger.
    void LogEventValue(const std::string& eventName, const std::string& key, const std::string& value,
                       std::int32_t number);
    void StartLevel(const std::string& level);
    void FinishLevel(const std::string& level);
    void FailedLevel(const std::string& level);
    void buyDiamond(const std::string& ids, double price, std::int32_t count);
    /// The first logger's device information ("" without loggers).
    std::string GetDeviceInfo();
    /// "has_network" when the device reaches the internet, else "No_network".
    static std::string GetNetworkstates();

    /// The level text without blanks and points.
    static std::string TrimLevelName(const std::string& level);
    /// The key of a valued event: no blanks or points, colons to "_".
    static std::string getAction(const std::string& key);
    /// The value of a valued event: blanks to "_", no points, colons to "_".
    static std::string getKey(const std::string& value);

    const std::vector<std::unique_ptr<BaseEventLogger>>& EventLoggers() const { return m_EventLoggers; }

private:
    friend class Kestrel::Tools::Singleton<EventLogger>;
    EventLogger() { m_EventLoggers.reserve(3); }

    template <class Call>
    void ForEach(const char* operation, Call&& call);

    std::vector<std::unique_ptr<BaseEventLogger>> m_EventLoggers;
    std::string groups;
};
