#pragma once
// The records of the two advert-revenue rule sets: each rule's thresholds and the player's running
// totals, read from "Configs/ad_configs" and "Configs/newAd" and kept whole in the preference store.

#include "engine/json/JsonRecord.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Format.h"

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

/// Advert revenue to every rule that counts it (one rewarded view for every rule that counts views).
template <class Rule>
void AddAdRevenue(std::vector<Rule>& rules, float value, const char* setName, bool isOutLog)
{
    for (Rule& rule : rules) {
        if (rule.adValue > 0.0 || rule.adAndIap) {
            rule.playerAdValue += value;
            RuleLog(isOutLog,
                    engine::Format(" Add {0} {1}  playerAdValue: {2}", setName, rule.eventName, rule.playerAdValue));
        }
        if (rule.videosCount > 0) {
            rule.playerVideosCount += 1;
            RuleLog(isOutLog, engine::Format(" Add {0}  {1}  playerVideosCount: {2} ", setName, rule.eventName,
                                             rule.playerVideosCount));
        }
    }
}

/// Purchase revenue to every rule that counts it.
template <class Rule>
void AddIapRevenue(std::vector<Rule>& rules, float value, const char* setName, bool isOutLog)
{
    for (Rule& rule : rules) {
        if (rule.iapValue > 0.0 || rule.adAndIap) {
            rule.playerIapValue += value;
            RuleLog(isOutLog, engine::Format(" Add {0} {1} : playerIapValue: {2} ", setName, rule.eventName,
                                             rule.playerIapValue));
        }
    }
}

/// The saved rule list under key, or a copy of the configured one when none (or none readable) is saved.
template <class Rule>
std::vector<Rule> LoadPlayerRules(const char* key, const std::vector<Rule>& configured)
{
    std::vector<Rule> saved;
    const std::string stored = engine::PlayerPrefs::GetString(key, "");
    if (!stored.empty() && engine::FromJsonText(stored, saved)) {
        return saved;
    }
    return configured;
}

/// A rule's three totals back to 0.
template <class Rule>
void ClearTotals(Rule& rule)
{
    rule.playerVideosCount = 0;
    rule.playerAdValue = 0.0;
    rule.playerIapValue = 0.0;
}
/// Sends a rule's event to the social-network SDK (the first set also to attribution); SDK errors are
/// logged and swallowed.
void SendRuleEvent(const char* setName, const std::string& eventName, float value, bool alsoAttribution,
                   bool onlyWhenSocialInitialised);

} // namespace GameCinderwellNetwork
