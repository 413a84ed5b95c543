/*
 * Checks how revenue from ads and purchases becomes analytics events. The bucket adds up prices
 * and views and turns them into a report number, while the loggers pass revenue on to attribution,
 * the social SDK and the device bridge. The fixture sets the install time to the current clock,
 * because bucket reports depend on the install day. Bucket records are read back after
 * SettleReports; SDK events come from a shared recorder, which has to be cleared between calls
 * that repeat an event name.
 */
#include "ads_analytics/analytics/AppsFlyerLogger.h"
#include "ads_analytics/analytics/FacebookLogger.h"
#include "ads_analytics/analytics/GameReportLoger.h"
#include "services/CommonDataManager.h"
#include "services/DeviceCommonInfoAndroid.h"
#include "tests/ads_analytics/support/ReportingFixture.h"

#include <algorithm>

namespace {

using analytics_test::ReportingTest;
using engine::Json;

class AdRevenueTest : public ReportingTest {
protected:
    AdRevenueTest()
    {
        CommonDataManager::Instance().SetFirstInstallTime(engine::Clock::UnixSeconds());
        KRVAdNetWorkManager::Instance().Init();
        // Cleared last, so that a test sees only the calls it makes itself.
        engine::sdk::Sdks::Current().Recorder().Clear();
    }
    KRVAdNetWorkManager& Bucket() { return KRVAdNetWorkManager::Instance(); }
    std::vector<Json> BucketRecords() const
    {
        std::vector<Json> found;
        for (const Json& record : IncomeRecords()) {
            if (record["event_name"] == "ad_network") {
                found.push_back(record);
            }
        }
        return found;
    }
    Json RevenueValues(const std::string& name)
    {
        // The first match wins, so a second event of the same name stays hidden until the recorder
        // is cleared. An event that was not sent gives a default Json, not an error.
        for (const auto& call : engine::sdk::Sdks::Current().Recorder().CallsTo("attribution", "SendEvent")) {
            if (call.args["name"] == name) {
                return call.args["values"];
            }
        }
        return Json();
    }
};

TEST_F(AdRevenueTest, TheBucketGrowsWithRevenueAndViewsAndIsReportedOnTheInstallDay)
{
    // The report number is a base plus a step: 16 for a player without a purchase, plus 2 for 0.05
    // dollars, makes 18.
    Bucket().ReportAdsPrice(0.05);
    ASSERT_TRUE(SettleReports());
    EXPECT_EQ(Bucket().m_Watch_AD_Time, 1);
    EXPECT_EQ(Bucket().m_ReportNumber, 18);
    ASSERT_EQ(BucketRecords().size(), 1u);
    EXPECT_EQ(BucketRecords()[0]["product_id"], "0");
    EXPECT_EQ(BucketRecords()[0]["placement_key"], "18");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("adn_watch_tim"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("adn_ad_var"), 0.05f);

    // Revenue not above 0 is ignored; a purchaser starts from 48.
    Bucket().ReportAdsPrice(-0.1);
    Bucket().ReportAdsPrice(0.0);
    EXPECT_EQ(Bucket().m_Watch_AD_Time, 1);
    Bucket().SetPurchase();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("adn_purcha"), 1);
    // The purchase moves the base to 48 and leaves the collected 0.05 dollars alone, so the step
    // is still 2.
    EXPECT_EQ(Bucket().GetReportNumber(), 48 + 2);
    // The bucket now holds 0.05 + 1.55 = 1.60 dollars, which is step 15, and 48 + 15 = 63. The 5.0
    // that follows raises the sum, but the step stays at 15.
    Bucket().ReportAdsPrice(1.55);
    EXPECT_EQ(Bucket().calcuatorNumber(), 15);
    EXPECT_EQ(Bucket().m_ReportNumber, 63);
    Bucket().ReportAdsPrice(5.0);
    EXPECT_EQ(Bucket().m_ReportNumber, 63);
    ASSERT_TRUE(SettleReports());
    // The reports go out on parallel requests, so they may arrive in either order.
    const std::vector<Json> records = BucketRecords();
    const auto reached = std::find_if(records.begin() + 1, records.end(),
                                      [](const Json& record) { return record["product_id"] == "63"; });
    ASSERT_NE(reached, records.end());
    EXPECT_EQ((*reached)["placement_key"], "63");

    // The second day: values grow, nothing is reported.
    const std::size_t reported = BucketRecords().size();
    engine::Clock::AdvanceSeconds(86400);
    Bucket().ReportAdsPrice(0.1);
    // Settled before counting, since a record still on its way would look the same as one that was
    // not sent.
    ASSERT_TRUE(SettleReports());
    EXPECT_EQ(BucketRecords().size(), reported);
    EXPECT_EQ(Bucket().m_Watch_AD_Time, 4);
}

TEST_F(AdRevenueTest, TheStepFollowsTheCentsAndANonPurchaserMovesUpAfterThirtyViews)
{
    // Part cents do not round up: 2.9 cents still gives step 1, and step 2 starts at 3 cents.
    const std::vector<std::pair<float, int>> steps = {{0.02f, 1}, {0.029f, 1},  {0.03f, 2}, {0.05f, 2},  {0.1f, 4},
                                                      {0.25f, 7}, {0.895f, 13}, {0.9f, 14}, {1.49f, 14}, {1.6f, 15}};
    for (const auto& [dollars, step] : steps) {
        Bucket().m_Ad_Val = dollars;
        EXPECT_EQ(Bucket().calcuatorNumber(), step) << dollars;
    }
    Bucket().ResetForNewRun();
    Bucket().ReportAdsPrice(0.02);
    EXPECT_EQ(Bucket().m_ReportNumber, 17);
    // The reset also drops the collected revenue. A carried 0.02 would make 0.04 and step 2, not
    // the step 1 expected below.
    Bucket().ResetForNewRun();
    Bucket().m_Watch_AD_Time = 30;
    Bucket().ReportAdsPrice(0.02);
    EXPECT_EQ(Bucket().m_ReportNumber, 32 + 1);
}

TEST_F(AdRevenueTest, DisplayedRevenueIsClampedForTheBridgeAndTheEventsButNotForTheRules)
{
    auto bridge = std::make_unique<DeviceCommonInfoAndroid>();
    // Ownership moves to DeviceFunction, so this plain pointer is valid only while that bridge
    // stays installed.
    DeviceCommonInfoAndroid* device = bridge.get();
    DeviceFunction::SetDeviceCommonInfo(std::move(bridge));
    GameCinderwellNetwork::GameReportLoger::Instance().OnInit();

    AppsFlyerLogger::TrackAdEvents(3.0);
    EXPECT_EQ(device->Calls().back(), "ReportAdRevenue(1)");
    EXPECT_EQ(
        RevenueValues("platform_ad_revenue_1"),
        (Json{{"af_revenue", "1"}, {"af_content_id", "max"}, {"af_content_type", "adRe"}, {"af_currency", "USD"}}));
    EXPECT_EQ(RevenueValues("af_ad_revenue")["af_revenue"], "1");
    EXPECT_EQ(RevenueValues("platform_ad_revenue_100")["af_revenue"], "100");
    EXPECT_EQ(RevenueValues("ad_value_070")["af_revenue"], "3") << "the rules see the revenue as it came";
    EXPECT_DOUBLE_EQ(GameCinderwellNetwork::GameReportLoger::Instance().playerReportValues()[4].playerAdValue, 3.0);

    engine::sdk::Sdks::Current().Recorder().Clear();
    AppsFlyerLogger::TrackAdEvents(-0.1);
    EXPECT_EQ(RevenueValues("platform_ad_revenue_1")["af_revenue"], "0.0001");
    EXPECT_EQ(device->Calls().back(), "ReportAdRevenue(0.0001)");
    engine::sdk::Sdks::Current().Recorder().Clear();
    // 2.5 passes unchanged and is sent as 2.5 * 100 = 250, although 3.0 was sent as 1. A revenue
    // that is too high is therefore replaced by 1, not cut down to the limit.
    AppsFlyerLogger::TrackAdEvents(2.5);
    EXPECT_EQ(RevenueValues("platform_ad_revenue_100")["af_revenue"], "250");

    AppsFlyerLogger::reportVRevenve("video", 0.02);
    AppsFlyerLogger::reportEventVal("RewardVideo_val", "video", 0.02);
    EXPECT_EQ(RevenueValues("platform_ad_revenue_2")["af_content_type"], "video");
    EXPECT_EQ(RevenueValues("RewardVideo_val")["af_revenue"], "0.02");
}

TEST_F(AdRevenueTest, APurchaseGoesToTheSocialSdkAndThenTwiceToAttribution)
{
    engine::sdk::Sdks::Current().GetSocialNetwork().Init("fb", "en_US", {}, {});
    FacebookLogger::LogPurchase("coin_pack_1", 4.99, "USD", 1);
    const auto purchase = engine::sdk::Sdks::Current().Recorder().CallsTo("social", "LogPurchase");
    ASSERT_EQ(purchase.size(), 1u);
    EXPECT_EQ(purchase[0].args["parameters"], (Json{{"fb_content_id", "coin_pack_1"},
                                                    {"fb_content_type", "buydiamond"},
                                                    {"fb_currency", "USD"},
                                                    {"fb_num_items", 1}}));
    EXPECT_EQ(RevenueValues("af_purchase"),
              (Json{{"af_currency", "USD"}, {"af_revenue", "4.99"}, {"af_quantity", "1"}}));
    // Two missing events would also compare equal, so this line relies on the one above to prove
    // that af_purchase was sent.
    EXPECT_EQ(RevenueValues("af_purchase_1"), RevenueValues("af_purchase"));
}

} // namespace
