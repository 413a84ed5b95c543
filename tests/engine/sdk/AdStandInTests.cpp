// The advert mediation, header-bidding and platform stand-ins: their scripts, event order and
// settings.
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/sdk/Sdks.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using engine::sdk::AdError;
using engine::sdk::AdInfo;
using engine::sdk::AdKind;
using engine::sdk::AdMediation;
using engine::sdk::AdReward;
using engine::sdk::Sdks;
using Strings = std::vector<std::string>;

/// Every callback of a kind, as "event" texts in order.
class EventTrace {
public:
    // Each handler captures this and appends to lines, so the object has to stay where it was
    // built. The sdk must outlive it too, which the tests ensure by declaring the trace after the
    // Driver.
    EventTrace(AdMediation& sdk, AdKind kind)
    {
        engine::sdk::AdEvents& events = sdk.Events(kind);
        // Serves the events that pass an id and an AdInfo. The returned lambda copies this and the
        // name pointer, so it keeps working after note itself is gone. The failure and reward
        // events carry other arguments and need lambdas of their own.
        const auto note = [this](const char* name) {
            return [this, name](const std::string&, const AdInfo&) { lines.emplace_back(name); };
        };
        m_Subscriptions.emplace_back(events.Loaded.Subscribe(note("loaded")));
        m_Subscriptions.emplace_back(events.LoadFailed.Subscribe(
            [this](const std::string&, const AdError&) { lines.emplace_back("loadFailed"); }));
        m_Subscriptions.emplace_back(events.Displayed.Subscribe(note("displayed")));
        m_Subscriptions.emplace_back(events.DisplayFailed.Subscribe(
            [this](const std::string&, const AdError&, const AdInfo&) { lines.emplace_back("displayFailed"); }));
        m_Subscriptions.emplace_back(events.RevenuePaid.Subscribe(note("paid")));
        m_Subscriptions.emplace_back(events.ReceivedReward.Subscribe(
            [this](const std::string&, const AdReward&, const AdInfo&) { lines.emplace_back("reward"); }));
        m_Subscriptions.emplace_back(events.Hidden.Subscribe(note("hidden")));
    }
    // Declared before m_Subscriptions, so it is destroyed after them and no live handler can
    // append to a dead vector.
    Strings lines;

private:
    std::vector<engine::ScopedSubscription> m_Subscriptions;
};

// Loads and shows are checked without stepping a frame in between, so their events must arrive
// inside the calls themselves. Initialisation is the exception and needs one frame.
TEST(AdStandIns, TheDefaultProfileIsAlwaysFilledImmediateAndPaysACent)
{
    engine::testing::Driver driver(ANT_RESOURCES_DIR);
    AdMediation& sdk = Sdks::Current().GetAdMediation();
    EventTrace rewarded(sdk, AdKind::Rewarded);
    EventTrace interstitial(sdk, AdKind::Interstitial);
    sdk.LoadRewardedAd("r");
    sdk.LoadInterstitial("i");
    EXPECT_TRUE(sdk.IsRewardedAdReady("r"));
    // Readiness is kept per ad unit id: loading "r" leaves "other" not ready.
    EXPECT_FALSE(sdk.IsRewardedAdReady("other"));
    sdk.ShowRewardedAd("r");
    sdk.ShowInterstitial("i");
    // The reward comes after the payment and before the advert hides. An interstitial has the same
    // sequence without the reward.
    EXPECT_EQ(rewarded.lines, (Strings{"loaded", "displayed", "paid", "reward", "hidden"}));
    EXPECT_EQ(interstitial.lines, (Strings{"loaded", "displayed", "paid", "hidden"}));
    EXPECT_FALSE(sdk.IsRewardedAdReady("r")) << "shown, not reloaded by the SDK";
    EXPECT_DOUBLE_EQ(sdk.InfoFor(AdKind::Rewarded, "r").Revenue, 0.01);
    EXPECT_EQ(sdk.InfoFor(AdKind::Interstitial, "i").AdFormat, "INTER");

    bool initialised = false;
    // Subscribed before InitializeSdk so that the answer cannot be missed. The flag staying false
    // until the step shows that the answer is not given inside the call.
    const engine::ScopedSubscription subscription(sdk.SdkInitialized().Subscribe([&] { initialised = true; }));
    sdk.InitializeSdk();
    EXPECT_FALSE(initialised);
    driver.Step(1);
    EXPECT_TRUE(initialised && sdk.IsInitialized());
}

// One script is changed between steps, and trace.lines is cleared each time so that an expectation
// covers just the calls since the last change.
TEST(AdStandIns, ScriptsFailLoadsTwiceRewardTwiceFailDisplaysAndDelay)
{
    engine::testing::Driver driver(ANT_RESOURCES_DIR);
    AdMediation& sdk = Sdks::Current().GetAdMediation();
    EventTrace trace(sdk, AdKind::Rewarded);
    // Held by reference: the assignments below, made between calls, steer the loads and shows that
    // follow.
    engine::sdk::AdScript& script = sdk.Script(AdKind::Rewarded);
    script.loadFailures = 2;
    script.rewards = 2;
    // With loadFailures at 2, the passes for i = 0 and i = 1 report loadFailed and the pass for i
    // = 2 loads.
    for (int i = 0; i < 3; ++i) {
        sdk.LoadRewardedAd("r");
    }
    EXPECT_EQ(trace.lines, (Strings{"loadFailed", "loadFailed", "loaded"}));
    trace.lines.clear();
    // The delay holds back the whole sequence, including "displayed": nothing after the first
    // step, then all five events in the second, with the reward given twice because rewards is 2.
    script.showFrames = 2;
    sdk.ShowRewardedAd("r");
    driver.Step(1);
    EXPECT_TRUE(trace.lines.empty());
    driver.Step(1);
    EXPECT_EQ(trace.lines, (Strings{"displayed", "paid", "reward", "reward", "hidden"}));

    trace.lines.clear();
    script.showFrames = 0;
    sdk.ShowRewardedAd("r"); // nothing ready
    // Makes an advert ready without a load, so no "loaded" line enters the trace. It also
    // separates the two failures: the show above fails for want of an advert, the one below
    // because displayFails is set while one is ready.
    sdk.SetReady(AdKind::Rewarded, "r", true);
    script.displayFails = true;
    sdk.ShowRewardedAd("r");
    EXPECT_EQ(trace.lines, (Strings{"displayFailed", "displayFailed"}));

    trace.lines.clear();
    // displayFails is still true here, yet not even "displayFailed" is reported: with autoEvents
    // off a show raises no event by itself.
    script.autoEvents = false;
    sdk.SetReady(AdKind::Rewarded, "r", true);
    sdk.ShowRewardedAd("r");
    EXPECT_TRUE(trace.lines.empty()) << "a manual show is only recorded";
    // The four are the delayed show, the one with nothing ready, the one told to fail and the
    // manual one. Shows that fail are recorded as well.
    EXPECT_EQ(Sdks::Current().Recorder().Count("mediation", "ShowRewardedAd"), 4u);
}

TEST(AdStandIns, HeaderBiddingFailsAtOnceByDefaultAndAnswersFromItsSettingsOtherwise)
{
    engine::testing::Driver driver(ANT_RESOURCES_DIR);
    engine::sdk::HeaderBidding& bidding = Sdks::Current().GetHeaderBidding();
    Strings heard;
    // Makes a new request on each call and tags the answer "ok" or "error", so one list shows
    // which callback ran and in what order. An error without a code would read as "error " with
    // nothing after it.
    const auto load = [&] {
        const std::int64_t request = bidding.CreateBannerRequest(320, 50, "slot");
        bidding.LoadAd(
            request, [&](const engine::Json& response) { heard.push_back("ok " + engine::DumpJson(response)); },
            [&](const engine::Json& error) { heard.push_back("error " + error.value("code", "")); });
    };
    load();
    // No frame has been stepped, so the failure was reported inside LoadAd.
    EXPECT_EQ(heard, Strings{"error NETWORK_ERROR"});
    bidding.Settings().succeed = true;
    bidding.Settings().frames = 1;
    load();
    EXPECT_EQ(heard.size(), 1u);
    driver.Step(1);
    // Stops the test here if the answer is absent, because the next line indexes heard[1].
    ASSERT_EQ(heard.size(), 2u);
    // Compared as text, so key order and the lack of spaces count as well as the values.
    EXPECT_EQ(heard[1], R"(ok {"bidId":"stand-in-bid","pricePoint":"stand-in"})");
}

// Being a Component lets it sit on a GameObject, and the second base lets platform messages reach
// it there.
class Receiver : public engine::Component, public engine::sdk::PlatformMessageReceiver {
public:
    bool OnPlatformMessage(const std::string& method, const std::string& text) override
    {
        // Notes the thread along with the message, for example "InitAds(x)@main", so one string
        // comparison checks the method, the text and the thread.
        heard.push_back(method + "(" + text + ")" + (engine::MainThread::IsMainThread() ? "@main" : "@other"));
        return method != "unknown";
    }
    Strings heard;
};

TEST(AdStandIns, PlatformMessagesReachTheNamedObjectOnTheMainThreadAndTheFetchIsAnswered)
{
    engine::testing::Driver driver(ANT_RESOURCES_DIR);
    // The name must match the one given to SendMessage below. The advertising id and consent
    // answers also arrive at this object without the test naming it, so changing the spelling
    // would lose those too.
    Receiver& receiver = engine::GameObject::Create("ThridManager").AddComponent<Receiver>();
    // join() makes sure SendMessage has returned before the check. The empty list then shows that
    // the message was queued for the main thread's next frame, not delivered by the sending
    // thread.
    std::thread([] { engine::sdk::PlatformBridge::SendMessage("ThridManager", "InitAds", "x"); }).join();
    EXPECT_TRUE(receiver.heard.empty());
    driver.Step(1);
    EXPECT_EQ(receiver.heard, Strings{"InitAds(x)@main"});

    engine::sdk::PlatformBridge& platform = Sdks::Current().GetPlatform();
    platform.StartAdvertisingIdFetch();
    driver.Step(1);
    EXPECT_EQ(receiver.heard.size(), 1u);
    driver.Step(1);
    EXPECT_EQ(receiver.heard.back(), "handleGaid(true)@main") << "two frames later by default";

    platform.StartConsentFlow(false);
    driver.Step(3);
    EXPECT_EQ(receiver.heard.size(), 2u) << "the consent flow sends nothing unless told to";
    // The same call now produces a message one step later. Its text is "true" although the flow is
    // started with false.
    platform.Settings().consentSendsInitAds = true;
    platform.StartConsentFlow(false);
    driver.Step(1);
    EXPECT_EQ(receiver.heard.back(), "InitAds(true)@main");
}

// Good and bad values are mixed in one file to show that a bad one costs just its own field and
// the rest of its section is still read.
TEST(AdStandIns, TheSettingsFileScriptsTheAdvertsAndTheirPlatformAndKeepsDefaultsForBadValues)
{
    // mkdtemp replaces the XXXXXX inside the string itself, so root is taken from pattern after
    // the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "ad-sdk-res-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "App");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the Driver starts.
    std::ofstream(root / "App" / "Sdk.json") << R"({"mediation": {"initialiseFrames": 3, "revenue": 0.5,
        "rewarded": {"fill": false, "loadFailures": 2, "rewards": 2, "showFrames": -1},
        "interstitial": {"displayFails": true, "loadFrames": "soon"},
        "banner": {"fill": false, "loadFrames": 4, "height": 90}},
      "headerBidding": {"succeed": true, "frames": 2},
      "platform": {"messageReceiver": "Other", "advertisingIdFrames": null, "advertisingIdAnswer": "false"},
      "consent": {"sendInitAds": true, "frames": 5}})";
    {
        // The inner scope ends the Driver before its resources folder is deleted.
        engine::testing::DriverOptions options;
        options.resourcesDir = root;
        engine::testing::Driver driver(options);
        const engine::sdk::SdkSettings& settings = Sdks::Current().Settings();
        EXPECT_EQ(settings.mediation.initialiseFrames, 3);
        EXPECT_DOUBLE_EQ(settings.mediation.revenue, 0.5);
        EXPECT_FALSE(settings.mediation.rewarded.fill);
        EXPECT_EQ(settings.mediation.rewarded.loadFailures, 2);
        EXPECT_EQ(settings.mediation.rewarded.rewards, 2);
        EXPECT_EQ(settings.mediation.rewarded.showFrames, 0) << "a negative count keeps the default";
        EXPECT_TRUE(settings.mediation.interstitial.displayFails);
        EXPECT_EQ(settings.mediation.interstitial.loadFrames, 0) << "not a number";
        // The file's "banner" object lands in flat fields of mediation, unlike "rewarded" and
        // "interstitial", which have structs of their own.
        EXPECT_FALSE(settings.mediation.bannerFill);
        EXPECT_EQ(settings.mediation.bannerLoadFrames, 4);
        EXPECT_FLOAT_EQ(settings.mediation.bannerHeight, 90.0f);
        EXPECT_TRUE(settings.headerBidding.succeed);
        EXPECT_EQ(settings.headerBidding.frames, 2);
        EXPECT_EQ(settings.platform.messageReceiver, "Other");
        // null is a real setting here, not a bad value: it empties the optional instead of keeping
        // the default of two frames.
        EXPECT_FALSE(settings.platform.advertisingIdFrames.has_value());
        EXPECT_EQ(settings.platform.advertisingIdAnswer, "false");
        // The "consent" section is read into the platform settings, not into a struct of its own.
        EXPECT_TRUE(settings.platform.consentSendsInitAds);
        EXPECT_EQ(settings.platform.consentFrames, 5);
    }
    std::filesystem::remove_all(root);
}

} // namespace
