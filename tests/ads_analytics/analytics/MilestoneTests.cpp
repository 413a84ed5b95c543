/*
 * Checks the events sent when a player reaches a level, a number of ad views or a sum of ad
 * revenue. GameBaseEventLogger and FireBaseGameLogger keep their progress in PlayerPrefs and also
 * in state that lasts for one run, so the fixture resets both before and after each test. The
 * install time is set to the current clock because first-day and 72-hour milestones are measured
 * from it. The social SDK is initialised up front, since level milestones are held back without
 * it.
 */
#include "ads_analytics/analytics/FireBaseGameLogger.h"
#include "ads_analytics/analytics/GameBaseEventLogger.h"
#include "services/CommonDataManager.h"
#include "tests/ads_analytics/support/AnalyticsFixture.h"

#include "engine/core/Clock.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

using analytics_test::AnalyticsFixture;
using engine::Json;

class MilestoneTest : public AnalyticsFixture {
protected:
    MilestoneTest()
    {
        GameBaseEventLogger::ResetForNewRun();
        FireBaseGameLogger::Instance().ResetForNewRun();
        CommonDataManager::Instance().SetFirstInstallTime(engine::Clock::UnixSeconds());
        Sdks().GetSocialNetwork().Init("fb", "en_US", {}, {});
        Recorder().Clear();
    }
    ~MilestoneTest() override
    {
        // The run state outlives the fixture object, so it is reset here as well to keep it from
        // the next test.
        GameBaseEventLogger::ResetForNewRun();
        FireBaseGameLogger::Instance().ResetForNewRun();
    }
    std::vector<std::string> AnalyticsServiceEvents()
    {
        std::vector<std::string> names;
        for (const auto& call : Calls("mobileAnalytics", "LogEvent")) {
            names.push_back(call.args["name"].get<std::string>());
        }
        return names;
    }
    /// The attribution milestones (all but the per-view event) of each of 40 views, by view number.
    std::vector<std::pair<int, std::string>> MilestonesOfFortyViews(void (*view)(), const std::string& perView)
    {
        std::vector<std::pair<int, std::string>> sent;
        for (int n = 1; n <= 40; ++n) {
            // Cleared before each view, so that the events read below belong to view n alone.
            Recorder().Clear();
            view();
            for (const std::string& name : AttributionEvents()) {
                if (name != perView) {
                    sent.emplace_back(n, name);
                }
            }
        }
        return sent;
    }
    static engine::sdk::AdInfo Impression(double revenue)
    {
        engine::sdk::AdInfo info;
        info.NetworkName = "netA";
        info.AdFormat = "REWARDED";
        info.AdUnitIdentifier = "unit-1";
        info.Revenue = revenue;
        return info;
    }
};

TEST_F(MilestoneTest, EachWinSendsTheLowestUnsentLevelMilestoneOfEachService)
{
    struct Win {
        int level;
        std::vector<std::string> attribution;
    };
    // A win sends at most one milestone, the lowest one unsent and not above the level. Level 45
    // sends 20, then 40, then nothing because 60 is too high; level 150 then sends 60 and does not
    // jump ahead.
    const std::vector<Win> wins = {
        {45, {"af_level_20"}}, {45, {"af_level_40"}}, {45, {}}, {19, {}}, {150, {"af_level_60"}}};
    for (const Win& win : wins) {
        SCOPED_TRACE(win.level);
        Recorder().Clear();
        GameBaseEventLogger::LogLevel(win.level);
        EXPECT_EQ(AttributionEvents(), win.attribution);
        EXPECT_EQ(SocialEvents(), win.attribution);
        EXPECT_EQ(AnalyticsServiceEvents(), win.attribution);
    }
    // Each service stores its own flag under its own key, so their progress is kept separately.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("af_level20_r1"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("firbase_level40_r1"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("af_level80_r1"), 0);

    // The flags are read once per run: a new run goes on from the stored ones.
    GameBaseEventLogger::ResetForNewRun();
    FireBaseGameLogger::Instance().ResetForNewRun();
    Recorder().Clear();
    // 20, 40 and 60 are stored as sent, so the new run continues with 80. Had the flags been lost,
    // this win would send af_level_20 again.
    GameBaseEventLogger::LogLevel(150);
    EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"af_level_80"}));
    const auto social = Calls("social", "LogAppEvent");
    ASSERT_EQ(social.size(), 1u);
    EXPECT_TRUE(social[0].args["valueToSum"].is_null());
    // The parameter is the milestone, 80, and not the level that was won, 150.
    EXPECT_EQ(Calls("mobileAnalytics", "LogEvent")[0].args["parameters"], (Json{{"level", 80}}));
    EXPECT_EQ(Calls("attribution", "SendEvent")[0].args["values"], (Json{{"af_content_type", "success"}}));
}

TEST_F(MilestoneTest, NoLevelMilestoneOfEitherServiceWhileTheSocialSdkIsNotInitialised)
{
    Sdks().SetSocialNetwork(std::make_unique<engine::sdk::SocialNetwork>(&Recorder(), false));
    GameBaseEventLogger::LogLevel(45);
    EXPECT_TRUE(Recorder().Calls().empty());
    // The flag is still 0, so the milestone is not used up and can be sent by a later win.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("firbase_level20_r1"), 0);
}

TEST_F(MilestoneTest, RewardedViewsCountTowardsTheirMilestones)
{
    // Some milestones repeat and some do not: reward_video_15 comes at 15 and 30 and all_video_20
    // at 20 and 40, but reward_video_10 is sent only at 10.
    const auto sent = MilestonesOfFortyViews(&GameBaseEventLogger::LogReportWatch, "reward_video");
    EXPECT_EQ(sent, (std::vector<std::pair<int, std::string>>{{8, "firstday_reward_video_8"},
                                                              {10, "reward_video_10"},
                                                              {15, "reward_video_15"},
                                                              {20, "all_video_20"},
                                                              {30, "reward_video_15"},
                                                              {40, "all_video_20"},
                                                              {40, "all_video_40"}}));
    // The two counters differ: after 40 views one reads 40 and the other 10, which is 40 less the
    // 30 views covered by the two reward_video_15 events.
    EXPECT_EQ(CommonDataManager::Instance().ReportWatchAd(), 10);
    EXPECT_EQ(CommonDataManager::Instance().ReportWatchAd_R1(), 40);
}

TEST_F(MilestoneTest, InterstitialViewsCountAndShareTheAllVideoCount)
{
    // Within one view the all-video milestones go out before the interstitial ones, as views 20
    // and 40 show. The expected list depends on that order.
    const auto sent = MilestonesOfFortyViews(&GameBaseEventLogger::LogReportWatchInter, "inter_video");
    EXPECT_EQ(sent, (std::vector<std::pair<int, std::string>>{{15, "firstday_video_15"},
                                                              {20, "all_video_20"},
                                                              {20, "video_20"},
                                                              {35, "inter_video_35"},
                                                              {40, "all_video_20"},
                                                              {40, "all_video_40"},
                                                              {40, "video_20"}}));
}

TEST_F(MilestoneTest, SocialRevenueWithinSeventyTwoHoursSendsItsContrastEventAtPointSeven)
{
    GameBaseEventLogger::ReportedAd(Impression(0.4));
    EXPECT_TRUE(SocialEvents().empty());
    // 0.4 alone is below 0.7; 0.4 + 0.35 = 0.75 crosses it. The event carries the whole sum, not
    // the threshold, and the stored sum then starts again from 0.
    GameBaseEventLogger::ReportedAd(Impression(0.35));
    const auto social = Calls("social", "LogAppEvent");
    ASSERT_EQ(social.size(), 1u);
    EXPECT_EQ(social[0].args["name"], "vo_contrast_event");
    EXPECT_NEAR(social[0].args["valueToSum"].get<double>(), 0.75, 1e-6);
    EXPECT_EQ(social[0].args["parameters"],
              (Json{{"fb_currency", "USD"}, {"fb_content_type", "product"}, {"fb_content_id", "CBJP-4619"}}));
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("fab_bss_val", -1.0f), 0.0f);

    engine::Clock::AdvanceSeconds(GameBaseEventLogger::Third_DAY);
    // 0.9 would cross the threshold by itself. Outside the window it is neither sent nor added to
    // the stored sum.
    GameBaseEventLogger::ReportedAd(Impression(0.9));
    EXPECT_EQ(Calls("social", "LogAppEvent").size(), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("fab_bss_val", -1.0f), 0.0f);
}

TEST_F(MilestoneTest, TheAnalyticsServiceCountsImpressionsOnceStartedAndSumsToOneCent)
{
    FireBaseGameLogger::Instance().ReportedAd(Impression(0.004));
    EXPECT_TRUE(AnalyticsServiceEvents().empty()) << "not started";

    FireBaseGameLogger::Instance().OnInit();
    // The second call must have no effect, which the single SetUserProperty below confirms.
    FireBaseGameLogger::Instance().OnInit();
    EXPECT_EQ(Calls("mobileAnalytics", "SetUserProperty").size(), 1u);
    EXPECT_EQ(Calls("mobileAnalytics", "SetSessionTimeoutDuration")[0].args["seconds"], 1800.0);
    Recorder().Clear();
    // The sums are 0.004, 0.008 and 0.012, so one cent is passed at the third impression. Had the
    // impression before the start been counted, the total would have come at the second.
    for (int i = 0; i < 3; ++i) {
        FireBaseGameLogger::Instance().ReportedAd(Impression(0.004));
    }
    EXPECT_EQ(
        AnalyticsServiceEvents(),
        (std::vector<std::string>{"ad_impression", "Ad_Impression_Revenue", "ad_impression", "Ad_Impression_Revenue",
                                  "ad_impression", "Ad_Impression_Revenue", "Total_Ads_Revenue_001"}));
    const Json total = Calls("mobileAnalytics", "LogEvent").back().args["parameters"];
    EXPECT_NEAR(total["value"].get<double>(), 0.012, 1e-6);
    EXPECT_EQ(Calls("mobileAnalytics", "LogEvent")[0].args["parameters"]["ad_source"], "netA");
}

} // namespace
