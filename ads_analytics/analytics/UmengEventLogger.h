#pragma once
// The app-analytics service's logger.

#include "ads_analytics/analytics/BaseEventLogger.h"

/// Logger of the app-analytics SDK.
class UmengEventLogger : public BaseEventLogger {
public:
    /// The SDK's payment source for store purchases.
    static constexpr int kPaySourceAppStore = 1;

    void Init(const std::string& channel) override;
    void LogEventTotal(const std::string& eventName, const std::string& key) override;
    void LogEventValue(const std::string& eventName, const std::string& key, const std::string& value,
                       std::int32_t number) override;
    void StartLevel(const std::string& level) override;
    void FinishLevel(const std::string& level) override;
    void FailedLevel(const std::string& level) override;
    void buyDiamond(const std::string& ids, double price, std::int32_t count) override;
    std::string GetDeviceInfo() override { return ""; }
    const char* Name() const override { return "UmengEventLogger"; }

    /// The level without blanks and points.
    static std::string FilterLevelStr(const std::string& level);
};
