/*
 * Checks that one call on EventLogger reaches four analytics services, each in its own form. The
 * calls run through the loggers in list order: app analytics, social, attribution, game analytics.
 * The fixture initialises the loggers and then clears the recorder, so the recorded calls are
 * those of the test body. Tests that need a failing or a late SDK swap it in through Sdks() and
 * read the effect from the same recorder.
 */
#include "ads_analytics/analytics/EventLogger.h"
#include "ads_analytics/analytics/GameAnalyticsLogger.h"
#include "tests/ads_analytics/support/AnalyticsFixture.h"

#include "engine/device/Device.h"
#include "engine/log/ScopedLogCapture.h"

#include <stdexcept>

namespace {

using analytics_test::AnalyticsFixture;
using engine::Json;

class EventLoggerTest : public AnalyticsFixture {
protected:
    EventLoggerTest()
    {
        EventLogger::Instance().Init("group_1");
        Recorder().Clear();
    }
};

TEST_F(EventLoggerTest, InitStartsEveryServiceInListOrder)
{
    // This is the second Init, after the one in the fixture. It shows which start calls are
    // repeated and which are made once.
    EventLogger::Instance().Init("group_1");
    std::vector<std::string> order;
    for (const engine::sdk::SdkCall& call : Recorder().Calls()) {
        order.push_back(call.sdk + "." + call.call);
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"appAnalytics.SetLogEnabled", "appAnalytics.Start", "social.ActivateApp"}))
        << "the social SDK was initialised by the fixture's Init; game analytics only once";
    EXPECT_EQ(Calls("appAnalytics", "Start")[0].args,
              (Json{{"appKey", "placeholder-umeng-android"}, {"channel", "group_1"}}));
    ASSERT_EQ(EventLogger::Instance().EventLoggers().size(), 4u);
    EXPECT_STREQ(EventLogger::Instance().EventLoggers()[1]->Name(), "FacebookLogger");
}

TEST_F(EventLoggerTest, GameOpenReachesEachServiceInItsOwnForm)
{
    EventLogger::Instance().LogEventTotal("game_open", "1");
    const std::vector<engine::sdk::SdkCall>& calls = Recorder().Calls();
    // An assertion that stops the test, because the loop below indexes calls by the position of
    // the expected rows.
    ASSERT_EQ(calls.size(), 4u);
    struct Row {
        const char* sdk;
        const char* call;
        Json args;
    };
    // The rows stand in list order, so the loop checks the order as well as the content. An event
    // with only a key uses that key as both parameter name and value, hence {"1": "1"}; game
    // analytics joins name and key with a colon and sends a null value.
    const std::vector<Row> expected = {
        {"appAnalytics", "Event", {{"name", "game_open"}, {"label", "1"}}},
        {"social", "LogAppEvent", {{"name", "game_open"}, {"valueToSum", 1.0}, {"parameters", {{"1", "1"}}}}},
        {"attribution", "SendEvent", {{"name", "game_open"}, {"values", {{"1", "1"}}}}},
        {"gameAnalytics", "NewDesignEvent", {{"eventId", "game_open:1"}, {"value", nullptr}}},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].sdk);
        EXPECT_EQ(calls[i].sdk, expected[i].sdk);
        EXPECT_EQ(calls[i].call, expected[i].call);
        EXPECT_EQ(calls[i].args, expected[i].args);
    }
}

TEST_F(EventLoggerTest, OnlyGameAnalyticsGroupsNumericKeysIntoTheirThousand)
{
    EventLogger::Instance().LogEventTotal("levelStart", "1205");
    EXPECT_EQ(Calls("gameAnalytics")[0].args["eventId"], "levelStart:1000-1999");
    EXPECT_EQ(Calls("appAnalytics")[0].args["label"], "1205");
    EXPECT_EQ(Calls("attribution")[0].args["values"], (Json{{"1205", "1205"}}));
    EXPECT_EQ(Calls("social")[0].args["parameters"], (Json{{"1205", "1205"}}));

    // Whole numbers from 1000 up fall into their thousand: 1999 / 1000 = 1 gives 1000-1999.
    // Smaller and negative numbers, text and the empty key come back unchanged, and so does
    // 99999999999, which is beyond the 32-bit int range.
    const std::vector<std::pair<std::string, std::string>> cases = {{"1000", "1000-1999"},
                                                                    {"1999", "1000-1999"},
                                                                    {"2000", "2000-2999"},
                                                                    {"999", "999"},
                                                                    {"-5", "-5"},
                                                                    {"abc", "abc"},
                                                                    {"", ""},
                                                                    {"99999999999", "99999999999"}};
    for (const auto& [key, converted] : cases) {
        EXPECT_EQ(GameAnalyticsLogger::ConvertIntString(key), converted) << key;
    }
}

TEST_F(EventLoggerTest, AValuedEventIsSanitisedForEveryService)
{
    // Blanks and points are dropped and a colon becomes an underscore, so "a b.c:d" turns into
    // "abc_d". Game analytics uses the colon to separate the parts of its event id, so a raw one
    // would add a part.
    EventLogger::Instance().LogEventValue("shop", "a b.c:d", "x y.z:w", 3);
    EXPECT_EQ(Calls("appAnalytics")[0].args,
              (Json{{"name", "shop"}, {"attributes", {{"abc_d", "x_yz_w"}}}, {"counter", 3}}));
    EXPECT_EQ(Calls("social")[0].args["parameters"], (Json{{"abc_d", "x_yz_w"}}));
    EXPECT_EQ(Calls("social")[0].args["valueToSum"], 3.0);
    EXPECT_EQ(Calls("attribution")[0].args["values"], (Json{{"abc_d", "x_yz_w"}}));
    EXPECT_EQ(Calls("gameAnalytics")[0].args, (Json{{"eventId", "shop:abc_d:x_yz_w"}, {"value", 3.0}}));
}

TEST_F(EventLoggerTest, LevelsLoseBlanksAndPointsAndGoToEachServicesProgression)
{
    // The blank and the point are removed before the level is grouped: "1 2.05" becomes "1205",
    // which app analytics gets as it is and game analytics gets as 1000-1999.
    EventLogger::Instance().StartLevel("1 2.05");
    EventLogger::Instance().FinishLevel("1205");
    EventLogger::Instance().FailedLevel("7");
    EXPECT_EQ(Calls("appAnalytics", "StartLevel")[0].args["level"], "1205");
    EXPECT_EQ(Calls("appAnalytics", "FailLevel")[0].args["level"], "7");
    // Attribution uses level_end for a finished and for a failed level alike, so the event name
    // alone does not tell the outcome.
    EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"level_start", "level_end", "level_end"}));
    const auto progression = Calls("gameAnalytics", "NewProgressionEvent");
    ASSERT_EQ(progression.size(), 3u);
    EXPECT_EQ(progression[0].args, (Json{{"status", "Start"}, {"level", "1000-1999"}}));
    EXPECT_EQ(progression[2].args, (Json{{"status", "Fail"}, {"level", "7"}}));
    EXPECT_TRUE(Calls("social").empty());

    EventLogger::Instance().buyDiamond("0_11", 4.99, 2);
    // The price sent is per item, 4.99 / 2 = 2.495. Halving is exact in binary floating point, so
    // plain equality holds.
    EXPECT_EQ(Calls("appAnalytics", "Pay")[0].args["price"], 2.495);
    EXPECT_EQ(Calls("gameAnalytics", "NewDesignEvent").size(), 2u);
    EXPECT_EQ(EventLogger::Instance().GetDeviceInfo(), "");
}

// An SDK that fails on every event.
class FailingAppAnalytics : public engine::sdk::AppAnalytics {
public:
    using AppAnalytics::AppAnalytics;
    void Event(const std::string&, const std::string&) override { throw std::runtime_error("sdk down"); }
};

TEST_F(EventLoggerTest, AFailingServiceIsLoggedAndTheOthersStillReceiveTheEvent)
{
    // The swap works without another Init, so the logger looks up its SDK at the time of the call.
    // App analytics comes first in the list, which means an exception that escaped here would keep
    // the event from the other three services.
    Sdks().SetAppAnalytics(std::make_unique<FailingAppAnalytics>(&Recorder()));
    engine::ScopedLogCapture capture;
    EXPECT_NO_THROW(EventLogger::Instance().LogEventTotal("levelFinish", "12"));
    EXPECT_TRUE(capture.Contains("UmengEventLogger.LogEventTotal failed: sdk down", engine::LogLevel::Error));
    EXPECT_EQ(Calls("social").size(), 1u);
    EXPECT_EQ(Calls("attribution").size(), 1u);
    EXPECT_EQ(Calls("gameAnalytics").size(), 1u);
    EXPECT_NO_THROW(EventLogger::Instance().LogEvent("levelFinish", "12"));
}

TEST_F(EventLoggerTest, TheSocialServiceReceivesNothingUntilItsSdkHasInitialised)
{
    // With false the SDK does not finish initialising until CompleteInit is called below.
    Sdks().SetSocialNetwork(std::make_unique<engine::sdk::SocialNetwork>(&Recorder(), false));
    EventLogger::Instance().Init("group_1");
    EventLogger::Instance().LogEventTotal("game_open", "1");
    EventLogger::Instance().LogEventValue("shop", "k", "v", 1);
    EXPECT_TRUE(Calls("social", "LogAppEvent").empty());
    // The other services do not wait for the social SDK: attribution already has both events.
    EXPECT_EQ(Calls("attribution").size(), 2u);

    // Completing the initialisation runs the steps that Init had left waiting, tracking consent
    // and activation, once each.
    Sdks().GetSocialNetwork().CompleteInit();
    EXPECT_EQ(Calls("social", "SetAdvertiserTrackingEnabled").size(), 1u);
    EXPECT_EQ(Calls("social", "ActivateApp").size(), 1u);
    EventLogger::Instance().LogEventTotal("game_open", "1");
    // The recorder was not cleared in this test, so a single entry proves that the earlier events
    // were dropped and not kept for later.
    EXPECT_EQ(SocialEvents(), (std::vector<std::string>{"game_open"}));
}

TEST_F(EventLoggerTest, TheNetworkStateFollowsTheDevice)
{
    engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_EQ(EventLogger::GetNetworkstates(), "No_network");
    engine::Device::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(EventLogger::GetNetworkstates(), "has_network");
}

} // namespace
