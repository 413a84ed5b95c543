#pragma once
// The records of the two advert-revenue rule sets: each rule's thresholds and the player's running
// totals, read from "Configs/ad_configs" and "Configs/newAd" and kept whole in the preference store.

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace GameCinderwellNetwork {

/// A rule of the first set (0 = not a criterion).
struct ReportValueModel {
    std::string eventName;
    std::int32_t videosCount = 0;
    double adValue = 0.0;
    double iapValue = 0.0;
    bool adAndIap = false;
    double totalValue = 0.0;
    std::int32_t playerVideosCount = 0;
    double playerAdValue = 0.0;
    double playerIapValue = 0.0;

    void ResetData();
    std::string ToString() const;
};

template <class A>
void JsonFields(A& a, ReportValueModel& r)
{
    a("eventName", r.eventName)("videosCount", r.videosCount)("adValue", r.adValue)("iapValue", r.iapValue);
    a("adAndIap", r.adAndIap)("totalValue", r.totalValue)("playerVideosCount", r.playerVideosCount);
    a("playerAdValue", r.playerAdValue)("playerIapValue", r.playerIapValue);
}

/// The first set's window.
struct Settings {
    /// Seconds after the install during which the first set reports.
    double reportInterval = 0.0;
};

template <class A>
void JsonFields(A& a, Settings& r)
{
    a("reportInterval", r.reportInterval);
}

/// "Configs/ad_configs".
struct AdReportConfig {
    Settings settings;
    std::vector<ReportValueModel> valueModels;
};

template <class A>
void JsonFields(A& a, AdReportConfig& r)
{
    a("settings", r.settings)("valueModels", r.valueModels);
}

/// A rule of the second set (0 or less = not a criterion), with its own window.
struct AdValueModelsItem {
    std::string eventName;
    std::int32_t videosCount = 0;
    double adValue = 0.0;
    double iapValue = 0.0;
    double totalValue = 0.0;
    bool isClearData = false;
    std::int32_t reportInterval = 0;
    bool adAndIap = false;
    std::int32_t playerVideosCount = 0;
    double playerAdValue = 0.0;
    double playerIapValue = 0.0;

    /// The totals back to 0, only for a rule with isClearData.
    void ResetData();
    std::string ToString() const;
};

template <class A>
void JsonFields(A& a, AdValueModelsItem& r)
{
    a("eventName", r.eventName)("videosCount", r.videosCount)("adValue", r.adValue)("iapValue", r.iapValue);
    a("totalValue", r.totalValue)("isClearData", r.isClearData)("reportInterval", r.reportInterval);
    a("adAndIap", r.adAndIap)("playerVideosCount", r.playerVideosCount)("playerAdValue", r.playerAdValue);
    a("playerIapValue", r.playerIapValue);
}

/// The second set's settings (none yet).
struct AdSettings {};

template <class A>
void JsonFields(A&, AdSettings&)
{}

/// "Configs/newAd".
struct NewAdValueModel {
    AdSettings adSettings;
    std::vector<AdValueModelsItem> adValueModels;
};

template <class A>
void JsonFields(A& a, NewAdValueModel& r)
{
    a("adSettings", r.adSettings)("adValueModels", r.adValueModels);
}

/// The rule sets' log line "w5w6 : " + text, while the set's switch is on.
void RuleLog(bool isOutLog, const std::string& text);
/// Sends a rule's event to the social-network SDK (the first set also to attribution); SDK errors are
/// logged and swallowed.
void SendRuleEvent(const char* setName, const std::string& eventName, float value, bool alsoAttribution,
                   bool onlyWhenSocialInitialised);

} // namespace GameCinderwellNetwork
