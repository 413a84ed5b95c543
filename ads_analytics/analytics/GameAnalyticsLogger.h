#pragma once
// The game-analytics service's logger: design events "name:key", with numeric keys of a thousand or
// more grouped into their thousand ("1000-1999").

#include "ads_analytics/analytics/BaseEventLogger.h"

/// Logger of the game-analytics SDK.
class GameAnalyticsLogger : public BaseEventLogger {
public:
    void Init(const std::string& channel) override;
    void LogEventTotal(const std::string& eventName, const std::string& key) override;
    void LogEventValue(const std::string& eventName, const std::string& key, const std::string& value,
                       std::int32_t number) override;
    void StartLevel(const std::string& level) override;
    void FinishLevel(const std::string& level) override;
    void FailedLevel(const std::string& level) override;
    void buyDiamond(const std::string& ids, double price, std::int32_t count) override;
    std::string GetDeviceInfo() override { return "GameAnalytics Device Info"; }
    const char* Name() const override { return "GameAnalyticsLogger"; }

    /// A 32-bit number n >= 1000 as the range of its thousand, "{0}-{1}"; any other text unchanged.
    static std::string ConvertIntString(const std::string& text);
};
