/*
 * Exercises the queue that carries business events to the game server. Custom and advert events
 * collect in a stored array and leave as one batch, at twenty records or on
 * SubmitAllWaitReportList, while a purchase record is posted alone at once. A batch under way is
 * kept beneath a second stored key until its reply settles it, and the tests play successful,
 * failed, late and incomplete replies against that bookkeeping. Restart plays the next start of
 * the app, which rebuilds the queue from the stored keys.
 */
#include "tests/ads_analytics/support/ReportingFixture.h"

#include "ads_analytics/reporting/ReportingAtQuit.h"

#include "engine/log/ScopedLogCapture.h"
#include "services/CommonDataManager.h"

#include <chrono>
#include <regex>

namespace {

using analytics_test::ReportingTest;
using engine::Json;
using engine::PlayerPrefs;
using services_test::GameReply;
using services_test::LoopbackGameServer;

// Wraps the queue and its two endpoints. Custom puts its number into the record's value, so a test
// can tell the records apart and check their order.
class BussinessEventTrackTest : public ReportingTest {
protected:
    BussinessEventTrack& Queue() { return BussinessEventTrack::Instance(); }
    static std::string Single() { return LoopbackGameServer::Path(RequestURLType::DataReporting_Single); }
    static std::string List() { return LoopbackGameServer::Path(RequestURLType::DataReporting_List); }
    void Custom(int n) { Queue().ReportCustomEvent("showVideoAd_try", std::to_string(n)); }
    // Reads the list in memory, not its stored copy, and keeps the queue's order.
    std::vector<std::string> QueuedValues() const
    {
        std::vector<std::string> values;
        for (const Json& record : BussinessEventTrack::Instance().waitReportListJson()) {
            values.push_back(record.value("value", ""));
        }
        return values;
    }
};

TEST_F(BussinessEventTrackTest, ARecordCarriesTheIdentityAndLeavesNeverSetTextsNull)
{
    CommonDataManager::Instance().SetUserID("u-77");
    ShopModel entry;
    entry.ID = 11;
    entry.GoogleItemId = "coin_pack_1";
    entry.Price = "4.99";
    entry.RewardType = "99991|1000";
    Report::Model::ShopBuyModel record = Report::Model::ShopBuyModel::Build(entry, "google");
    // Moves the clock 123.456 s on after Build so that the two time fields differ: client_time
    // becomes 22:13:20 plus 123 s, which is 22:15:23, while client_time_stamp keeps the earlier
    // moment.
    engine::Clock::SetUnixMilliseconds(1'700'000'123'456);
    Queue().Report(record);
    ASSERT_TRUE(SettleReports());
    const auto posts = server.RequestsTo(Single());
    ASSERT_EQ(posts.size(), 1u);
    const Json body = posts[0].JsonBody();
    EXPECT_EQ(body["action"], "Mart");
    EXPECT_EQ(body["app_name"], AppInfo::productName());
    EXPECT_EQ(body["app_version"], AppInfo::versionName());
    EXPECT_EQ(body["bundle_id"], AppInfo::bundleId());
    EXPECT_EQ(body["device_id"], DeviceFunction::DeviceId());
    EXPECT_EQ(body["gaid"], DeviceFunction::AdvertiseId());
    EXPECT_EQ(body["country_code"], "US");
    EXPECT_EQ(body["timezone"], "8");
    EXPECT_EQ(body["ba"], "Black001");
    EXPECT_EQ(body["os"], "11.2");
    EXPECT_EQ(body["user_id"], "u-77");
    EXPECT_EQ(body["client_time"], "2023-11-14 22:15:23") << "local time at submission (the zone is UTC)";
    EXPECT_EQ(body["client_time_stamp"], 1'700'000'000'000) << "the record's construction";
    EXPECT_EQ(body["reportModel"], 1);
    // Texts that were never set read as null, unlike prop_data below, which reads as an empty
    // text.
    for (const char* unset : {"app_version_code", "country_lang", "md", "install_time", "coin", "extra"}) {
        EXPECT_TRUE(body[unset].is_null()) << unset;
    }
    EXPECT_EQ(body["iap_id"], "11");
    EXPECT_EQ(body["price"], "4.99");
    EXPECT_EQ(body["reward_data"], "99991|1000");
    EXPECT_EQ(body["propName"], "coin_pack_1");
    EXPECT_EQ(body["prop_data"], "");
    EXPECT_EQ(body["channel"], "google");
    EXPECT_TRUE(Queue().waitReportListJson().empty()) << "posted alone, the queue empty";
}

TEST_F(BussinessEventTrackTest, TheTwentiethQueuedRecordPostsTheWholeQueueWhichIsStoredEmptyWhileItFlies)
{
    // The reply is held back 400 ms so that the state between post and reply can be examined.
    server.Answer(List(), GameReply::Envelope(1, nullptr).After(std::chrono::milliseconds(400)));
    for (int i = 0; i < 19; ++i) {
        Custom(i);
    }
    // One short of the limit: memory and storage both hold nineteen records and nothing has been
    // posted.
    EXPECT_EQ(Queue().waitReportListJson().size(), 19u);
    EXPECT_EQ(engine::TryParseJson(Stored("WaitReportDatas")).value_or(Json()).size(), 19u);
    EXPECT_EQ(server.CountTo(List()), 0u);
    // This is the twentieth record. The checks after it run before any frame is pumped, so
    // emptying the stored queue and storing the batch as in flight both happen within the report
    // call. An app that ends at this point still has the batch in storage.
    Custom(19);
    EXPECT_EQ(Stored("WaitReportDatas"), "[]");
    EXPECT_EQ(Queue().InflightCount(), 1u);
    const Json inflight = engine::TryParseJson(Stored("WaitReportDatas_inflight")).value_or(Json());
    // The in-flight store holds one entry for each batch, not for each record: a single entry with
    // twenty records inside.
    ASSERT_EQ(inflight.size(), 1u);
    EXPECT_EQ(inflight.begin()->size(), 20u);
    ASSERT_TRUE(SettleReports());
    EXPECT_EQ(BusinessRecords().size(), 20u);
    EXPECT_EQ(BusinessRecords()[0]["value"], "0");
    EXPECT_EQ(BusinessRecords()[19]["value"], "19");
    EXPECT_FALSE(PlayerPrefs::HasKey("WaitReportDatas_inflight"));
}

TEST_F(BussinessEventTrackTest, AFailedBatchGoesBackBehindWhatWasQueuedMeanwhileAndAFailedSingleJoinsTheQueue)
{
    // This failure is the code inside the reply's envelope; the single post further down fails by
    // its HTTP status instead.
    server.Answer(List(), GameReply::Envelope(500, nullptr).After(std::chrono::milliseconds(300)));
    for (int i = 0; i < 20; ++i) {
        Custom(i);
    }
    // Records 0 to 19 are in flight, so these two open a new queue and the failed batch is
    // appended after them: 100, 101, 0 to 19. That makes 22 records, more than a full batch, yet
    // their return does not start another post, or the reports would not settle.
    Custom(100);
    Custom(101);
    ASSERT_TRUE(SettleReports());
    std::vector<std::string> expected = {"100", "101"};
    for (int i = 0; i < 20; ++i) {
        expected.push_back(std::to_string(i));
    }
    EXPECT_EQ(QueuedValues(), expected);
    EXPECT_EQ(Queue().InflightCount(), 0u);

    server.Answer(Single(), GameReply::Status(502));
    // A purchase goes out alone even while other records wait. After the failure it is not retried
    // by itself but becomes the last record of the queue.
    Queue().Report(Report::Model::ShopBuyModel::Build(ShopModel{}, "google"));
    ASSERT_TRUE(SettleReports());
    EXPECT_EQ(server.CountTo(Single()), 1u);
    const Json& last = Queue().waitReportListJson().back();
    EXPECT_EQ(last["action"], "Mart");
    EXPECT_EQ(last["reportModel"], 1) << "it travels later inside a batch";
}

TEST_F(BussinessEventTrackTest, AdvertReportsNameTheirKindAndTheSwitchOffDropsEverything)
{
    // Kind 0 is named VideoAD and 1 InterstitialAds. Kind 2 has no name, but its record is still
    // queued with a null action.
    Queue().ReportAD(0, "default");
    Queue().ReportAD(1, "default");
    Queue().ReportAD(2, "default");
    const Json& queued = Queue().waitReportListJson();
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[0]["action"], "VideoAD");
    EXPECT_EQ(queued[1]["action"], "InterstitialAds");
    EXPECT_TRUE(queued[2]["action"].is_null());
    EXPECT_EQ(queued[2]["channel"], "default");

    const std::string stored = Stored("WaitReportDatas");
    // With the switch off, both routes drop their record, the queued one and the direct one. The
    // checks come after it is on again, which shows that dropped records are not held for later.
    Queue().SetReportOnSwitch(false);
    Queue().ReportAD(0, "x");
    Queue().Report(Report::Model::ShopBuyModel::Build(ShopModel{}, "google"));
    Queue().SetReportOnSwitch(true);
    ASSERT_TRUE(SettleReports());
    EXPECT_EQ(Queue().waitReportListJson().size(), 3u);
    EXPECT_EQ(Stored("WaitReportDatas"), stored);
    EXPECT_EQ(server.CountTo(Single()), 0u);
}

TEST_F(BussinessEventTrackTest, ABatchAnsweredWithoutCodeStaysStoredAndGoesAheadAtTheNextStart)
{
    // A reply without a code counts neither as success nor as failure: the batch is not cleared
    // and not put back, but stays in flight after the reports settle.
    server.Answer(List(), GameReply::Json(Json{{"msg", "ok"}}));
    for (int i = 0; i < 20; ++i) {
        Custom(i);
    }
    ASSERT_TRUE(SettleReports());
    EXPECT_EQ(Queue().InflightCount(), 1u);
    EXPECT_EQ(Stored("WaitReportDatas"), "[]");
    Custom(20);

    Restart(true);
    // The server already received the batch once; clearing makes the final count cover the second
    // sending only.
    server.ClearRequests();
    // The start puts the twenty in-flight records ahead of the one queued later, 20 + 1 = 21. It
    // does not post them by itself although they exceed a full batch, hence the explicit submit
    // below.
    EXPECT_EQ(QueuedValues().size(), 21u);
    EXPECT_EQ(QueuedValues().front(), "0");
    EXPECT_EQ(QueuedValues().back(), "20");
    EXPECT_FALSE(PlayerPrefs::HasKey("WaitReportDatas_inflight"));
    server.Answer(List(), GameReply::Envelope(1, nullptr));
    Queue().SubmitAllWaitReportList();
    ASSERT_TRUE(SettleReports());
    EXPECT_EQ(BusinessRecords().size(), 21u);
}

TEST_F(BussinessEventTrackTest, AtQuitTheRepliesToWhatFliesAreAwaitedForAtMostOneSecond)
{
    // The batch posted at quit and an income record under way, the server answering both after 0.3 s.
    server.Answer(List(), GameReply::Envelope(1, nullptr).After(std::chrono::milliseconds(300)));
    server.ServeReporting(ClientName(), {server.ReportingOk().After(std::chrono::milliseconds(300))});
    AdReportUtil::InitCinderTrack();
    Custom(1);
    Queue().SubmitAllWaitReportList();
    // The count spans both reporters: the batch and the income records share it, so one wait
    // covers them all.
    ASSERT_GT(ReportingAtQuit::PostsInFlight(), 1u);
    EXPECT_TRUE(ReportingAtQuit::AwaitReplies());
    EXPECT_EQ(ReportingAtQuit::PostsInFlight(), 0u);
    EXPECT_FALSE(PlayerPrefs::HasKey("WaitReportDatas_inflight")) << "nothing left to send again";

    // The next start sends nothing twice.
    Restart(true);
    server.ClearRequests();
    AdReportUtil::InitCinderTrack();
    Queue().SubmitAllWaitReportList();
    ASSERT_TRUE(SettleReports());
    EXPECT_TRUE(BusinessRecords().empty());
    EXPECT_EQ(IncomeEvents(), (std::vector<std::string>{"launch"})) << "only this start's own record";

    // A server that holds its reply: the wait gives up after about a second and the batch goes again
    // at the next start.
    server.Answer(List(), GameReply::Envelope(1, nullptr).After(std::chrono::seconds(2)));
    Custom(2);
    Queue().SubmitAllWaitReportList();
    const auto start = std::chrono::steady_clock::now();
    // The reply needs 2 s, longer than the wait, so the result is false. The 1900 ms bound leaves
    // room for a slow machine but stays under 2 s, which proves that the wait did not sit out the
    // reply.
    EXPECT_FALSE(ReportingAtQuit::AwaitReplies());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900));
    EXPECT_TRUE(PlayerPrefs::HasKey("WaitReportDatas_inflight"));
    Restart(true);
    EXPECT_EQ(QueuedValues(), (std::vector<std::string>{"2"}));
}

TEST_F(BussinessEventTrackTest, AStoredQueueThatIsNotAnArrayIsKeptAsideAndAnEmptyQueueStarts)
{
    // The first text is valid JSON of the wrong kind, the second is cut short. Both take the same
    // path: the text is kept unchanged under the _bad key and the queue starts empty and usable.
    for (const std::string& bad : {std::string("{\"list\":1}"), std::string("[1,2")}) {
        SCOPED_TRACE(bad);
        PlayerPrefs::SetString("WaitReportDatas", bad);
        engine::ScopedLogCapture capture;
        Restart(true);
        EXPECT_TRUE(Queue().waitReportListJson().empty());
        EXPECT_EQ(Stored("WaitReportDatas_bad"), bad);
        EXPECT_TRUE(capture.Contains("is not a JSON array", engine::LogLevel::Warning));
        Custom(1);
        EXPECT_EQ(Queue().waitReportListJson().size(), 1u);
    }
}

} // namespace
