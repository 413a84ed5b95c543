/*
 * Tests the front through which the game asks for rewarded, interstitial and banner adverts, and
 * above all which request hears which result. A request is either refused at once or accepted and
 * left waiting; display, reward, hide and failure events from the simulated SDK then answer it or
 * let it go. Results reach named listeners whose lines are compared, while analytics labels and
 * revenue events are read from the recorder. Some tests let the SDK raise its events by itself
 * during the show, others raise them by hand to build late, repeated or stray ones.
 */
#include "tests/ads_analytics/support/AdvertFixture.h"

#include "ads_analytics/analytics/KRVAdNetWorkManager.h"

#include "engine/log/ScopedLogCapture.h"
#include "engine/prefs/PlayerPrefs.h"

#include <stdexcept>

namespace {

using ads_test::AdKind;
using ads_test::AdvertTest;
using Strings = std::vector<std::string>;

class AdFrontTest : public AdvertTest {
protected:
    /// Shows go to the test: the SDK records them and raises nothing of its own.
    void ManualShows()
    {
        // With automatic events off, an accepted show stays open until the test raises display,
        // reward or hide itself, which makes unusual orders possible.
        Mediation().Script(AdKind::Rewarded).autoEvents = false;
        Mediation().Script(AdKind::Interstitial).autoEvents = false;
    }
};

TEST_F(AdFrontTest, BeforeInitNothingCanShowAndTheRequestOnlyStoresItsCallback)
{
    // Front() is used here without StartFront(), so the calls below meet a front that has not been
    // initialised.
    AdMediationManager& ads = Front();
    EXPECT_FALSE(ads.IsCanShow());
    EXPECT_FALSE(ads.CanShowInterstital());
    EXPECT_FALSE(ads.IsCanShowBanner());
    // The return value and the stored callback are separate: the request is refused with false,
    // yet its listener is still held afterwards.
    EXPECT_FALSE(ads.ShowVideo(results.Listener("early"), "SettleDouble"));
    EXPECT_TRUE(ads.HasPendingCallback());
    ads.ShowBanner();
    ads.HideBanner("test");
    EXPECT_FALSE(ads.IsRealShowBanner());
    EXPECT_TRUE(MediationCalls().empty());
}

TEST_F(AdFrontTest, ARewardedShowHearsOneSuccessWithTheLoadersPlacesAndReportsTheImpressionAsDefault)
{
    AdMediationManager& ads = StartFront();
    ASSERT_TRUE(ads.IsCanShow());
    EXPECT_TRUE(ads.ShowVideo(results.Listener("win"), "SettleDouble"));
    // The SDK raises its events inside ShowVideo, so the result can be read with no frame stepped.
    // A line reads listener:result:network:placement:places, and the last part is the loader's own
    // text, not the "SettleDouble" passed in.
    EXPECT_EQ(results.Lines(), Strings{"win:AD_SUCCESS:StandInNetwork:stand-in-placement:places"});
    EXPECT_EQ(MediationCalls("ShowRewardedAd").size(), 1u);
    EXPECT_EQ(AppEventLabels("RewardVideo"), Strings{"1"});
    // The label joins the place, the network and the placement with underscores. The place is
    // "default" although the request named "SettleDouble".
    EXPECT_EQ(AppEventLabels("play_video_platform"), Strings{"default_StandInNetwork_stand-in-placement"});
    EXPECT_EQ(AppEventLabels("watch_video"), Strings{"default"});
    EXPECT_EQ(engine::PlayerPrefs::GetInt(KRVAdNetWorkManager::Str_WatchADTimes, 0), 1);
    // The answered request must leave the queue, or a reward from a later advert could be matched
    // to it.
    EXPECT_EQ(ads.WaitingVideoRequests(), 0u);
    EXPECT_TRUE(ads.IsCanShow()) << "hidden reloads at once";
}

TEST_F(AdFrontTest, ARefusedRequestAsksTheSdkForNothingAndNeverHearsAnEarlierAdvertsSuccess)
{
    ManualShows();
    AdMediationManager& ads = StartFront();
    ASSERT_TRUE(ads.ShowVideo(results.Listener("first"), "a"));
    Raise(AdKind::Rewarded, "display");
    Raise(AdKind::Rewarded, "hide"); // closed; the reload leaves an advert ready
    // The reload after the hide made an advert ready, so readiness has to be taken away by hand
    // for the next request to be refused.
    Mediation().SetReady(AdKind::Rewarded, Unit(AdKind::Rewarded), false);
    // Drops the first show's calls, so that the empty lists below speak for the refused request
    // alone.
    Recorder().Clear();

    EXPECT_FALSE(ads.ShowVideo(results.Listener("refused"), "b"));
    EXPECT_TRUE(MediationCalls("ShowRewardedAd").empty());
    EXPECT_TRUE(AppEventLabels("RewardVideo").empty());
    // The first request is still waiting after its hide, so this late reward has an owner. Had the
    // refused request been queued or replaced the first listener, it could have heard the success
    // instead.
    Raise(AdKind::Rewarded, "reward"); // the first advert's reward, after its dismiss
    EXPECT_EQ(results.Results("first"), Strings{"AD_SUCCESS"});
    EXPECT_TRUE(results.Results("refused").empty());
}

TEST_F(AdFrontTest, ALateRewardGoesToItsOwnRequestEvenWhenANewerOneWasAcceptedAndNotYetDisplayed)
{
    ManualShows();
    AdMediationManager& ads = StartFront();
    ASSERT_TRUE(ads.ShowVideo(results.Listener("first"), "a"));
    Raise(AdKind::Rewarded, "display");
    Raise(AdKind::Rewarded, "hide");
    ASSERT_TRUE(ads.ShowVideo(results.Listener("second"), "b")); // the reload made one ready
    // Two wait at once: the first was closed without a reward so far, the second is accepted but
    // not yet on screen.
    EXPECT_EQ(ads.WaitingVideoRequests(), 2u);

    // The second advert has not been displayed, so the reward can belong only to the first,
    // although the second request is the newer one.
    Raise(AdKind::Rewarded, "reward");
    EXPECT_EQ(results.Results("first"), Strings{"AD_SUCCESS"});
    EXPECT_TRUE(results.Results("second").empty());

    // The second advert on screen: its rewards are its own, the first's time is over.
    Raise(AdKind::Rewarded, "display");
    // Since the second display came before this reward, it goes to the second request and the
    // first listener's single success stays single.
    Raise(AdKind::Rewarded, "reward");
    Raise(AdKind::Rewarded, "hide");
    EXPECT_EQ(results.Results("first"), Strings{"AD_SUCCESS"});
    EXPECT_EQ(results.Results("second"), Strings{"AD_SUCCESS"});
}

TEST_F(AdFrontTest, AnAdvertThatReportsTwoRewardsAnswersItsRequestOnceAndDropsTheSecond)
{
    // The simulated SDK raises both rewards within one show, so the second arrives when the
    // request has already had its answer.
    Mediation().Script(AdKind::Rewarded).rewards = 2;
    AdMediationManager& ads = StartFront();
    engine::ScopedLogCapture capture;
    ASSERT_TRUE(ads.ShowVideo(results.Listener("win"), "SettleDouble"));
    EXPECT_EQ(results.Results("win"), Strings{"AD_SUCCESS"});
    EXPECT_TRUE(capture.Contains("a reward that no waiting request owns is dropped", engine::LogLevel::Info));
    // Neither a click nor a later reward of the same advert reaches it.
    Raise(AdKind::Rewarded, "click");
    // The log check above covers the automatic second reward; this adds a third by hand, after the
    // advert has closed, and the listener still holds one line.
    Raise(AdKind::Rewarded, "reward");
    EXPECT_EQ(results.Results("win"), Strings{"AD_SUCCESS"});
}

TEST_F(AdFrontTest, ARewardedDisplayFailureOrCloseWithoutRewardAnswersNothing)
{
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "display failed" : "closed without reward");
        // Both passes end without a reward, one through a failed display and one through a plain
        // close, so they share the same expectations.
        Mediation().Script(AdKind::Rewarded).displayFails = fails;
        Mediation().Script(AdKind::Rewarded).rewards = 0;
        AdMediationManager& ads = StartFront();
        const std::string name = fails ? "failed" : "closed";
        // True means that the request was accepted, not that an advert was seen: it is returned
        // even in the pass where the display fails.
        ASSERT_TRUE(ads.ShowVideo(results.Listener(name), "x"));
        EXPECT_TRUE(results.Results(name).empty());
        EXPECT_TRUE(ads.IsCanShow()) << "reloaded at once";
    }
}

TEST_F(AdFrontTest, EachInterstitialHearsExactlyOneResultAndItsCloseNothingFurther)
{
    struct Case {
        bool fails;
        const char* result;
    };
    for (const Case c : {Case{false, "AD_Interstitial_SUCCESS"}, Case{true, "AD_Interstitial_Display_Failed"}}) {
        SCOPED_TRACE(c.result);
        // Unlike a rewarded advert, an interstitial reports a failed display to its request, so
        // each of the two cases expects a result.
        Mediation().Script(AdKind::Interstitial).displayFails = c.fails;
        AdMediationManager& ads = StartFront();
        const std::string one = std::string("one-") + c.result;
        const std::string two = std::string("two-") + c.result;
        ASSERT_TRUE(ads.ShowInterstitial(results.Listener(one), "default"));
        // A second request straight after the first shows that the earlier one was answered and
        // removed. A leftover request would take the second result, and the first listener would
        // then hold two lines.
        ASSERT_TRUE(ads.ShowInterstitial(results.Listener(two), "default"));
        EXPECT_EQ(results.Results(one), Strings{c.result});
        EXPECT_EQ(results.Results(two), Strings{c.result});
        EXPECT_EQ(ads.WaitingInterstitialRequests(), 0u);
    }
}

TEST_F(AdFrontTest, InterstitialRequestsAreAnsweredOldestFirstAndAStrayResultIsDropped)
{
    ManualShows();
    AdMediationManager& ads = StartFront();
    ASSERT_TRUE(ads.ShowInterstitial(results.Listener("gate"), "default"));
    // Makes the next request fail while "gate" still waits for its display; the refused one must
    // not join the queue behind it.
    Mediation().SetReady(AdKind::Interstitial, Unit(AdKind::Interstitial), false);
    EXPECT_FALSE(ads.ShowInterstitial(results.Listener("refused"), "default"));
    Raise(AdKind::Interstitial, "display");
    Raise(AdKind::Interstitial, "hide");
    EXPECT_EQ(results.Results("gate"), Strings{"AD_Interstitial_SUCCESS"});
    EXPECT_TRUE(results.Results("refused").empty());

    // A display nobody asked for (the loader has no sender any more) reaches no one.
    Raise(AdKind::Interstitial, "display");
    // The only line is still the one "gate" received, so the stray display neither answered it
    // twice nor reached the refused listener.
    EXPECT_EQ(results.Lines().size(), 1u);
    EXPECT_EQ(AppEventLabels("play_interstitial_platform").size(), 2u) << "every display is reported";
}

TEST_F(AdFrontTest, ACallbackThatThrowsIsContainedAndReportedToTheCrashReporter)
{
    AdMediationManager& ads = StartFront();
    // The exception is thrown while ShowVideo is still running, as the SDK raises its events
    // inside the call; the front catches it and still returns true.
    ASSERT_TRUE(ads.ShowVideo(
        [](AdResult, const std::string&, const std::string&, const std::string&) { throw std::runtime_error("boom"); },
        "x"));
    ASSERT_TRUE(ads.ShowInterstitial(
        [](AdResult, const std::string&, const std::string&, const std::string&) { throw std::runtime_error("bang"); },
        "x"));
    const auto errors = Calls("crashReport", "ReportError");
    ASSERT_EQ(errors.size(), 2u);
    // Both kinds of advert report with the same "ShowVideoResult ex:" prefix, so the text after it
    // is what tells the two errors apart.
    EXPECT_EQ(errors[0].args["message"], "ShowVideoResult ex:boom");
    EXPECT_EQ(errors[1].args["message"], "ShowVideoResult ex:bang");
    EXPECT_TRUE(ads.IsCanShow());
}

TEST_F(AdFrontTest, PaidRevenueThatIsNotPositiveReportsZero)
{
    StartFront();
    struct Case {
        AdKind kind;
        double revenue;
        const char* event;
        const char* type;
        const char* reported;
    };
    // The cases lie on both sides of zero: -0.5 and 0.0 are both sent as "0", while 0.25 passes
    // through unchanged.
    for (const Case c : {Case{AdKind::Rewarded, -0.5, "RewardVideo_val", "video", "0"},
                         Case{AdKind::Interstitial, 0.0, "InterVideo_val", "inter", "0"},
                         Case{AdKind::Rewarded, 0.25, "RewardVideo_val", "video", "0.25"}}) {
        SCOPED_TRACE(c.event);
        // Exactly two events are expected per payment, so those of the previous case have to go
        // first.
        Recorder().Clear();
        Raise(c.kind, "paid", c.revenue);
        const auto sent = Calls("attribution", "SendEvent");
        ASSERT_EQ(sent.size(), 2u);
        // One payment is sent twice, first under a name shared by both kinds of advert and then
        // under the name of its own kind, with the same revenue in both.
        EXPECT_EQ(sent[0].args["name"], "platform_ad_revenue_2");
        EXPECT_EQ(sent[1].args["name"], c.event);
        for (const auto& call : sent) {
            EXPECT_EQ(call.args["values"]["af_revenue"], c.reported);
            EXPECT_EQ(call.args["values"]["af_content_type"], c.type);
        }
    }
}

TEST_F(AdFrontTest, TheBannerIsWantedOnlyOnceLoadedAndHidingAlwaysReachesTheSdk)
{
    // Holds back the simulated load, so that ShowBanner can be tried before and after the
    // hand-raised one.
    Mediation().Settings().bannerLoadFrames = 1000;
    AdMediationManager& ads = StartFront();
    ads.ShowBanner();
    EXPECT_FALSE(ads.IsRealShowBanner()) << "before the load ShowBanner changes nothing";
    EXPECT_TRUE(MediationCalls("ShowBanner").empty());

    Raise(AdKind::Banner, "loaded");
    ads.ShowBanner();
    EXPECT_TRUE(ads.CurrentIsShowBanner());
    EXPECT_EQ(MediationCalls("ShowBanner").size(), 1u);

    // The failed load takes back the readiness while the banner is still wanted, which is the
    // state HideBanner has to deal with below.
    Raise(AdKind::Banner, "loadFailed");
    EXPECT_FALSE(ads.IsCanShowBanner());
    ads.HideBanner("BattleUI");
    EXPECT_FALSE(ads.IsRealShowBanner()) << "hiding an unloaded banner clears the wanted state";
    EXPECT_EQ(MediationCalls("HideBanner").size(), 1u);
    EXPECT_FLOAT_EQ(ads.GetBannerHeight(), 50.0f);
}

TEST_F(AdFrontTest, TheBannerLoadEventHandlerMarksTheBannerWantedAndHidesIt)
{
    Mediation().Settings().bannerLoadFrames = 1000;
    AdMediationManager& ads = StartFront();
    // Attaches the handler while the load is still held back, so it is in place when the event is
    // raised on the next line.
    ads.InitBannerLoadEvent();
    Raise(AdKind::Banner, "loaded");
    EXPECT_TRUE(ads.IsRealShowBanner());
    // The hide comes from the handler itself, as the test never calls HideBanner. The wanted state
    // nevertheless stays true, so hiding here does not clear it.
    EXPECT_EQ(MediationCalls("HideBanner").size(), 1u);
}

} // namespace
