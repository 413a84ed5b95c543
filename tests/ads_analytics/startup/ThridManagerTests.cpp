/*
 * Starts the application afresh, brings the services up through ThridManager and checks the
 * outcome in the recorded SDK calls, the managers' flags and the log. Each test follows Start with
 * Reset, changes SDK settings before Boot because OnInit already begins the start-up, and then
 * runs a counted number of frames. These counts matter: the advert start-up waits for the object's
 * own start, and queued actions run only once the action queue has been added.
 */
#include "ads_analytics/startup/ThridManager.h"

#include "ads_analytics/adverts/MainThreadActionQueue.h"
#include "ads_analytics/analytics/FireBaseGameLogger.h"
#include "ads_analytics/startup/UserMessagingPlatformLogger.h"
#include "services/CommonDataManager.h"
#include "services/CustomPrefs.h"
#include "services/ServerGameData.h"
#include "tests/ads_analytics/support/AdvertFixture.h"

#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/log/ScopedLogCapture.h"

#include <optional>
#include <thread>

namespace {

using ads_test::AdvertTest;
using engine::sdk::SdkCall;
using tallowplay::ThridManager;
using Strings = std::vector<std::string>;

// Counts log entries, not occurrences: an entry that holds the text twice adds one.
std::size_t LinesWith(const engine::ScopedLogCapture& capture, std::string_view text)
{
    std::size_t count = 0;
    for (const engine::LogEntry& entry : capture.Entries()) {
        count += entry.message.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

class StartUpTest : public AdvertTest {
protected:
    /// A fresh application: the fan-out's SDKs not yet started.
    StartUpTest()
    {
        Start();
        Reset();
        // Drops the calls recorded during set-up, so that a test sees its own.
        Recorder().Clear();
    }
    /// Three frames: the object's start, then the advert front's, which adds the action queue.
    void StepUntilTheQueueRuns() { driver->Step(3); }

    ThridManager& Boot()
    {
        // OnInit is called directly and no frame is run, so a test can look at the state between
        // it and the object's start.
        ThridManager& manager = ThridManager::Instance();
        manager.OnInit();
        return manager;
    }
    /// "sdk.call", with the event's name for events ("appAnalytics.Event game_open").
    static std::string Key(const SdkCall& call)
    {
        std::string key = call.sdk + "." + call.call;
        // Both fields are tried and a text value is appended, so an attribution event becomes
        // "attribution.SendEvent game_open". A missing or non-text field adds nothing.
        for (const char* field : {"name", "eventId"}) {
            if (call.args.contains(field) && call.args[field].is_string()) {
                key += " " + call.args[field].get<std::string>();
            }
        }
        return key;
    }
    /// The keys of the recorded calls that are among wanted, in order.
    Strings Among(const Strings& wanted)
    {
        // Repeats are kept: a wanted call made twice appears twice and breaks a comparison with
        // the expected list.
        Strings keys;
        for (const SdkCall& call : Recorder().Calls()) {
            const std::string key = Key(call);
            if (std::find(wanted.begin(), wanted.end(), key) != wanted.end()) {
                keys.push_back(key);
            }
        }
        return keys;
    }
    /// When the attribution data comes (frames after Start; none: never).
    void ConversionAfter(std::optional<int> frames)
    {
        // Replaces the attribution SDK with one that keeps the install id and conversion data but
        // answers at another time. The frames count from its Start, so this must come before Boot.
        const engine::sdk::SdkSettings& settings = Sdks().Settings();
        Sdks().SetAttribution(std::make_unique<engine::sdk::Attribution>(&Recorder(), settings.attributionInstallId,
                                                                         settings.conversionData, frames));
    }
};

TEST_F(StartUpTest, OnInitAndThreeFramesBringTheServicesUpInTheirOrder)
{
    const Strings order = {"attribution.Init",
                           "attribution.Start",
                           "appAnalytics.Start",
                           "social.Init",
                           "gameAnalytics.Initialize",
                           "crashReport.Init",
                           "platform.StartFetch",
                           "appAnalytics.Event game_open",
                           "social.LogAppEvent game_open",
                           "attribution.SendEvent game_open",
                           "gameAnalytics.NewDesignEvent game_open:1",
                           "mobileAnalytics.CheckAndFixDependencies",
                           "headerBidding.Initialize",
                           "mediation.SetSdkKey",
                           "mediation.SetUserId",
                           "mediation.InitializeSdk",
                           "mediation.SetHasUserConsent"};
    ThridManager& manager = Boot();
    EXPECT_EQ(manager.GetGameObject().Name(), "ThridManager");
    EXPECT_TRUE(manager.IsInit());
    EXPECT_FALSE(manager.IsAdsInit()) << "the advert start-up waits for the object's start";
    driver->Step(3);
    // Shows the order and also that each listed call was made exactly once. Recorded calls outside
    // the list, such as SetCustomerUserId, are left out of the comparison.
    EXPECT_EQ(Among(order), order);

    EXPECT_EQ(Calls("appAnalytics", "Start")[0].args["channel"], "group_1");
    EXPECT_EQ(Calls("appAnalytics", "Event")[0].args["label"], "1");
    EXPECT_EQ(Calls("attribution", "SetCustomerUserId")[0].args["id"], DeviceFunction::DeviceId());
    EXPECT_EQ(Calls("mediation", "SetUserId")[0].args["id"], DeviceFunction::DeviceId());
    EXPECT_EQ(Calls("mediation", "SetSdkKey")[0].args["key"], AppConfig::ApplovinId());
    EXPECT_EQ(Calls("mediation", "SetHasUserConsent")[0].args["consent"], true);
    EXPECT_EQ(Calls("crashReport", "EnableExceptionHandler")[0].args["enabled"], true);
    EXPECT_EQ(Calls("headerBidding", "SetMRAIDSupportedVersions")[0].args["versions"],
              (engine::Json::array({"1.0", "2.0", "3.0"})));
    EXPECT_EQ(engine::Device::SleepTimeout(), engine::Device::kSleepNeverSleep);
    EXPECT_NE(engine::GameObject::FindActive("AppsFlyerObject"), nullptr);
    EXPECT_TRUE(FireBaseGameLogger::Instance().firebaseInitialized());
    EXPECT_TRUE(manager.IsTrackerStarted()) << "the default profile gives both signals by the second frame";
    EXPECT_TRUE(AdMediationManager::Instance().IsInited());

    // A second OnInit does nothing.
    Recorder().Clear();
    manager.OnInit();
    EXPECT_TRUE(Recorder().Calls().empty());
}

TEST_F(StartUpTest, ASecondLaunchKeepsTheInstallTimeAndOpenCountAndLogsGameOpenAgain)
{
    // The first launch writes to keptData, and the later one is started on the same folder.
    Start(ANT_RESOURCES_DIR, keptData.Path());
    Reset();
    Boot();
    driver->Step(2);
    const std::int64_t installed = CommonDataManager::Instance().FirstInstallTime();
    EXPECT_EQ(installed, 1'700'000'000) << "set on the first launch";
    EXPECT_EQ(CommonDataManager::Instance().OpenTimes(), 1);

    services_test::StartAt later;
    later.data = keptData.Path();
    // 100,000 seconds after the first launch, more than a day later. A start-up that set the
    // install time again would give 1,700,100,000 instead of 1,700,000,000.
    later.unixMilliseconds = 1'700'100'000'000;
    Start(later);
    Reset();
    Boot();
    driver->Step(2);
    EXPECT_EQ(CommonDataManager::Instance().FirstInstallTime(), installed);
    EXPECT_EQ(CommonDataManager::Instance().OpenTimes(), 1);
    // One event in the second run: game_open is logged though the stored open count stays at 1.
    EXPECT_EQ(Among({"appAnalytics.Event game_open"}).size(), 1u);
}

TEST_F(StartUpTest, TheTrackerStartsOnceOnWhicheverSignalComesLast)
{
    struct Case {
        const char* name;
        // The three delays do not share a starting point: this one counts from the object's start,
        // the next two from Init.
        int mediationFrames;                    // after the object's start
        std::optional<int> conversionFrames;    // after Init
        std::optional<int> advertisingIdFrames; // after Init
        std::optional<int> startsAtFrame;       // none: never
    };
    // Attribution data is needed, together with either of the other signals. In the first case
    // mediation is ready early and attribution comes at frame 4, so the tracker starts there
    // without waiting for the advertising id at 6. In the second the id at frame 3 completes the
    // pair. Without attribution it does not start.
    const Case cases[] = {
        {"mediation, then attribution, then advertising id", 1, 4, 6, 4},
        {"attribution, then advertising id; mediation never", 100000, 1, 3, 3},
        {"advertising id, then mediation; no attribution", 1, std::nullopt, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        Reset();
        ConversionAfter(c.conversionFrames);
        // 100000 frames lie far beyond the eight run below, which makes that mediation "never"
        // ready.
        Sdks().GetAdMediation().Settings().initialiseFrames = c.mediationFrames;
        Sdks().GetPlatform().Settings().advertisingIdFrames = c.advertisingIdFrames;
        engine::ScopedLogCapture capture;
        ThridManager& manager = Boot();
        std::optional<int> startedAt;
        // Eight frames run past the latest signal, at frame 6, so a second start caused by it
        // would show in the log count below.
        for (int frame = 1; frame <= 8; ++frame) {
            driver->Step(1);
            if (!startedAt && manager.IsTrackerStarted()) {
                startedAt = frame;
            }
        }
        EXPECT_EQ(startedAt, c.startsAtFrame);
        EXPECT_EQ(LinesWith(capture, "AdReportUtil appsflyer:"), c.startsAtFrame ? 1u : 0u)
            << "the tracker configured once";
    }
}

TEST_F(StartUpTest, HandleGaidTakesTrueOrFalseInAnyCaseAndQueuesNothingElse)
{
    // Without a value the platform gives no answer of its own, so what is queued or heard comes
    // from the test's message.
    Sdks().GetPlatform().Settings().advertisingIdFrames.reset();
    ThridManager& manager = Boot();
    StepUntilTheQueueRuns();
    struct Case {
        const char* text;
        std::optional<bool> heard;
    };
    // The whole text is compared without regard to case, so " true" with its leading space is
    // ignored like "yes" and "1".
    for (const Case c :
         {Case{"True", true}, Case{"false", false}, Case{"TRUE", true}, Case{"FaLsE", false}, Case{"yes", std::nullopt},
          Case{"", std::nullopt}, Case{"1", std::nullopt}, Case{" true", std::nullopt}}) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        std::optional<bool> heard;
        // Registered anew for each text, so that the answer goes to this round's variable.
        DeviceFunction::StartFetch([&heard](bool ok) { heard = ok; });
        manager.handleGaid(c.text);
        // For "FaLsE" one action is pending and heard is still empty; the next frame runs it and
        // heard becomes false. For "yes" nothing is pending and heard stays empty.
        EXPECT_EQ(MainThreadActionQueue::PendingCount(), c.heard ? 1u : 0u);
        EXPECT_FALSE(heard.has_value()) << "queued, not run";
        driver->Step(1);
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(StartUpTest, APlatformMessageFromAnotherThreadIsHandledOnTheMainThreadInALaterFrame)
{
    Sdks().GetPlatform().Settings().advertisingIdFrames.reset();
    Boot();
    StepUntilTheQueueRuns();

    // Empty until the callback has run, so "not called yet" differs from "called on another
    // thread".
    std::optional<bool> onMainThread;
    DeviceFunction::StartFetch([&onMainThread](bool) { onMainThread = engine::MainThread::IsMainThread(); });
    std::thread platform(
        [] { engine::sdk::PlatformBridge::SendMessage(ThridManager::kObjectName, "handleGaid", "True"); });
    // After the join SendMessage has returned, so the empty value below shows that the message
    // waits for a frame. The join also keeps the two threads from touching the variable at the
    // same time.
    platform.join();
    EXPECT_FALSE(onMainThread.has_value());
    driver->Step(1);
    EXPECT_EQ(onMainThread, true);
    const auto sent = Calls("platform", "SendMessage");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args["method"], "handleGaid");
}

TEST_F(StartUpTest, TheAdvertisingIdAnswerStoresTheDevicesIdOnlyWhenNoneIsStored)
{
    // With nothing stored the device's id is taken over; the stored "kept-advertising-id" stays as
    // it is.
    for (const std::string stored : {"", "kept-advertising-id"}) {
        SCOPED_TRACE(stored);
        Start();
        Reset();
        // Stored before Boot, because the answer that may fill it arrives during the frames after
        // it.
        CommonDataManager::Instance().SetAdvertiseId(stored);
        ThridManager& manager = Boot();
        driver->Step(4);
        EXPECT_TRUE(manager.IsAdSideReady());
        EXPECT_EQ(CommonDataManager::Instance().AdvertiseId(), stored.empty() ? DeviceFunction::AdvertiseId() : stored);
    }
}

TEST_F(StartUpTest, TheAdvertStartUpRunsOnceWhoeverAsks)
{
    // Makes the consent flow send "InitAds" itself, as one more asker.
    Sdks().GetPlatform().Settings().consentSendsInitAds = true;
    ThridManager& manager = Boot();
    driver->Step(2);
    // The object's start has already run the advert start-up here, so the requests that follow are
    // repeats.
    ASSERT_TRUE(manager.IsAdsInit());
    engine::sdk::PlatformBridge::SendMessage(ThridManager::kObjectName, "InitAds", "false");
    UserMessagingPlatformLogger::Instance(); // its start runs the consent flow, which sends "InitAds"
    driver->Step(3);
    UserMessagingPlatformLogger::Instance().InitAds();
    // With this the start-up has been asked for by the object's start, two platform messages, the
    // logger and a direct call; the argument makes no difference. The SDKs must still be
    // initialised once.
    manager.InitAds("anything");
    EXPECT_EQ(Calls("platform", "InitUserMessage").size(), 1u);
    EXPECT_EQ(Calls("platform", "SendMessage").size(), 3u) << "handleGaid and two InitAds";
    EXPECT_EQ(Calls("headerBidding", "Initialize").size(), 1u);
    EXPECT_EQ(Calls("mediation", "InitializeSdk").size(), 1u);
}

TEST_F(StartUpTest, AFailedAnalyticsCheckLeavesTheServiceOffAndTheRestGoesOn)
{
    // Replaced before Boot, so that the dependency check made during start-up gets the failing
    // answer.
    Sdks().SetMobileAnalytics(std::make_unique<engine::sdk::MobileAnalytics>(&Recorder(), "UnavailableOther"));
    engine::ScopedLogCapture capture;
    ThridManager& manager = Boot();
    driver->Step(3);
    EXPECT_TRUE(capture.Contains("UnavailableOther", engine::LogLevel::Error));
    EXPECT_FALSE(FireBaseGameLogger::Instance().firebaseInitialized());
    // The advert start-up and the tracker do not depend on the analytics check having passed.
    EXPECT_TRUE(manager.IsAdsInit());
    EXPECT_TRUE(manager.IsTrackerStarted());
}

TEST_F(StartUpTest, ThePreferenceStoreIsFlushedFromEveryFrameAtMostOncePerSecond)
{
    Boot();
    std::vector<float> flushes;
    for (int frame = 0; frame < 6; ++frame) {
        driver->Step(1, 0.4f);
        // saveTime is the game time of the last flush, so a changed value marks a flush in that
        // frame.
        flushes.push_back(corvane::CustomPrefs::Instance().saveTime);
    }
    // Frames of 0.4 seconds reach 0.4, 0.8 and 1.2; the third is the first at least a second after
    // 0, so it flushes. 1.6 and 2.0 are less than a second after 1.2, and 2.4 flushes again.
    const std::vector<float> expected = {0.0f, 0.0f, 1.2f, 1.2f, 1.2f, 2.4f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Compared with a tolerance because 0.4 has no exact float value and the sums carry
        // rounding.
        EXPECT_NEAR(flushes[i], expected[i], 1e-4f) << "frame " << i + 1;
    }
}

TEST_F(StartUpTest, TheOtherMessagesAndAccessors)
{
    ThridManager& manager = Boot();
    driver->Step(2);
    engine::ScopedLogCapture capture;
    // The return value tells whether the message name is known: true for this one, false for
    // "unknown".
    EXPECT_TRUE(manager.OnPlatformMessage("onAppLovinEventReceived", "{\"event\":\"x\"}"));
    EXPECT_FALSE(manager.OnPlatformMessage("unknown", ""));
    engine::sdk::PlatformBridge::SendMessage(ThridManager::kObjectName, "unknown", "");
    engine::sdk::PlatformBridge::SendMessage("NoSuchObject", "handleGaid", "true");
    // Platform messages are delivered in a later frame, so the log is read after this step.
    driver->Step(1);
    // One line for a known object that does not take the message and one for an object that does
    // not exist.
    EXPECT_EQ(LinesWith(capture, "found no receiver"), 2u);
    CommonDataManager::Instance().SetLastPlayInfo("{\"level\":3}");
    // The stored text comes back unchanged, not parsed and written again.
    EXPECT_EQ(manager.getGameData(), "{\"level\":3}");
    EXPECT_EQ(manager.GameUserId(), ServerGameData::Instance().user().id);
}

} // namespace
