// One rewarded advert through the started-up front, with the reporting service up.
#include "ads_analytics/AdMediationManager.h"
#include "ads_analytics/startup/ThridManager.h"
#include "tests/ads_analytics/support/ReportingFixture.h"

#include "engine/prefs/PlayerPrefs.h"

#include <algorithm>

namespace {

using analytics_test::ReportingTest;

TEST_F(ReportingTest, OneRewardedShowThroughTheFrontLeavesOneVideoImpressionRecordAndTheBucketTotals)
{
    tallowplay::ThridManager& manager = tallowplay::ThridManager::Instance();
    manager.OnInit();
    // OnInit only begins the start-up. The tracker and the advert become ready while frames are
    // pumped, and ShowVideo needs both for this test.
    ASSERT_TRUE(PumpUntil([&] { return manager.IsTrackerStarted() && AdMediationManager::Instance().IsCanShow(); }));
    // Lets the start-up's own reports finish before the show, so they are not mixed up with its
    // effects.
    ASSERT_TRUE(SettleReports());

    int heard = 0;
    ASSERT_TRUE(AdMediationManager::Instance().ShowVideo(
        [&heard](AdResult result, const std::string&, const std::string&, const std::string&) {
            // Only a success counts, so a total of 1 means the success callback came exactly once.
            heard += result == AdResult::AD_SUCCESS ? 1 : 0;
        },
        "SettleDouble"));
    ASSERT_TRUE(SettleReports());

    EXPECT_EQ(heard, 1);
    const std::vector<std::string> events = IncomeEvents();
    // Counts one event name because the start-up records are in the same list.
    EXPECT_EQ(std::count(events.begin(), events.end(), "video_imp"), 1) << ::testing::PrintToString(events);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(KRVAdNetWorkManager::Str_WatchADTimes, 0), 1);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(KRVAdNetWorkManager::Str_Ad_Val, 0.0f), 0.01f);
}

} // namespace
