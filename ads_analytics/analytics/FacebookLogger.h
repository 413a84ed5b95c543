#pragma once
// The social-network service's logger: it drops every event until its SDK has initialised.

#include "ads_analytics/analytics/BaseEventLogger.h"

/// Logger of the social-network SDK.
class FacebookLogger : public BaseEventLogger {
public:
    void Init(const std::string& channel) override;
    void LogEventTotal(const std::string& eventName, const std::string& key) override;
    void LogEventValue(const std::string& eventName, const std::string& key, const std::string& value,
                       std::int32_t number) override;
    void StartLevel(const std::string&) override {}
    void FinishLevel(const std::string&) override {}
    void FailedLevel(const std::string&) override {}
    void buyDiamond(const std::string&, double, std::int32_t) override {}
    std::string GetDeviceInfo() override { return "Device Info"; }
    const char* Name() const override { return "FacebookLogger"; }

    /// A completed store purchase: to the social SDK (when initialised) and then to attribution.
    static void LogPurchase(const std::string& contentId, double price, const std::string& currency,
                            std::int32_t count);
    /// The text without blanks and points.
    static std::string FilterStr(const std::string& text);

    std::int32_t ViewVipCount = 0;
    std::int32_t LaunchInit = 0;
    std::int32_t ShopOpenLimit = 0;
    std::int32_t EventPerLimit = 0;

private:
    static void InitCallback();
};
