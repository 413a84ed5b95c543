/*
 * Exercises the tracker that posts income records to the reporting service, each in a post of its
 * own. Records that could not be delivered wait in a pending list that is mirrored in the
 * preferences, and those being posted are held under a separate in-flight key. The tests follow
 * records between these places through failed replies, aborts and restarts. Waiting records leave
 * again at a timer tick or when the app gains focus. InitCinderTrack configures the tracker and
 * writes the launch records, so most tests call it before anything else.
 */
#include "ads_analytics/reporting/CinderwellAPIBaseHelper.h"
#include "tests/ads_analytics/support/ReportingFixture.h"

#include "engine/log/ScopedLogCapture.h"
#include "services/CommonDataManager.h"

#include <algorithm>
#include <regex>

namespace {

using analytics_test::ReportingTest;
using CinderwellNetwork::CinderAdEventNameEnum;
using CinderwellNetwork::CinderwellTrack;
using engine::Json;
using engine::PlayerPrefs;
using services_test::GameReply;

// Shows the tracker's pending list from both sides, in memory and as stored, because the two have
// to agree once the posts have settled.
class CinderwellTrackTest : public ReportingTest {
protected:
    CinderwellTrack& Tracker() { return CinderwellTrack::Instance(); }
    std::vector<std::string> PendingEvents() const
    {
        std::vector<std::string> names;
        for (const auto& record : CinderwellTrack::Instance().incomeRecords()) {
            names.push_back(record.event_name);
        }
        return names;
    }
    // Parses the stored text afresh; a text that is absent or unreadable gives an empty list and
    // does not fail here.
    std::vector<std::string> StoredEvents() const
    {
        std::vector<std::string> names;
        for (const Json& record : engine::TryParseJson(Stored(CinderwellTrack::ad_event_local_key)).value_or(Json())) {
            names.push_back(record.value("event_name", ""));
        }
        return names;
    }
    /// Points the running tracker's transport at the loopback server (the network came back).
    void GoOnline()
    {
        // Info hands out the shared settings by reference, so the running tracker sees the change
        // without a restart. Both domains are set, so it does not matter which of them is in use.
        CinderwellNetwork::CinderwellAPIBaseInfo& info = CinderwellNetwork::CinderwellAPIBaseHelper::Info();
        info.cinder_well_domain_development = info.cinder_well_domain_production = server.ReportingDomain();
    }
    // A record refused as a double is neither posted nor kept. The analytics call report_double,
    // labelled with the event name, is what lets a test see it.
    int ReportDoubles(const std::string& key)
    {
        int count = 0;
        for (const auto& call : Calls("appAnalytics", "Event")) {
            count += call.args["name"] == "report_double" && call.args["label"] == key ? 1 : 0;
        }
        return count;
    }
    std::vector<engine::sdk::SdkCall> Calls(const std::string& sdk, const std::string& call)
    {
        return engine::sdk::Sdks::Current().Recorder().CallsTo(sdk, call);
    }
};

TEST_F(CinderwellTrackTest, AFirstRunRecordCarriesTheTwentyFiveKeysWithTheIdentityAndTheInstallMoment)
{
    AdReportUtil::InitCinderTrack();
    ASSERT_TRUE(SettleReports());
    EXPECT_EQ(IncomeEvents(), (std::vector<std::string>{"first_launch", "launch"}))
        << "no attribution data is stored, so no channel confirmation";
    const Json record = IncomeRecords()[0];
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.items()) {
        keys.push_back(key);
    }
    // Compares the sequence as well as the names, so moving a field within the record fails here
    // too.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"event_name", "app_name",     "app_version",   "country_code", "user_id",
                                        "bundle_id",  "idfv",         "idfa",          "android_id",   "gaid",
                                        "appsflyer",  "media_source", "country",       "pkgname",      "init_time",
                                        "stay_time",  "time",         "currency_code", "product_id",   "product_name",
                                        "price",      "ad_platform",  "placement_key", "order_id",     "ecpm"}));
    EXPECT_EQ(record["app_name"], ClientName());
    EXPECT_EQ(record["app_version"], AppInfo::versionName());
    EXPECT_EQ(record["bundle_id"], AppInfo::bundleId());
    EXPECT_EQ(record["pkgname"], AppInfo::bundleId());
    EXPECT_EQ(record["country_code"], "US") << "the device's country, the stored user country being empty";
    EXPECT_EQ(record["country"], "US");
    EXPECT_EQ(record["android_id"], DeviceFunction::DeviceId());
    EXPECT_EQ(record["gaid"], DeviceFunction::AdvertiseId());
    EXPECT_EQ(record["idfv"], engine::sdk::Sdks::Current().GetAttribution().GetInstallId());
    EXPECT_EQ(record["appsflyer"], "");
    EXPECT_EQ(record["currency_code"], "");
    EXPECT_EQ(record["price"], 0.0);
    EXPECT_EQ(record["time"], "2023-11-14T22:13:20.000Z");
    // On a first run the record's own time is stored as init_time, which is why the two are equal
    // and stay_time is 0.
    EXPECT_EQ(record["init_time"], record["time"]);
    EXPECT_EQ(record["stay_time"], 0);
    EXPECT_EQ(Stored("init_time"), "2023-11-14T22:13:20.000Z");
    EXPECT_EQ(Stored(CinderwellTrack::ad_event_local_key), "[]");
    EXPECT_FALSE(PlayerPrefs::HasKey(CinderwellTrack::kInflightKey));

    // Later records count the seconds since the install.
    driver->Step(1, 12.5f);
    Tracker().TrackCustomEvent("newLevelStart", "3");
    ASSERT_TRUE(SettleReports());
    const Json custom = IncomeRecords().back();
    EXPECT_EQ(custom["stay_time"], 12);
    EXPECT_EQ(custom["time"], "2023-11-14T22:13:32.500Z");
    // A custom event has a single value, and it is written into both ad_platform and
    // placement_key.
    EXPECT_EQ(custom["ad_platform"], "3");
    EXPECT_EQ(custom["placement_key"], "3");
}

TEST_F(CinderwellTrackTest, NinePendingRecordsSendTheTwoOldestAtATimerTickAndSevenWait)
{
    // Starts without a reachable service, so every post fails and its record returns to the list.
    Restart(false);
    AdReportUtil::InitCinderTrack();
    // Each event gets its own name, because two with the same name and time would count as
    // doubles. With first_launch and launch these seven make nine.
    for (int i = 1; i <= 7; ++i) {
        Tracker().TrackCustomEvent("lvl_" + std::to_string(i), std::to_string(i));
    }
    ASSERT_TRUE(SettleReports());
    ASSERT_EQ(Tracker().incomeRecords().size(), 9u);
    const std::vector<std::string> before = PendingEvents();
    GoOnline();
    // Sixty frames of one second reach the timer tick. Only two records leave, so 9 - 2 = 7
    // remain, and the stored list now begins with what was third.
    driver->Step(60, 1.0f);
    ASSERT_TRUE(SettleReports());
    // The two posts fly side by side, so they may arrive in either order.
    std::vector<std::string> sent = IncomeEvents();
    std::vector<std::string> oldest{before[0], before[1]};
    std::sort(sent.begin(), sent.end());
    std::sort(oldest.begin(), oldest.end());
    EXPECT_EQ(sent, oldest);
    EXPECT_EQ(Tracker().incomeRecords().size(), 7u);
    EXPECT_EQ(StoredEvents().size(), 7u);
    EXPECT_EQ(StoredEvents().front(), before[2]);
}

TEST_F(CinderwellTrackTest, OnlyASameEventAtTheSameTimeIsADoubleAndRecordsComingBackSkipTheTest)
{
    // First run offline: both launch records come back; the same millisecond does not make them twins.
    Restart(false);
    AdReportUtil::InitCinderTrack();
    ASSERT_TRUE(SettleReports());
    EXPECT_EQ(PendingEvents(), (std::vector<std::string>{"first_launch", "launch"}));
    // The two launch records share their time but not their name, so neither is a double. Coming
    // back from a failed post must not be tested either, or a record could be lost on its return.
    EXPECT_EQ(ReportDoubles("first_launch") + ReportDoubles("launch"), 0);

    // A later launch while the earlier one waits has the same time (the install moment): a double.
    Restart(false);
    AdReportUtil::InitCinderTrack();
    ASSERT_TRUE(SettleReports());
    // Exactly one refusal: the new launch is dropped and the waiting one stays, as the last count
    // of this test confirms.
    EXPECT_EQ(ReportDoubles("launch"), 1);

    // An impression's bucket record and its advert record share the millisecond and both stay.
    CommonDataManager::Instance().SetFirstInstallTime(engine::Clock::UnixSeconds());
    KRVAdNetWorkManager::Instance().ReportAdsPrice(0.05);
    AdReportUtil::ReportAdEvent(CinderAdEventNameEnum::video_imp, AdReporterModel::Build().SetAdId("net").build(),
                                "default");
    ASSERT_TRUE(SettleReports());
    const std::vector<std::string> pending = PendingEvents();
    EXPECT_EQ(std::count(pending.begin(), pending.end(), "ad_network"), 1);
    EXPECT_EQ(std::count(pending.begin(), pending.end(), "video_imp"), 1);
    EXPECT_EQ(std::count(pending.begin(), pending.end(), "launch"), 1);
}

TEST_F(CinderwellTrackTest, FocusWithAnEmptyListSendsAndStoresNothingAndAnyFocusGainSubmits)
{
    AdReportUtil::InitCinderTrack();
    ASSERT_TRUE(SettleReports());
    server.ClearRequests();
    // The start left an empty array under this key. With the key removed, even writing an empty
    // list again would show up.
    PlayerPrefs::DeleteKey(CinderwellTrack::ad_event_local_key);
    driver->SetFocus(false);
    driver->SetFocus(true);
    ASSERT_TRUE(SettleReports());
    EXPECT_TRUE(IncomeRecords().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey(CinderwellTrack::ad_event_local_key));

    // The replies are used in order: the first attempt fails with 503 and its record goes back to
    // the list, the second succeeds.
    server.ServeReporting(ClientName(), {GameReply::Status(503), ReportingTest::server.ReportingOk()});
    Tracker().TrackCustomEvent("newLevelStart", "5");
    ASSERT_TRUE(SettleReports());
    EXPECT_EQ(PendingEvents(), (std::vector<std::string>{"newLevelStart"}));
    driver->SetFocus(false);
    ASSERT_TRUE(SettleReports());
    EXPECT_EQ(PendingEvents().size(), 1u) << "losing focus does nothing";
    driver->SetFocus(true);
    ASSERT_TRUE(SettleReports());
    EXPECT_TRUE(PendingEvents().empty());
    // The server lists attempts, not deliveries, so the one record appears twice.
    EXPECT_EQ(IncomeEvents(), (std::vector<std::string>{"newLevelStart", "newLevelStart"}));
}

TEST_F(CinderwellTrackTest, AnAdvertRecordBeforeConfigurationIsDroppedButTheBucketRecordConfiguresFirst)
{
    CommonDataManager::Instance().SetFirstInstallTime(engine::Clock::UnixSeconds());
    // None of these three calls configures the tracker, and their records are dropped, not
    // postponed: the list of events after configuration further down contains none of them.
    AdReportUtil::ReportAdEvent(CinderAdEventNameEnum::video_imp, AdReporterModel::Build().SetAdId("net").build(), "x");
    AdReportUtil::ReportLevel("newLevelStart", "1");
    AdReportUtil::ReportAppsFlyer();
    ASSERT_TRUE(SettleReports());
    EXPECT_TRUE(IncomeRecords().empty());
    EXPECT_FALSE(Tracker().configModel().has_value());

    // This call configures the tracker itself when that has not happened yet, so the two launch
    // records come ahead of the bucket record.
    KRVAdNetWorkManager::Instance().ReportAdsPrice(0.05);
    ASSERT_TRUE(SettleReports());
    EXPECT_TRUE(AdReportUtil::isInitGift);
    EXPECT_EQ(IncomeEvents(), (std::vector<std::string>{"first_launch", "launch", "ad_network"}));
    const Json bucket = IncomeRecords().back();
    EXPECT_EQ(bucket["product_id"], "0");
    EXPECT_EQ(bucket["placement_key"], "18");
    // The price passed in, 0.05, travels as text in ad_platform; ecpm holds 1.0 and not the price.
    EXPECT_EQ(bucket["ad_platform"], "0.05");
    EXPECT_EQ(bucket["ecpm"], 1.0);
    EXPECT_EQ(bucket["android_id"], DeviceFunction::DeviceId());
}

TEST_F(CinderwellTrackTest, APurchaseAlwaysGoesAndAnAbortedPostPutsItsRecordBack)
{
    // Three posts meet two replies, and the last reply repeats: first_launch is held for ten
    // seconds, while launch and iap are answered at once.
    server.ServeReporting(ClientName(), {ReportingTest::server.ReportingOk().After(std::chrono::seconds(10)),
                                         ReportingTest::server.ReportingOk()});
    // The purchase also configures the tracker first, so it follows the two launch records.
    AdReportUtil::ReportIap(4.99, "Coins", "USD", "coin_pack_1", "GPA.1", "true");
    // Waits for an exact state, since the reports cannot settle while the first reply is held
    // back.
    ASSERT_TRUE(PumpUntil([&] { return IncomeRecords().size() == 3 && Tracker().InflightCount() == 1; }));
    EXPECT_EQ(IncomeEvents(), (std::vector<std::string>{"first_launch", "launch", "iap"}));
    const Json iap = IncomeRecords()[2];
    EXPECT_EQ(iap["price"], 4.99);
    EXPECT_EQ(iap["currency_code"], "USD");
    EXPECT_EQ(iap["product_name"], "Coins");
    EXPECT_EQ(iap["product_id"], "coin_pack_1");
    EXPECT_EQ(iap["order_id"], "GPA.1");
    EXPECT_EQ(iap["placement_key"], "true");
    EXPECT_TRUE(PlayerPrefs::HasKey(CinderwellTrack::kInflightKey));

    CinderwellNetwork::CinderwellNetworkManager::Instance().AbortAll();
    ASSERT_TRUE(PumpUntil([&] { return Tracker().InflightCount() == 0; }));
    // Only first_launch was still unanswered. The other two were delivered and must not come back,
    // or the purchase would be reported twice.
    EXPECT_EQ(PendingEvents(), (std::vector<std::string>{"first_launch"}));
    EXPECT_EQ(StoredEvents(), (std::vector<std::string>{"first_launch"}));
    EXPECT_FALSE(PlayerPrefs::HasKey(CinderwellTrack::kInflightKey));
}

TEST_F(CinderwellTrackTest, ASuccessReplyThatIsNotJsonSendsTheRecordAgainInOrder)
{
    // A captive portal answers with its page and a success status: the service never saw the records.
    server.ServeReporting(ClientName(), {GameReply::Text("<html><body>Sign in to the wifi</body></html>")});
    engine::ScopedLogCapture capture;
    AdReportUtil::InitCinderTrack();
    ASSERT_TRUE(PumpUntil([&] { return IncomeRecords().size() == 2 && Tracker().InflightCount() == 0; }));
    EXPECT_EQ(PendingEvents(), (std::vector<std::string>{"first_launch", "launch"})) << "both back, in order";
    EXPECT_EQ(StoredEvents(), (std::vector<std::string>{"first_launch", "launch"}));
    EXPECT_TRUE(
        capture.Contains("a success reply that is not JSON; the record is sent again", engine::LogLevel::Warning));

    // The service is reachable again: the next trigger sends them, and they are delivered.
    server.ServeReporting(ClientName());
    // Focus is gained twice, with the reports settled after each, so both records get out even if
    // one gain sends only one of them.
    for (int i = 0; i < 2; ++i) {
        driver->SetFocus(false);
        driver->SetFocus(true);
        ASSERT_TRUE(SettleReports());
    }
    EXPECT_EQ(IncomeEvents(), (std::vector<std::string>{"first_launch", "launch", "first_launch", "launch"}));
    EXPECT_TRUE(PendingEvents().empty());
    EXPECT_EQ(Stored(CinderwellTrack::ad_event_local_key), "[]");

    // A JSON reply that is not the service's record still counts as delivered.
    server.ServeReporting(ClientName(), {GameReply::Text(R"({"status":"one"})")});
    Tracker().TrackCustomEvent("lvl_1", "1");
    // The four attempts from before plus this record make five.
    ASSERT_TRUE(PumpUntil([&] { return IncomeRecords().size() == 5 && Tracker().InflightCount() == 0; }));
    EXPECT_TRUE(PendingEvents().empty());
}

TEST_F(CinderwellTrackTest, UnreadableStoredTextsAreKeptAsideAndNeverStopTheStart)
{
    // Two different repairs follow. The broken list is moved to a _bad key and replaced, whereas
    // the unreadable init_time stays in place, goes out as it is and only costs stay_time its
    // value.
    PlayerPrefs::SetString(CinderwellTrack::ad_event_local_key, "{broken");
    PlayerPrefs::SetString("init_time", "yesterday");
    engine::ScopedLogCapture capture;
    AdReportUtil::InitCinderTrack();
    ASSERT_TRUE(SettleReports());
    EXPECT_TRUE(capture.Contains("is not a JSON array", engine::LogLevel::Warning));
    EXPECT_TRUE(capture.Contains("does not parse; stay_time is 0", engine::LogLevel::Warning));
    EXPECT_EQ(Stored("ad_event_local_key_v2_bad"), "{broken");
    EXPECT_EQ(IncomeEvents(), (std::vector<std::string>{"launch"})) << "init_time is stored: not a first launch";
    EXPECT_EQ(IncomeRecords()[0]["stay_time"], 0);
    EXPECT_EQ(IncomeRecords()[0]["init_time"], "yesterday");
}

TEST_F(CinderwellTrackTest, APostInFlightWhenTheAppEndsGoesFirstAtTheNextStart)
{
    server.ServeReporting(ClientName(), {ReportingTest::server.ReportingOk().After(std::chrono::seconds(10))});
    AdReportUtil::InitCinderTrack();
    // Waits until the server has both requests but has answered neither, which is the state in
    // which the app is made to end.
    ASSERT_TRUE(PumpUntil([&] { return IncomeRecords().size() == 2; }));
    EXPECT_EQ(Tracker().InflightCount(), 2u);
    EXPECT_EQ(Stored(CinderwellTrack::ad_event_local_key), "[]");
    const Json inflight = engine::TryParseJson(Stored(CinderwellTrack::kInflightKey)).value_or(Json());
    EXPECT_EQ(inflight.size(), 2u);

    Restart(true);
    // The server has seen both records already, yet they are sent again: without a reply the
    // tracker cannot know that they arrived. Clearing leaves only what the new start sends.
    server.ClearRequests();
    server.ServeReporting(ClientName());
    // Stored attribution data is what makes the start write channel_confirm, missing from the
    // first run above.
    CommonDataManager::Instance().SetAppflyerInfo(R"({"af_status":"Organic"})");
    AdReportUtil::InitCinderTrack();
    // Several focus gains are allowed for, since the waiting records need not all leave at the
    // first one.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(SettleReports());
        driver->SetFocus(false);
        driver->SetFocus(true);
    }
    ASSERT_TRUE(SettleReports());
    EXPECT_EQ(IncomeEvents(), (std::vector<std::string>{"first_launch", "launch", "channel_confirm"}))
        << "the posts left in flight first; the new launch is the waiting one's double";
    EXPECT_FALSE(PlayerPrefs::HasKey(CinderwellTrack::kInflightKey));
    EXPECT_EQ(Stored(CinderwellTrack::ad_event_local_key), "[]");
}

TEST(CinderwellTrackTime, TheRecordTimeFormatReadsBackAndRefusesAnythingElse)
{
    EXPECT_EQ(CinderwellTrack::FormatRecordTime(1'714'550'950'123), "2024-05-01T08:09:10.123Z");
    EXPECT_EQ(CinderwellTrack::ParseRecordTime("2024-05-01T08:09:10.123Z"), 1'714'550'950'123);
    // In turn: no text, a blank in place of the T, a day that February lacks, hour 24, two digits
    // of milliseconds and a missing Z. The third has the right shape, so the parser must check the
    // calendar as well as the pattern.
    for (const char* bad : {"", "2024-05-01 08:09:10.123Z", "2024-02-30T08:09:10.123Z", "2024-05-01T24:09:10.123Z",
                            "2024-05-01T08:09:10.12Z", "2024-05-01T08:09:10.123"}) {
        EXPECT_FALSE(CinderwellTrack::ParseRecordTime(bad).has_value()) << bad;
    }
}

} // namespace
