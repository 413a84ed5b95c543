/*
 * Holds what the two revenue rule sets share beyond their templates: resetting and printing a
 * rule, the switched log line, and the sending of a rule's event. A rule set decides when a rule
 * has been met and which value to send; SendRuleEvent then passes both to the SDKs, with flags for
 * the differences between the sets.
 */
#include "ads_analytics/analytics/AdRevenueRules.h"

#include "engine/log/Log.h"
#include "engine/sdk/Sdks.h"
#include "engine/text/Format.h"
#include "engine/text/NumberFormat.h"
#include "foundation/logging/LogTools.h"

#include <exception>

namespace GameCinderwellNetwork {

// Clears without a condition, whereas a rule of the second set clears only if it asks for it.
void ReportValueModel::ResetData() { ClearTotals(*this); }

std::string ReportValueModel::ToString() const
{
    return engine::Format("eventName:{0}, videosCount:{1}, adValue:{2}, iapValue:{3}, adAndIap:{4}, totalValue:{5}, "
                          "playerVideosCount:{6}, playerAdValue:{7}, playerIapValue:{8}",
                          eventName, videosCount, adValue, iapValue, adAndIap, totalValue, playerVideosCount,
                          playerAdValue, playerIapValue);
}

void AdValueModelsItem::ResetData()
{
    if (isClearData) {
        ClearTotals(*this);
    }
}

std::string AdValueModelsItem::ToString() const
{
    return engine::Format("eventName:{0}, videosCount:{1}, adValue:{2}, iapValue:{3}, adAndIap:{4}, totalValue:{5} "
                          ",reportInterval:{6}, playerVideosCount:{7}, playerAdValue:{8}, playerIapValue:{9}",
                          eventName, videosCount, adValue, iapValue, adAndIap, totalValue, reportInterval,
                          playerVideosCount, playerAdValue, playerIapValue);
}

void RuleLog(bool isOutLog, const std::string& text)
{
    if (isOutLog) {
        LogTools::Log("w5w6 :", text);
    }
}

void SendRuleEvent(const char* setName, const std::string& eventName, float value, bool alsoAttribution,
                   bool onlyWhenSocialInitialised)
{
    // Logged before any sending and regardless of the sets' switches, so this line shows an
    // attempt, not a delivery.
    RuleLog(true, engine::Format(" 上报 {0} eventName: {1}   val  :  {2}", setName, eventName, value));
    engine::sdk::Sdks& sdks = engine::sdk::Sdks::Current();
    // Each SDK has its own try block, so a social-network exception does not keep the event from
    // attribution.
    try {
        // With the flag false, the event is sent without asking whether the SDK is initialised;
        // with it true, an uninitialised SDK means the social event is skipped silently.
        if (!onlyWhenSocialInitialised || sdks.GetSocialNetwork().IsInitialized()) {
            engine::Json parameters = {
                {"fb_currency", "USD"}, {"fb_content_type", "product"}, {"fb_content_id", "CBJP-4619"}};
            sdks.GetSocialNetwork().LogAppEvent(eventName, value, parameters);
        }
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("[") + setName + "] social event failed: " + error.what());
    }
    if (!alsoAttribution) {
        return;
    }
    try {
        // Attribution takes the value as text among the parameters, while the social call above
        // takes it as a number of its own. The event name also serves as the content id.
        sdks.GetAttribution().SendEvent(eventName, {{"af_revenue", engine::ToString(value)},
                                                    {"af_content_id", eventName},
                                                    {"af_content_type", "adRe"},
                                                    {"af_currency", "USD"}});
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("[") + setName + "] attribution event failed: " + error.what());
    }
}

} // namespace GameCinderwellNetwork
