#pragma once
// The attribution service's logger, with the attribution reports the rest of the layer sends: store
// purchases, milestone events and advert revenue.

#include "ads_analytics/analytics/BaseEventLogger.h"

/// Logger of the attribution SDK.
class AppsFlyerLogger : public BaseEventLogger {
public:
    void Init(const std::string&) override {}
    void LogEventTotal(const std::string& eventName, const std::string& key) override;
    void LogEventValue(const std::string& eventName, const std::string& key, const std::string& value,
                       std::int32_t number) override;
    void StartLevel(const std::string& level) override;
    void FinishLevel(const std::string& level) override;
    void FailedLevel(const std::string& level) override;
    void buyDiamond(const std::string&, double, std::int32_t) override {}
    std::string GetDeviceInfo() override { return ""; }
    const char* Name() const override { return "AppsFlyerLogger"; }

    /// "af_purchase" and then "af_purchase_1", each with currency, revenue and quantity.
    static void TrackingInAppEvents(double price, std::int32_t count, const std::string& currency);
    /// Event name with the one value {key: value}.
    static void TrackEvent(const std::string& name, const std::string& key, const std::string& value);
    /// Event name with {"af_content_type": "success"}.
    static void TrackingEvents(const std::string& name);

    /// Every displayed advert: the revenue rules get it as it is; the device bridge and the revenue
    /// events get it clamped (below 0: 0.0001; above 2.5: 1).
    static void TrackAdEvents(double revenue);
    /// "platform_ad_revenue_2" with the content type.
    static void reportVRevenve(const std::string& type, double revenue);
    /// The named revenue event with the content type.
    static void reportEventVal(const std::string& name, const std::string& type, double revenue);
    /// The revenue event's values: revenue, "max", the content type, "USD".
    static void SendRevenue(const std::string& name, const std::string& type, double revenue);
};
