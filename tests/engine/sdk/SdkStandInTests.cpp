#include "engine/sdk/Sdks.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using engine::sdk::Sdks;

// A resources folder holding only App/Sdk.json with the given text (none when empty).
class SdkResources {
public:
    // mkdtemp fills in the XXXXXX in place and returns the same buffer, which becomes the path.
    // With empty text the folder exists but has no App inside, which is how a missing settings
    // file is produced.
    explicit SdkResources(const std::string& settings)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "sdk-res-XXXXXX").string();
        m_Path = ::mkdtemp(pattern.data());
        if (!settings.empty()) {
            std::filesystem::create_directories(m_Path / "App");
            std::ofstream(m_Path / "App" / "Sdk.json") << settings;
        }
    }
    // The folder goes with the object, so declare it before the Driver that reads it; the Driver
    // is then destroyed first.
    ~SdkResources() { std::filesystem::remove_all(m_Path); }
    // Sets just the resources folder. A caller can add to the returned copy, as the purchase test
    // does with dataDir.
    engine::testing::DriverOptions Options() const
    {
        engine::testing::DriverOptions options;
        options.resourcesDir = m_Path;
        return options;
    }

private:
    std::filesystem::path m_Path;
};

TEST(SdkStandIns, TheConversionTextComesTheConfiguredFramesAfterStart)
{
    struct Case {
        // Kept as text because it is pasted into the JSON unquoted, which lets a case say null as
        // well as a number.
        std::string frames;                // the settings value
        std::optional<int> deliveredAfter; // frames stepped after Start; 0: inside Start
    };
    for (const Case& c : std::vector<Case>{{"0", 0}, {"1", 1}, {"3", 3}, {"null", std::nullopt}}) {
        SCOPED_TRACE("conversionFrames " + c.frames);
        // conversionData is JSON held in a JSON string, hence the escaped quotes. Reading the
        // settings removes one level, so the callback receives {"af_status":"Organic"}.
        SdkResources resources(R"({"attribution": {"installId": "id-1", "conversionData": "{\"af_status\":\"Organic\"}",
                                   "conversionFrames": )" +
                               c.frames + "}}");
        engine::testing::Driver driver(resources.Options());
        Sdks& sdks = Sdks::Current();
        std::vector<std::string> received;
        sdks.GetAttribution().Init("key", "app", {[&](const std::string& text) { received.push_back(text); }, {}});
        sdks.GetAttribution().Start();
        int frames = 0;
        // Counts the frames up to the delivery. For "0" the text arrived inside Start, the loop
        // never runs and frames stays 0; for "3" it ends with frames at 3; for "null" it gives up
        // after 6, well past the longest delay.
        while (received.empty() && frames < 6) {
            driver.Step();
            ++frames;
        }
        if (!c.deliveredAfter) {
            EXPECT_TRUE(received.empty());
            continue;
        }
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0], R"({"af_status":"Organic"})");
        EXPECT_EQ(frames, *c.deliveredAfter == 0 ? 0 : *c.deliveredAfter);
        // Further frames would expose a second delivery of the same text.
        driver.Step(5);
        EXPECT_EQ(received.size(), 1u);
        EXPECT_EQ(sdks.GetAttribution().GetInstallId(), "id-1");
    }
}

// Covers both ways of finishing Init: inside the call, or held back until CompleteInit.
TEST(SdkStandIns, SocialInitialisesAtOnceUnlessToldNotTo)
{
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "at once" : "later");
        SdkResources resources(std::string(R"({"social": {"initialiseAtOnce": )") + (atOnce ? "true" : "false") + "}}");
        engine::testing::Driver driver(resources.Options());
        engine::sdk::SocialNetwork& social = Sdks::Current().GetSocialNetwork();
        int completions = 0;
        social.Init("fb", "en_US", {}, [&] { ++completions; });
        EXPECT_EQ(social.IsInitialized(), atOnce);
        EXPECT_EQ(completions, atOnce ? 1 : 0);
        // In the first pass Init has already completed, so this call must not run the callback
        // again; in the second it is what runs it. Either way the count ends at 1.
        social.CompleteInit();
        EXPECT_TRUE(social.IsInitialized());
        EXPECT_EQ(completions, 1);
    }
}

TEST(SdkStandIns, EveryCallIsRecordedInOrderAcrossSdksAndTheDependencyCheckAnswersNextFrame)
{
    SdkResources resources(R"({"mobileAnalytics": {"dependencyStatus": "UnavailableOther"}})");
    engine::testing::Driver driver(resources.Options());
    Sdks& sdks = Sdks::Current();
    std::optional<std::string> status;
    // Asked first but answered in the step below, after the other calls were made. The recorder
    // lists it first all the same, because it notes the call and not the answer.
    sdks.GetMobileAnalytics().CheckAndFixDependencies([&](const std::string& s) { status = s; });
    sdks.GetAppAnalytics().Event("game_open", "1");
    sdks.GetAttribution().SendEvent("game_open", {{"1", "1"}});
    sdks.GetGameAnalytics().NewDesignEvent("game_open:1");
    sdks.GetCrashReport().ReportError("boom");
    // Text outside ASCII, to show that the message reaches the recorder unchanged.
    sdks.GetCrashReport().Log("当前活动:Panel");
    EXPECT_FALSE(status.has_value());
    driver.Step();
    // An empty optional never equals a string, so this also fails if no answer came.
    EXPECT_EQ(status, "UnavailableOther");

    std::vector<std::string> order;
    // Read after the step: six entries for six calls, so answering the dependency check adds no
    // entry of its own.
    for (const engine::sdk::SdkCall& call : sdks.Recorder().Calls()) {
        order.push_back(call.sdk + "." + call.call);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"mobileAnalytics.CheckAndFixDependencies", "appAnalytics.Event",
                                               "attribution.SendEvent", "gameAnalytics.NewDesignEvent",
                                               "crashReport.ReportError", "crashReport.Log"}));
    EXPECT_EQ(sdks.Recorder().CallsTo("crashReport", "Log")[0].args["message"], "当前活动:Panel")
        << "a log line is kept as given, for the next report";
    EXPECT_EQ(sdks.Recorder().CallsTo("attribution", "SendEvent")[0].args["values"]["1"], "1");
    // NewDesignEvent was called without a value, and its argument reads as null, not as zero.
    EXPECT_TRUE(sdks.Recorder().CallsTo("gameAnalytics")[0].args["value"].is_null());
}

TEST(SdkStandIns, TheStoreAnswersAsScriptedWithOrderIdsNeverSeenBefore)
{
    struct Case {
        std::string settings; // the "store" section
        std::string answer;   // "complete:<product>", "cancel:<product>", "fail:<product>" or "" (none)
        int frames;           // frames stepped until the answer
    };
    // The first case has no settings file and shows the defaults: complete after one frame. In the
    // last, "refund" is no known result and falls back to complete, while the valid frames value
    // beside it still counts.
    const std::vector<Case> cases{
        {"", "complete:pack", 1},
        {R"({"result": "cancel", "frames": 0})", "cancel:pack", 0},
        {R"({"result": "fail", "frames": 3})", "fail:pack", 3},
        {R"({"result": "none"})", "", 0},
        {R"({"result": "refund", "frames": 2})", "complete:pack", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("store " + c.settings);
        // An empty section means no file at all; otherwise the section is wrapped into a whole
        // settings object.
        SdkResources resources(c.settings.empty() ? "" : R"({"store": )" + c.settings + "}");
        engine::testing::Driver driver(resources.Options());
        engine::sdk::Store& store = Sdks::Current().GetStore();
        std::vector<std::string> answers;
        std::vector<std::string> orders;
        // The return value is dropped and the handler still fires later, so the subscription does
        // not depend on the caller keeping it.
        store.Events().Completed.Subscribe([&](const std::string& product, const std::string& order) {
            answers.push_back("complete:" + product);
            orders.push_back(order);
        });
        store.Events().Cancelled.Subscribe([&](const std::string& product) { answers.push_back("cancel:" + product); });
        store.Events().Failed.Subscribe(
            [&](const std::string& product, const std::string&) { answers.push_back("fail:" + product); });
        store.Purchase("pack");
        int frames = 0;
        // An answer given inside Purchase, as with "frames": 0, leaves frames at 0. The "none"
        // case runs all six frames and ends with answers still empty.
        while (answers.empty() && frames < 6) {
            driver.Step();
            ++frames;
        }
        if (c.answer.empty()) {
            EXPECT_TRUE(answers.empty());
        } else {
            ASSERT_EQ(answers, (std::vector<std::string>{c.answer}));
            EXPECT_EQ(frames, c.frames);
        }
        const auto calls = Sdks::Current().Recorder().CallsTo("store", "Purchase");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Text(), R"(store.Purchase {"productId":"pack"})");
        // Reached just by the cases that complete. Four frames cover the longest delay among them,
        // which is two, so the second order id is there to compare.
        if (!orders.empty()) {
            store.Purchase("pack");
            driver.Step(4);
            ASSERT_EQ(orders.size(), 2u);
            EXPECT_NE(orders[0], orders[1]);
            EXPECT_FALSE(orders[0].empty());
        }
    }
    // Two stand-ins made apart (as two runs) never repeat an order id.
    EXPECT_NE(engine::sdk::Store::NewOrderId(), engine::sdk::Store::NewOrderId());
}

// Three Drivers share one data folder: the first buys and ends early, the second asks for what is
// left and finishes it, the third starts on a damaged file.
TEST(SdkStandIns, AChargedPurchaseStaysUnfinishedAcrossRunsUntilFinishedAndIsDeliveredAgainOnAsking)
{
    SdkResources resources(R"({"store": {"result": "complete", "frames": 2}})");
    engine::testing::DriverOptions options = resources.Options();
    // Unlike the resources folder, this one has no owning object, so the test deletes it at the
    // end.
    std::string pattern = (std::filesystem::temp_directory_path() / "sdk-data-XXXXXX").string();
    options.dataDir = ::mkdtemp(pattern.data());
    std::vector<std::string> delivered;
    // Subscribes on the store that is current when it is called, so it has to run after the Driver
    // is made. delivered lives outside the runs and can be checked after each asking.
    auto listen = [&delivered] {
        Sdks::Current().GetStore().Events().Completed.Subscribe(
            [&delivered](const std::string& product, const std::string& order) {
                delivered.push_back(product + " " + order);
            });
    };
    // Declared outside the first run so that the second can check that the purchase comes back
    // under the same id.
    std::string order;
    {
        engine::testing::Driver driver(options);
        engine::sdk::Store& store = Sdks::Current().GetStore();
        // The answers are due after two frames and this run steps none, so the purchases stay
        // charged but unanswered.
        store.Purchase("pack");
        store.Purchase("other");
        ASSERT_EQ(store.Unfinished().size(), 2u) << "charged before the answer";
        order = store.Unfinished()[0].orderId;
        // Finishing works before the answer has arrived. It takes "other" off the list, which
        // leaves "pack" as the one purchase for the next run to find.
        store.Finish(store.Unfinished()[1].orderId);
        // Killed before either answer arrives.
    }
    {
        engine::testing::Driver driver(options);
        listen();
        engine::sdk::Store& store = Sdks::Current().GetStore();
        ASSERT_EQ(store.Unfinished().size(), 1u);
        // Listening comes first, so the delivery cannot be missed. Three steps are one more than
        // the configured delay of two.
        store.RestoreUnfinished();
        driver.Step(3);
        EXPECT_EQ(delivered, std::vector<std::string>{"pack " + order}) << "its own order id, once per asking";
        store.Finish(order);
        // Asking again after Finish must deliver nothing, so the count stays at 1.
        store.RestoreUnfinished();
        driver.Step(3);
        EXPECT_EQ(delivered.size(), 1u);
    }
    {
        // Opening the stream replaces the old content. It is done between Drivers, so that the new
        // one meets the broken text when it reads the file.
        std::ofstream(options.dataDir / engine::sdk::Store::kUnfinishedFile) << "not json";
        engine::testing::Driver driver(options);
        EXPECT_TRUE(Sdks::Current().GetStore().Unfinished().empty()) << "a broken file reads as none";
    }
    std::filesystem::remove_all(options.dataDir);
}

TEST(SdkStandIns, AMissingOrBrokenSettingsFileGivesTheDefaults)
{
    // The empty text writes no file and the other writes an unreadable one; both must end in the
    // same settings.
    for (const std::string text : {"", "not json"}) {
        SdkResources resources(text);
        engine::testing::Driver driver(resources.Options());
        const engine::sdk::SdkSettings& settings = Sdks::Current().Settings();
        // No value means that the conversion text is never delivered, as in the "null" case of the
        // first test.
        EXPECT_FALSE(settings.conversionFrames.has_value());
        EXPECT_TRUE(settings.socialInitialiseAtOnce);
        EXPECT_EQ(settings.dependencyStatus, "Available");
        EXPECT_EQ(settings.store.result, engine::sdk::StoreResult::Complete);
        EXPECT_EQ(settings.store.frames, 1);
    }
}

} // namespace
