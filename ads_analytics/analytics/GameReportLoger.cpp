/*
 * Adds each advert or purchase amount to the totals of the configured rules, sends an event for a
 * rule whose thresholds are met and then clears that rule's totals. Amounts enter through
 * AddAdValue or AddIAPValue, are handed on to AdModelReport, and end in CheckAndReport, which
 * tests, sends and saves. The rules live in m_State, which stays empty until OnInit has loaded a
 * readable configuration; before that, amounts still reach AdModelReport but no rule here is
 * tested.
 */
#include "ads_analytics/analytics/GameReportLoger.h"

#include "ads_analytics/analytics/AdModelReport.h"
#include "ads_analytics/mediation/TimeUtils.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/text/Format.h"
#include "services/CommonDataManager.h"

namespace GameCinderwellNetwork {

namespace {
constexpr const char* kSetName = "GameReportLoger";
} // namespace

void GameReportLoger::OnInit()
{
    // mInit is set only by a successful LoadConfig, so a call after a failed load tries again and
    // also calls AdModelReport's OnInit again.
    if (m_State.mInit) {
        return;
    }
    LoadConfig();
    AdModelReport::Instance().OnInit();
}

void GameReportLoger::LoadConfig()
{
    const std::optional<std::string> text = engine::Resources::TryLoadText(File_Name);
    if (!text || text->empty()) {
        return;
    }
    // Parsed into a local first, so a parse error leaves m_State as it was.
    AdReportConfig config;
    std::string error;
    if (!engine::FromJsonText(*text, config, &error)) {
        RuleLog(isOutLog, "qvqv LoadConfig error :" + error);
        return;
    }
    m_State.adReportConfig = std::move(config);
    m_State.reportInterval = m_State.adReportConfig.settings.reportInterval;
    m_State.mInit = true;
    RuleLog(isOutLog, " qvqv LoadConfig ok ! ");
    // Takes the models from m_State because config has been moved from by now.
    m_State.playerReportValues = LoadPlayerRules(kSaveKey, m_State.adReportConfig.valueModels);
}

void GameReportLoger::AddAdValue(float value)
{
    AddAdRevenue(m_State.playerReportValues, value, kSetName, isOutLog);
    AdModelReport::Instance().AddAdValue(value);
    CheckAndReport();
}

void GameReportLoger::AddIAPValue(float value)
{
    AddIapRevenue(m_State.playerReportValues, value, kSetName, isOutLog);
    AdModelReport::Instance().AddIAPValue(value);
    CheckAndReport();
}

// The first matching branch wins. With adValue 0.5 and the other thresholds 0, a playerAdValue of
// 0.6 returns 0.6. A rule with both adValue and iapValue set but no videosCount can pass only
// through the combined adAndIap total.
std::optional<float> GameReportLoger::Condition(const ReportValueModel& r)
{
    if (r.adAndIap && r.playerAdValue + r.playerIapValue >= r.totalValue) {
        return static_cast<float>(r.playerAdValue + r.playerIapValue);
    }
    if (r.adValue != 0.0 && r.videosCount != 0 && r.playerAdValue >= r.adValue &&
        r.playerVideosCount >= r.videosCount) {
        return static_cast<float>(r.playerAdValue + r.videosCount);
    }
    if (r.adValue != 0.0 && r.iapValue == 0.0 && r.videosCount == 0 && r.playerAdValue >= r.adValue) {
        return static_cast<float>(r.playerAdValue);
    }
    if (r.videosCount != 0 && r.iapValue == 0.0 && r.adValue == 0.0 && r.playerVideosCount >= r.videosCount) {
        return static_cast<float>(r.playerVideosCount);
    }
    if (r.iapValue != 0.0 && r.videosCount == 0 && r.adValue == 0.0 && r.playerIapValue >= r.iapValue) {
        return static_cast<float>(r.playerIapValue);
    }
    return std::nullopt;
}

void GameReportLoger::CheckAndReport()
{
    if (!m_State.mInit) {
        return;
    }
    // Runs before the window test below, so the second set is still checked once this set's window
    // has closed.
    AdModelReport::Instance().CheckNewAdModelReport();
    const std::int64_t sinceInstall =
        corvane::Mediation::TimeUtils::GetCurrentUTSeconds() - CommonDataManager::Instance().FirstInstallTime();
    // The window is half-open: an elapsed time equal to reportInterval is already outside, and the
    // totals are then neither tested nor saved.
    if (m_State.reportInterval <= static_cast<double>(sinceInstall)) {
        return;
    }
    for (ReportValueModel& rule : m_State.playerReportValues) {
        const std::optional<float> value = Condition(rule);
        if (!value) {
            continue;
        }
        RuleLog(isOutLog, engine::Format("{0} 条件满足 准备上报 :{1}", kSetName, rule.ToString()));
        SendRuleEvent(kSetName, rule.eventName, *value, true, false);
        // Without this the totals would still meet the thresholds and the event would go out again
        // at the next check.
        rule.ResetData();
        RuleLog(isOutLog, engine::Format("{0} 上报完毕清空数据 :{1}", kSetName, rule.ToString()));
    }
    Save();
}

void GameReportLoger::Save() const
{
    engine::PlayerPrefs::SetString(kSaveKey, engine::ToJsonText(m_State.playerReportValues));
}

void GameReportLoger::TestReportConditions()
{
    AddAdValue(0.1f);
    AddIAPValue(0.2f);
    CheckAndReport();
}

} // namespace GameCinderwellNetwork
