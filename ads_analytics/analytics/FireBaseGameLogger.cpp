/*
 * Starts the mobile-analytics service and sends it level milestones, advert view counts and advert
 * revenue. m_State holds what is known in this run, while PlayerPrefs and CommonDataManager hold
 * the sent marks and running counts. LogLevel loads the stored level marks on its first call
 * through InitReportLevel. OnInit has to come before ReportedAd, which ignores adverts until the
 * service is marked as started.
 */
#include "ads_analytics/analytics/FireBaseGameLogger.h"

#include "ads_analytics/analytics/GameBaseEventLogger.h"
#include "ads_analytics/device/DeviceFunction.h"
#include "services/CommonDataManager.h"

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/Sdks.h"

#include <exception>

using engine::PlayerPrefs;

namespace {
engine::sdk::MobileAnalytics& Sdk() { return engine::sdk::Sdks::Current().GetMobileAnalytics(); }
std::string LevelKey(std::int32_t level) { return "firbase_level" + std::to_string(level) + "_r1"; }
} // namespace

void FireBaseGameLogger::OnInit()
{
    // The flag turns repeated calls into no-ops until ResetForNewRun clears it.
    if (!m_State.firebaseInitialized) {
        Sdk().SetAnalyticsCollectionEnabled(true);
        Sdk().SetUserProperty("sign_up_method", "Google");
        Sdk().SetUserId(DeviceFunction::DeviceId());
        Sdk().SetSessionTimeoutDuration(30.0 * 60.0);
    }
    m_State.firebaseInitialized = true;
}

void FireBaseGameLogger::InitReportLevel()
{
    // The stored marks are read once per run; after that LogLevel updates the flag and the
    // preference together, so the two stay in step.
    if (m_State.mIsReported) {
        return;
    }
    m_State.mIsReported = true;
    // levelFlags has six slots and is indexed by position in kLevels, so that list must not grow
    // beyond six without enlarging the array.
    for (std::size_t i = 0; i < std::size(GameBaseEventLogger::kLevels); ++i) {
        m_State.levelFlags[i] = PlayerPrefs::GetInt(LevelKey(GameBaseEventLogger::kLevels[i]), 0) == 1;
    }
}

void FireBaseGameLogger::LogLevel(std::int32_t level)
{
    InitReportLevel();
    for (std::size_t i = 0; i < std::size(GameBaseEventLogger::kLevels); ++i) {
        const std::int32_t milestone = GameBaseEventLogger::kLevels[i];
        // One call sends at most one milestone, the first in list order that is reached and
        // unsent. A player who passes three at once needs three calls before all are reported.
        if (level >= milestone && !m_State.levelFlags[i]) {
            Sdk().LogEvent("af_level_" + std::to_string(milestone), {{"level", milestone}});
            PlayerPrefs::SetInt(LevelKey(milestone), 1);
            m_State.levelFlags[i] = true;
            return;
        }
    }
}

void FireBaseGameLogger::LogReportWatch()
{
    CommonDataManager& common = CommonDataManager::Instance();
    // Two counts of the same views: the first returns to 0 at twenty below, while the second runs
    // on for the multiple-of-15 rule.
    common.SetReportFriebaseWatchAd(common.ReportFriebaseWatchAd() + 1);
    common.SetReportFriebaseWatchAd_R1(common.ReportFriebaseWatchAd_R1() + 1);
    const std::int32_t count = common.ReportFriebaseWatchAd();
    // Can fire from the eighth view on, provided it falls on the install day; the stored mark then
    // blocks repeats.
    if (GameBaseEventLogger::IsInstallDay() && count > 7 && !common.HasReportFirebaseFirstDayVideo()) {
        Sdk().LogEvent("firstday_reward_video_8", {{"value", count}});
        common.SetHasReportFirebaseFirstDayVideo(true);
    }
    const std::int32_t total = common.ReportFriebaseWatchAd_R1();
    // Sent at view 15; the mark then keeps 30, 45 and later multiples quiet.
    if (total % 15 == 0 && !common.HasReportFirebaseFirstDayVideo_R1()) {
        Sdk().LogEvent("reward_video_15", {{"value", total}});
        common.SetHasReportFirebaseFirstDayVideo_R1(true);
    }
    // Clearing the count makes this event recur every twenty views.
    if (count >= 20) {
        Sdk().LogEvent("video_20", {{"value", count}});
        common.SetReportFriebaseWatchAd(0);
    }
}

void FireBaseGameLogger::ReportedAd(const engine::sdk::AdInfo& info)
{
    if (!m_State.firebaseInitialized) {
        return;
    }
    try {
        const engine::Json parameters = {{"ad_platform", "appLovin"},  {"ad_source", info.NetworkName},
                                         {"ad_format", info.AdFormat}, {"ad_unit_name", info.AdUnitIdentifier},
                                         {"value", info.Revenue},      {"currency", "USD"}};
        Sdk().LogEvent("ad_impression", parameters);
        Sdk().LogEvent("Ad_Impression_Revenue", parameters);
        // Small revenues are gathered until they reach 0.01. Two adverts of 0.004 store 0.008; a
        // third makes about 0.012, which is sent whole, and the sum restarts at 0.
        const float sum = PlayerPrefs::GetFloat("fire_base_val", 0.0f) + static_cast<float>(info.Revenue);
        if (sum >= 0.01f) {
            Sdk().LogEvent("Total_Ads_Revenue_001", {{"value", sum}, {"currency", "USD"}});
            PlayerPrefs::SetFloat("fire_base_val", 0.0f);
        } else {
            PlayerPrefs::SetFloat("fire_base_val", sum);
        }
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("[FireBaseGameLogger] ReportedAd failed: ") + error.what());
    }
    // Placed after the try block so that it also runs when an SDK call has thrown.
    PlayerPrefs::Save();
}

void FireBaseGameLogger::ReportVideo(const std::string& name, std::int32_t count)
{
    Sdk().LogEvent(name, {{"value", count}});
}

void FireBaseGameLogger::ReportFireBaseLevel(const std::string& name, std::int32_t level)
{
    Sdk().LogEvent(name, {{"level", level}});
}
