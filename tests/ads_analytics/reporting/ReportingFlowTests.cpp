/*
 * Runs a first start and an install-day impression from the attribution callback to the requests
 * that the service receives. The one test body covers four cases: service reachable or not at
 * first, each with a clock that stands still or moves at every read. The offline cases collect
 * their records, restart with the service reachable and drain the list, and must then end with the
 * same events and empty stores as the online ones.
 */
#include "tests/ads_analytics/support/ReportingFixture.h"

#include "services/CommonDataManager.h"

#include <algorithm>
#include <regex>

namespace {

using analytics_test::ReportingTest;
using CinderwellNetwork::CinderAdEventNameEnum;
using CinderwellNetwork::CinderwellTrack;

struct FlowCase {
    std::int64_t stepPerRead;
    bool offlineFirst;
};

// googletest needs a distinct name for each case, made of letters and digits: {1, true} becomes
// ClockMovingPerReadOfflineThenOnline.
std::string CaseName(const ::testing::TestParamInfo<FlowCase>& info)
{
    return std::string(info.param.stepPerRead == 0 ? "StillClock" : "ClockMovingPerRead") +
           (info.param.offlineFirst ? "OfflineThenOnline" : "Online");
}

class ReportingFlow : public ReportingTest, public ::testing::WithParamInterface<FlowCase> {
protected:
    ReportingFlow()
    {
        // Set ahead of Restart, so that the new start already runs with this case's clock.
        stepPerRead = GetParam().stepPerRead;
        Restart(!GetParam().offlineFirst);
    }
};

TEST_P(ReportingFlow, AFirstRunAndAnInstallDayImpressionReachTheServiceWithTheirHeaders)
{
    const std::string conversion = R"({"af_status":"Non-organic","af_channel":"ch","is_first_launch":"true"})";
    // Has to precede InitCinderTrack, which writes channel_confirm only if attribution data is
    // stored. Each record then carries the text unchanged, with its af_status as media_source.
    AppsFlyerManager::Instance().onConversionDataReceived(conversion);
    CommonDataManager::Instance().SetFirstInstallTime(engine::Clock::UnixSeconds());
    AdReportUtil::InitCinderTrack();

    // The advert front's two report calls for a displayed rewarded advert, in its order.
    const AdReporterModel ad = AdReporterModel::Build().SetAdId("netA").SetPlacement("place-1").SetEcpm(0.05).build();
    KRVAdNetWorkManager::Instance().ReportAdsPrice(ad.Ecpm);
    AdReportUtil::ReportAdEvent(CinderAdEventNameEnum::video_imp, ad, "default");
    ASSERT_TRUE(SettleReports());

    if (GetParam().offlineFirst) {
        EXPECT_TRUE(IncomeRecords().empty());
        // Two launch records, the channel confirmation, the bucket record and the advert record.
        EXPECT_EQ(CinderwellTrack::Instance().incomeRecords().size(), 5u);
        Restart(true);
        AdReportUtil::InitCinderTrack();
        // Ten rounds are a ceiling that keeps a list that never drains from hanging the test.
        for (int i = 0; i < 10 && !CinderwellTrack::Instance().incomeRecords().empty(); ++i) {
            ASSERT_TRUE(SettleReports());
            driver->SetFocus(false);
            driver->SetFocus(true);
        }
        ASSERT_TRUE(SettleReports());
    }

    std::vector<std::string> events = IncomeEvents();
    // Posts run side by side and may arrive in any order. Sorting keeps repeats, so a launch
    // record sent twice after the restart would still fail the comparison.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events,
              (std::vector<std::string>{"ad_network", "channel_confirm", "first_launch", "launch", "video_imp"}));
    for (const engine::Json& record : IncomeRecords()) {
        EXPECT_EQ(record["appsflyer"], conversion);
        EXPECT_EQ(record["media_source"], "Non-organic");
        if (record["event_name"] == "video_imp") {
            EXPECT_EQ(record["ad_platform"], "BIDER_MAX");
            EXPECT_EQ(record["placement_key"], "netA");
            EXPECT_EQ(record["ecpm"], 0.05);
        }
        if (record["event_name"] == "ad_network") {
            EXPECT_EQ(record["placement_key"], "18");
            EXPECT_EQ(record["product_id"], "0");
        }
    }
    for (const services_test::GameRequest& request :
         server.RequestsTo(services_test::LoopbackGameServer::ReportingPath(ClientName()))) {
        EXPECT_EQ(request.Header("Content-Type"), "application/json");
        EXPECT_EQ(request.Header("uid"), DeviceFunction::DeviceId());
        EXPECT_EQ(request.Header("fid"), DeviceFunction::AdvertiseId());
        EXPECT_EQ(request.Header("version"), AppInfo::versionName());
        EXPECT_EQ(request.Header("Client-Name"), ClientName());
    }
    EXPECT_EQ(Stored(CinderwellTrack::ad_event_local_key), "[]");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(CinderwellTrack::kInflightKey));
    // Checks the shape and not the value, because the moment depends on how often a moving clock
    // was read.
    EXPECT_TRUE(std::regex_match(Stored("init_time"), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
        << Stored("init_time");
}

INSTANTIATE_TEST_SUITE_P(Clocks, ReportingFlow,
                         ::testing::Values(FlowCase{0, false}, FlowCase{1, false}, FlowCase{0, true},
                                           FlowCase{1, true}),
                         CaseName);

} // namespace
