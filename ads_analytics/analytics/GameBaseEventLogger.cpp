/*
 * Decides which level and advert milestones are due and sends them to the attribution and social
 * services. LogLevel and LogReportWatch also call FireBaseGameLogger, which applies its own rules
 * with its own counts and marks. Rewarded and interstitial views are counted separately and then
 * both go through LogReport_AD, which keeps a joint count. Level marks live in PlayerPrefs with a
 * copy in s_LevelFlags, loaded on first use in a run. Social events pass through SocialEvent, so a
 * standard exception from that SDK does not stop the steps that follow.
 */
#include "ads_analytics/analytics/GameBaseEventLogger.h"

#include "ads_analytics/analytics/AppsFlyerLogger.h"
#include "ads_analytics/analytics/FireBaseGameLogger.h"
#include "ads_analytics/mediation/TimeUtils.h"
#include "services/CommonDataManager.h"

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/Sdks.h"

#include <exception>
#include <optional>

using engine::PlayerPrefs;

namespace {

engine::sdk::SocialNetwork& Social() { return engine::sdk::Sdks::Current().GetSocialNetwork(); }

// A social app event inside a guard that swallows the SDK's errors.
void SocialEvent(const std::string& name, std::optional<float> value, const engine::Json& parameters)
{
    try {
        Social().LogAppEvent(name, value, parameters);
    } catch (const std::exception& error) {
        engine::Log::Warning("[GameBaseEventLogger] social event " + name + " failed: " + error.what());
    }
}

// The prefix differs from the one in FireBaseGameLogger, so each side remembers separately which
// milestones it has sent.
std::string LevelKey(std::int32_t level) { return "af_level" + std::to_string(level) + "_r1"; }

} // namespace

void GameBaseEventLogger::ResetForNewRun()
{
    // Only the memory copy is cleared. The stored marks remain, and the next LogLevel reads them
    // back, so sent milestones are not repeated.
    mIsReported = false;
    for (bool& flag : s_LevelFlags) {
        flag = false;
    }
}

void GameBaseEventLogger::InitReportLevel()
{
    if (mIsReported) {
        return;
    }
    mIsReported = true;
    for (std::size_t i = 0; i < std::size(kLevels); ++i) {
        s_LevelFlags[i] = PlayerPrefs::GetInt(LevelKey(kLevels[i]), 0) == 1;
    }
}

bool GameBaseEventLogger::IsInstallDay()
{
    // Compares days, not elapsed hours, so the install day can end well before 24 hours have
    // passed.
    return corvane::Mediation::TimeUtils::isSameDay(CommonDataManager::Instance().FirstInstallTime(),
                                                    corvane::Mediation::TimeUtils::GetCurrentUTSeconds());
}

bool GameBaseEventLogger::Is72Hours()
{
    // Measures elapsed time, unlike IsInstallDay; the moment the difference equals Third_DAY the
    // window is closed.
    return corvane::Mediation::TimeUtils::GetCurrentUTSeconds() - CommonDataManager::Instance().FirstInstallTime() <
           Third_DAY;
}

void GameBaseEventLogger::LogLevel(std::int32_t level)
{
    // Leaving before any mark is set keeps the milestone due, so a later call can still send it.
    if (!Social().IsInitialized()) {
        return;
    }
    InitReportLevel();
    // Works through its own flags, so it may send a different milestone from the loop below in the
    // same call.
    FireBaseGameLogger::Instance().LogLevel(level);
    for (std::size_t i = 0; i < std::size(kLevels); ++i) {
        // Stops after the first milestone that is reached and unsent; further ones wait for later
        // calls, in list order.
        if (level >= kLevels[i] && !s_LevelFlags[i]) {
            const std::string name = "af_level_" + std::to_string(kLevels[i]);
            AppsFlyerLogger::TrackingEvents(name);
            SocialEvent(name, std::nullopt, engine::Json::object());
            PlayerPrefs::SetInt(LevelKey(kLevels[i]), 1);
            s_LevelFlags[i] = true;
            return;
        }
    }
}

void GameBaseEventLogger::LogReport_AD()
{
    CommonDataManager& common = CommonDataManager::Instance();
    const std::int32_t count = common.ReportWatchAd_R2() + 1;
    common.SetReportWatchAd_R2(count);
    // The two tests are independent: view 20 sends the first event, view 40 sends both, and view
    // 60 only the first.
    if (count % 20 == 0) {
        AppsFlyerLogger::TrackingEvents("all_video_20");
    }
    if (count % 40 == 0) {
        AppsFlyerLogger::TrackingEvents("all_video_40");
    }
}

void GameBaseEventLogger::LogReportWatch()
{
    FireBaseGameLogger::Instance().LogReportWatch();
    AppsFlyerLogger::TrackingEvents("reward_video");
    CommonDataManager& common = CommonDataManager::Instance();
    // The first count restarts after fifteen views, so the multiple-of-ten rule needs the second,
    // which this method never resets.
    common.SetReportWatchAd(common.ReportWatchAd() + 1);
    common.SetReportWatchAd_R1(common.ReportWatchAd_R1() + 1);
    // The count runs from 1 to 15 before it restarts, so testing for at least eight lets any view
    // from the eighth on qualify; the mark limits it to one report.
    if (IsInstallDay() && common.ReportWatchAd() >= 8 && !common.HasReportFirstDayVideo()) {
        AppsFlyerLogger::TrackingEvents("firstday_reward_video_8");
        common.SetHasReportFirstDayVideo(true);
        SocialEvent("fb_mobile_achievement_unlocked", 1.0f, {{"fb_description", "firstDay"}});
    }
    // Sent at the tenth view; the mark then suppresses 20, 30 and so on.
    if (common.ReportWatchAd_R1() % 10 == 0 && !common.HasReportFirstDayVideo_R1()) {
        AppsFlyerLogger::TrackingEvents("reward_video_10");
        common.SetHasReportFirstDayVideo_R1(true);
        SocialEvent("fb_mobile_initiated_checkout", 1.0f, {{"fb_description", "firstDay"}});
    }
    LogReport_AD();
    // Checked last, because the reset would otherwise hide the fifteenth view from the install-day
    // rule above. The event recurs every fifteen views.
    if (common.ReportWatchAd() >= 15) {
        AppsFlyerLogger::TrackingEvents("reward_video_15");
        common.SetReportWatchAd(0);
        if (Social().IsInitialized()) {
            SocialEvent("fb_mobile_add_to_wishlist", 1.0f, {{"fb_content_id", "watchads"}});
        }
    }
}

void GameBaseEventLogger::LogReportWatchInter()
{
    CommonDataManager& common = CommonDataManager::Instance();
    common.SetReportWatchInter(common.ReportWatchInter() + 1);
    common.SetReportWatchInter_R1(common.ReportWatchInter_R1() + 1);
    AppsFlyerLogger::TrackingEvents("inter_video");
    // Needs fifteen interstitial views, which the count can reach because it restarts only at
    // twenty.
    if (IsInstallDay() && common.ReportWatchInter() >= 15 && !common.HasReportFirstDayInter()) {
        AppsFlyerLogger::TrackingEvents("firstday_video_15");
        common.SetHasReportFirstDayInter(true);
        SocialEvent(
            "fb_mobile_complete_registration", 1.0f,
            {{"fb_content_id", "firstDay"}, {"fb_currency", "USD"}, {"fb_content", "firstDay"}, {"ad_type", "video"}});
    }
    // No mark is kept here, so this recurs at 35, 70, 105 and so on, based on the count that is
    // not reset.
    if (common.ReportWatchInter_R1() % 35 == 0) {
        SocialEvent("fb_mobile_add_payment_info", 1.0f,
                    {{"fb_content_id", "firstDay"}, {"fb_content", "firstDay"}, {"ad_type", "inter"}});
        AppsFlyerLogger::TrackingEvents("inter_video_35");
    }
    LogReport_AD();
    // Restarts the short count, so this pair of events recurs every twenty views.
    if (common.ReportWatchInter() >= 20) {
        AppsFlyerLogger::TrackingEvents("video_20");
        common.SetReportWatchInter(0);
        SocialEvent("fb_mobile_search", 1.0f,
                    {{"fb_content_id", "max"}, {"fb_content", "search"}, {"ad_type", "video"}});
    }
}

void GameBaseEventLogger::ReportedAd(const engine::sdk::AdInfo& info)
{
    // An advert shown outside the window or before the SDK is ready adds nothing to the stored
    // sum.
    if (!Social().IsInitialized() || !Is72Hours()) {
        return;
    }
    // Revenue builds up across adverts until it reaches 0.7. A stored 0.5 plus 0.3 sends about 0.8
    // and restarts at 0, with nothing carried over; 0.5 plus 0.1 is only stored.
    const float sum = PlayerPrefs::GetFloat("fab_bss_val", 0.0f) + static_cast<float>(info.Revenue);
    if (sum >= 0.7f) {
        SocialEvent("vo_contrast_event", sum,
                    {{"fb_currency", "USD"}, {"fb_content_type", "product"}, {"fb_content_id", "CBJP-4619"}});
        PlayerPrefs::SetFloat("fab_bss_val", 0.0f);
    } else {
        PlayerPrefs::SetFloat("fab_bss_val", sum);
    }
    PlayerPrefs::Save();
}
