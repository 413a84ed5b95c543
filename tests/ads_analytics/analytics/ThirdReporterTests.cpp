/*
 * Checks the layer that turns one game operation into both a business record and a set of
 * analytics events. ThirdReporter queues the record in BussinessEventTrack when its report flag is
 * set, then sends the events through EventLogger; AdReportUtil does the same for shown ads and
 * also feeds the view milestones. The tests read the queue directly and the events from the SDK
 * recorder. Since app analytics is the first service to be called, its calls stand for what was
 * sent.
 */
#include "ads_analytics/analytics/ThirdReporter.h"
#include "services/CommonDataManager.h"
#include "tests/ads_analytics/support/ReportingFixture.h"

#include "engine/device/Device.h"
#include "engine/log/ScopedLogCapture.h"

namespace {

using analytics_test::ReportingTest;
using engine::Json;

class ThirdReporterTest : public ReportingTest {
protected:
    ThirdReporterTest() { engine::sdk::Sdks::Current().Recorder().Clear(); }
    /// The events the app-analytics SDK got (each fan-out call reaches it first), as "name=key".
    std::vector<std::string> Logged()
    {
        std::vector<std::string> events;
        for (const auto& call : engine::sdk::Sdks::Current().Recorder().CallsTo("appAnalytics", "Event")) {
            events.push_back(call.args["name"].get<std::string>() + "=" + call.args["label"].get<std::string>());
        }
        return events;
    }
    std::vector<std::string> AttributionEvents()
    {
        std::vector<std::string> names;
        for (const auto& call : engine::sdk::Sdks::Current().Recorder().CallsTo("attribution", "SendEvent")) {
            names.push_back(call.args["name"].get<std::string>());
        }
        return names;
    }
};

TEST_F(ThirdReporterTest, EachOperationQueuesItsBusinessRecordBeforeItsAnalyticsEvents)
{
    std::size_t queuedAtFirstEvent = 0;
    struct Watch : engine::sdk::AppAnalytics {
        using AppAnalytics::AppAnalytics;
        std::size_t* seen = nullptr;
        void Event(const std::string& name, const std::string& label) override
        {
            // Only the first event is noted. The size is stored plus one so that 0 can mean that
            // no event has come yet, even when the queue is empty at that moment.
            if (*seen == 0) {
                *seen = BussinessEventTrack::Instance().waitReportListJson().size() + 1;
            }
            // Passed on to the real method, so that the event is still recorded for Logged().
            AppAnalytics::Event(name, label);
        }
    };
    auto watch = std::make_unique<Watch>(&engine::sdk::Sdks::Current().Recorder());
    // Set before the move below, which hands the object over to the SDK registry.
    watch->seen = &queuedAtFirstEvent;
    engine::sdk::Sdks::Current().SetAppAnalytics(std::move(watch));
    EventLogger::Instance().Init("group_1");

    ReportLevelCom enter;
    enter.action = "enterStage";
    // The third argument marks a retry and the last one asks for the business record. With one
    // record queued first the watch stores 1 + 1 = 2; events sent first would have left it at 1.
    corvane::ThirdReporter::ReportEnterLevel(12, enter, false, true);
    EXPECT_EQ(queuedAtFirstEvent, 2u) << "the record was queued when the first event went out";
    EXPECT_EQ(BussinessEventTrack::Instance().waitReportListJson().back()["action"], "enterStage");
    EXPECT_EQ(Logged(), (std::vector<std::string>{"levelStart=12", "LevelEnter=12"}));
}

TEST_F(ThirdReporterTest, TheVocabularyNamesEveryOperationsEventsInOrder)
{
    ReportLevelCom record;
    struct Row {
        std::function<void()> call;
        std::vector<std::string> events;
    };
    // Most operations send two names with the same key. Flags choose between names: a retry
    // replaces LevelEnter with LevelRetry, and the first argument of ReportPropGet selects getting
    // (0) or spending (1). Operations without a natural key send "1".
    const std::vector<Row> rows = {
        {[&] { corvane::ThirdReporter::ReportGameStart(record, false); }, {"StartGame=1"}},
        {[&] { corvane::ThirdReporter::ReportEnterLevel(7, record, true, false); }, {"levelStart=7", "LevelRetry=7"}},
        {[&] { corvane::ThirdReporter::ReportfSuccessLevel(7, record, false); }, {"levelFinish=7", "LevelSuccess=7"}},
        {[&] { corvane::ThirdReporter::ReportFailedLevel(7, record, false); }, {"levelLose=7", "LevelFailed=7"}},
        {[&] { corvane::ThirdReporter::ReportRevive(7, record, false); }, {"levelRevive=7", "GameRevive=7"}},
        {[&] { corvane::ThirdReporter::ReportPropGet(0, "2001_1", record, false); },
         {"propsGet=2001_1", "PropGet=2001_1"}},
        {[&] { corvane::ThirdReporter::ReportPropGet(1, "2001_1", record, false); },
         {"propsCost=2001_1", "PropsCost=2001_1"}},
        {[&] { corvane::ThirdReporter::ReportShoppingInMall("google", "0_11", record, false); },
         {"StoreBuy=0_11", "mart=0_11"}},
        {[&] { corvane::ThirdReporter::ReportActivateSuperEnergy(7, record, false); }, {"SuperEnergy=7"}},
        {[&] { corvane::ThirdReporter::ReportWatchAd("default"); }, {"showVideoAd=default"}},
        {[&] { corvane::ThirdReporter::ReportWatchInterstitialAds(); }, {"interstitialAds=1"}},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // Cleared for each row, because Logged() returns everything recorded so far.
        engine::sdk::Sdks::Current().Recorder().Clear();
        rows[i].call();
        EXPECT_EQ(Logged(), rows[i].events);
    }
    // The queue is not emptied between rows, so one check at the end covers all of them.
    EXPECT_TRUE(BussinessEventTrack::Instance().waitReportListJson().empty()) << "isReport was false throughout";
}

TEST_F(ThirdReporterTest, TheAdvertEventsFeedTheMilestonesAndQueueTheirBusinessReports)
{
    // The second argument decides whether a business record is queued: true here and false on the
    // next line, hence a single record, VideoAD, below.
    AdReportUtil::ShowVideoEvent("default", true);
    AdReportUtil::ShowInterstitialEvent("default", false);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"showVideoAd=default", "interstitialAds=1"}));
    // Each ad sends its own event first and then the per-view event of the milestone counter.
    EXPECT_EQ(AttributionEvents(),
              (std::vector<std::string>{"showVideoAd", "reward_video", "interstitialAds", "inter_video"}));
    ASSERT_EQ(BussinessEventTrack::Instance().waitReportListJson().size(), 1u);
    EXPECT_EQ(BussinessEventTrack::Instance().waitReportListJson()[0]["action"], "VideoAD");
    EXPECT_EQ(CommonDataManager::Instance().ReportWatchInter(), 1);
}

TEST_F(ThirdReporterTest, TheBridgeTakesTheStoredCountryFirstAndWrapsEveryTrackerCall)
{
    EXPECT_EQ(AdReportUtil::BuildConfigModel().country_code, "US");
    // A stored country takes the place of the "US" that the model carried before.
    CommonDataManager::Instance().SetUserCountry("DE");
    const CinderwellNetwork::CinderwellConfigModel model = AdReportUtil::BuildConfigModel();
    EXPECT_EQ(model.country_code, "DE");
    EXPECT_TRUE(model.in_debug_mode);
    EXPECT_EQ(model.idfa, engine::Device::UniqueIdentifier());

    // A missing asset fails the configuration with its message and changes nothing.
    resources.Remove("Configs/CinderwellConfig.json");
    engine::ScopedLogCapture capture;
    // The failure is logged and does not reach the caller as an exception, so isInitGift is what
    // shows that the setup did not happen.
    AdReportUtil::InitCinderTrack();
    EXPECT_TRUE(capture.Contains("NetworkConfig 设置不存在", engine::LogLevel::Error));
    EXPECT_FALSE(AdReportUtil::isInitGift);
}

} // namespace
