/*
 * Adds advert and purchase revenue to the player's running totals and sends an event for each rule
 * whose thresholds are met. Both Add methods load the rules on first use, update the totals and
 * then run the check. The check passes each rule through its time window and Holds, sends the
 * value from ValueOf, resets the rule if it allows that, and saves the list once at the end.
 */
#include "ads_analytics/analytics/AdModelReport.h"

#include "ads_analytics/mediation/TimeUtils.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/text/Format.h"
#include "services/CommonDataManager.h"

namespace GameCinderwellNetwork {

namespace {
constexpr const char* kSetName = "AdModelReport";
} // namespace

void AdModelReport::OnInit()
{
    if (m_State.mInit) {
        return;
    }
    LoadConfig();
}

void AdModelReport::LoadConfig()
{
    RuleLog(isOutLog, " qvqv new LoadConfig 00000 ok ! ");
    const std::optional<std::string> text = engine::Resources::TryLoadText(File_Name);
    if (!text || text->empty()) {
        // Leaves mInit false, as does a parse error below, so the next added value tries to load
        // again.
        return;
    }
    NewAdValueModel config;
    std::string error;
    if (!engine::FromJsonText(*text, config, &error)) {
        RuleLog(isOutLog, "qvqv new LoadConfig error :" + error);
        return;
    }
    m_State.adReportConfig = std::move(config);
    m_State.mInit = true;
    RuleLog(isOutLog, " qvqv new LoadConfig ok ! ");
    // A readable saved list replaces the configured one whole, thresholds included, so a changed
    // configuration has no effect on a player who already has a save.
    m_State.playerReportValues = LoadPlayerRules(kSaveKey, m_State.adReportConfig.adValueModels);
}

void AdModelReport::AddAdValue(float value)
{
    if (!m_State.mInit) {
        OnInit();
    }
    AddAdRevenue(m_State.playerReportValues, value, kSetName, isOutLog);
    CheckNewAdModelReport();
}

void AdModelReport::AddIAPValue(float value)
{
    if (!m_State.mInit) {
        OnInit();
    }
    AddIapRevenue(m_State.playerReportValues, value, kSetName, isOutLog);
    CheckNewAdModelReport();
}

// A criterion of 0 or less is skipped, and the rest must all be met. With adAndIap, the sum must
// also reach totalValue: for 5.0, advert 3.0 plus purchase 2.0 is enough.
bool AdModelReport::Holds(const AdValueModelsItem& rule)
{
    const bool ok = (rule.videosCount <= 0 || rule.playerVideosCount >= rule.videosCount) &&
                    !(rule.adValue > 0.0 && rule.playerAdValue < rule.adValue) &&
                    !(rule.iapValue > 0.0 && rule.playerIapValue < rule.iapValue);
    if (rule.adAndIap && rule.totalValue > 0.0) {
        return ok && rule.playerAdValue + rule.playerIapValue >= rule.totalValue;
    }
    return ok;
}

float AdModelReport::ValueOf(const AdValueModelsItem& rule)
{
    // Revenue is sent when there is some; a rule that counts only views sends its view count
    // instead.
    if (rule.playerAdValue > 0.0 || rule.playerIapValue > 0.0) {
        return static_cast<float>(rule.playerAdValue + rule.playerIapValue);
    }
    return static_cast<float>(rule.playerVideosCount);
}

void AdModelReport::CheckNewAdModelReport()
{
    if (!m_State.mInit || m_State.playerReportValues.empty()) {
        return;
    }
    const std::int64_t sinceInstall =
        corvane::Mediation::TimeUtils::GetCurrentUTSeconds() - CommonDataManager::Instance().FirstInstallTime();
    bool reported = false;
    for (AdValueModelsItem& rule : m_State.playerReportValues) {
        // The window is in seconds and excludes its end: with a reportInterval of 3600, a rule can
        // report at 3599 but not at 3600.
        if (sinceInstall >= rule.reportInterval || !Holds(rule)) {
            continue;
        }
        RuleLog(isOutLog, engine::Format("{0} 条件满足 准备上报 :{1}", kSetName, rule.ToString()));
        // The event must go out before the reset, which may clear the totals that ValueOf reads. A
        // rule that keeps its totals still holds, so it reports again at each later check inside
        // its window.
        SendRuleEvent(kSetName, rule.eventName, ValueOf(rule), false, true);
        rule.ResetData();
        RuleLog(isOutLog, engine::Format("{0} 上报完毕清空数据 :{1}", kSetName, rule.ToString()));
        reported = true;
    }
    if (reported) {
        Save();
    }
}

void AdModelReport::Save() const
{
    engine::PlayerPrefs::SetString(kSaveKey, engine::ToJsonText(m_State.playerReportValues));
}

void AdModelReport::TestReportConditions()
{
    AddAdValue(0.1f);
    AddIAPValue(0.2f);
    CheckNewAdModelReport();
}

void AdModelReport::ClearReport()
{
    // Clears the totals directly, so rules without isClearData are emptied too, unlike after a
    // report.
    for (AdValueModelsItem& rule : m_State.playerReportValues) {
        ClearTotals(rule);
    }
    Save();
}

} // namespace GameCinderwellNetwork
