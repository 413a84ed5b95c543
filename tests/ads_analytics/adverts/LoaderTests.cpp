/*
 * Checks the rewarded and interstitial loaders beneath the advert front: when they load again, and
 * what the sender stored by a show gets to hear. Failed loads are retried after growing delays,
 * measured here by stepping engine time and noting each recorded load call, while a close or a
 * failed display reloads at once. The two loaders treat their sender differently, since the
 * rewarded one keeps it across events and the interstitial one drops it with its first result.
 * Displays are reported to analytics whether or not a sender is stored.
 */
#include "tests/ads_analytics/support/AdvertFixture.h"

#include "ads_analytics/analytics/KRVAdNetWorkManager.h"

#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

using ads_test::AdKind;
using ads_test::AdvertTest;
using corvane::Mediation::InterstitialAdsManager;
using corvane::Mediation::RewardAdsManager;
using corvane::Mediation::SendResult;
using Strings = std::vector<std::string>;

class LoaderTest : public AdvertTest {
protected:
    static const char* LoadCall(AdKind kind)
    {
        return kind == AdKind::Rewarded ? "LoadRewardedAd" : "LoadInterstitial";
    }
    static const char* Name(AdKind kind) { return kind == AdKind::Rewarded ? "rewarded" : "interstitial"; }

    /// Steps quarter seconds for seconds, noting the engine time of each load the kind asks for.
    std::vector<float> LoadTimes(AdKind kind, float seconds)
    {
        std::vector<float> times;
        // Starts from the loads already recorded, so only those made while stepping are timed.
        std::size_t seen = Calls("mediation", LoadCall(kind)).size();
        // Quarters add up exactly in binary floating point, so the number of steps is exact: 7
        // seconds take 28.
        for (float t = 0.0f; t < seconds; t += 0.25f) {
            driver->Step(1, 0.25f);
            const std::size_t now = Calls("mediation", LoadCall(kind)).size();
            // Adds one entry for each new call, so two loads in the same frame would give two
            // equal times instead of being counted as one.
            for (; seen < now; ++seen) {
                times.push_back(engine::Time::TimeSinceStartup());
            }
        }
        return times;
    }
    // Turns times into distances, each from the one before and the first from start: a start of 10
    // with loads at 12 and 16 gives 2 and 4.
    static std::vector<float> Gaps(float start, const std::vector<float>& times)
    {
        std::vector<float> gaps;
        for (const float t : times) {
            gaps.push_back(t - start);
            start = t;
        }
        return gaps;
    }
    // The sender holds a reference to heard, so the list has to outlive every event that can still
    // reach the loader. An entry looks like "AD_CLICK@places".
    SendResult Sender(Strings& heard)
    {
        return [&heard](AdResult result, const std::string&, const std::string&, const std::string& places, double) {
            heard.push_back(std::string(EnumName(result)) + "@" + places);
        };
    }
};

TEST_F(LoaderTest, FailedLoadsRetryAfterTwoToTheNthSecondsCappedAtSixtyFourAndASuccessResets)
{
    struct Case {
        int failures;
        std::vector<float> gaps;
    };
    for (const AdKind kind : {AdKind::Rewarded, AdKind::Interstitial}) {
        // Three failures stay below the cap. Eight pass it: the sixth wait is 64 seconds, and the
        // seventh and eighth stay there instead of growing to 128 and 256.
        for (const Case& c : {Case{3, {2, 4, 8}}, Case{8, {2, 4, 8, 16, 32, 64, 64, 64}}}) {
            SCOPED_TRACE(std::string(Name(kind)) + " failures " + std::to_string(c.failures));
            Start();
            Reset();
            // The failures have to be scripted before StartFront(), because the first load is made
            // there and its failure starts the first delay.
            Mediation().Script(kind).loadFailures = c.failures;
            StartFront();
            const float first = engine::Time::TimeSinceStartup();
            float total = 0.0f;
            for (const float gap : c.gaps) {
                total += gap;
            }
            // Three failures add up to 14 seconds, so 84 are stepped. The extra 70 exceed the
            // longest delay of 64, so an unwanted retry after the success would still show up as
            // another gap.
            const std::vector<float> gaps = Gaps(first, LoadTimes(kind, total + 70.0f));
            ASSERT_EQ(gaps.size(), c.gaps.size()) << "the last retry loads and nothing follows";
            for (std::size_t i = 0; i < gaps.size(); ++i) {
                // Time moves in quarter seconds, so a retry can be noticed up to 0.25 after it is
                // due; the rest of the tolerance is for rounding.
                EXPECT_NEAR(gaps[i], c.gaps[i], 0.26f) << "retry " << i + 1;
            }
            const std::int32_t attempts = kind == AdKind::Rewarded ? Front().RewardLoader()->RetryAttempt()
                                                                   : Front().InterstitialLoader()->RetryAttempt();
            EXPECT_EQ(attempts, 0) << "the success reset the count";
            EXPECT_TRUE(kind == AdKind::Rewarded ? Front().IsCanShow() : Front().CanShowInterstital());
        }
    }
}

TEST_F(LoaderTest, AfterASuccessTheNextFailureWaitsTwoSecondsAgain)
{
    Mediation().Script(AdKind::Rewarded).loadFailures = 2;
    StartFront();
    // The two retries are due after 2 and 2 + 4 = 6 seconds, so 7 seconds are enough to reach the
    // successful load.
    LoadTimes(AdKind::Rewarded, 7.0f); // fails, +2 fails, +4 loads
    ASSERT_TRUE(Front().IsCanShow());
    Mediation().Script(AdKind::Rewarded).loadFailures = 1;
    // Asks for a load directly, since an advert is ready and no retry is pending that would bring
    // the next failure.
    Front().RewardLoader()->LoadRewardedAd();
    const float failedAt = engine::Time::TimeSinceStartup();
    const std::vector<float> gaps = Gaps(failedAt, LoadTimes(AdKind::Rewarded, 5.0f));
    ASSERT_EQ(gaps.size(), 1u);
    // Had the two earlier failures still counted, this third one would wait 8 seconds, and no load
    // would appear within the 5 that were stepped.
    EXPECT_NEAR(gaps[0], 2.0f, 0.26f);
}

TEST_F(LoaderTest, HiddenAndDisplayFailedReloadAtOnceWithoutTouchingTheRetryCount)
{
    Mediation().Script(AdKind::Rewarded).autoEvents = false;
    Mediation().Script(AdKind::Interstitial).autoEvents = false;
    StartFront();
    for (const AdKind kind : {AdKind::Rewarded, AdKind::Interstitial}) {
        // Without this the reload could be answered, and a success would reset the retry count
        // that the test compares.
        Mediation().Script(kind).loadFrames = 1000; // loads asked for now stay unanswered
        const auto attempts = [this, kind] {
            return kind == AdKind::Rewarded ? Front().RewardLoader()->RetryAttempt()
                                            : Front().InterstitialLoader()->RetryAttempt();
        };
        for (const char* event : {"hide", "fail"}) {
            SCOPED_TRACE(std::string(Name(kind)) + " " + event);
            // Makes the count non-zero, so that a wrong reset by the following event would be
            // noticed.
            Raise(kind, "loadFailed"); // counted; its retry waits two seconds or more
            const std::int32_t before = attempts();
            // No frame is stepped from here to the check, so the one load counted there comes from
            // the event itself and not from the retry timer.
            Recorder().Clear();
            Raise(kind, event);
            EXPECT_EQ(Calls("mediation", LoadCall(kind)).size(), 1u) << "at once";
            EXPECT_EQ(attempts(), before);
        }
    }
}

TEST_F(LoaderTest, TheRewardedSenderHearsEveryEventInOrderAndIsKept)
{
    Mediation().Script(AdKind::Rewarded).autoEvents = false;
    StartFront();
    RewardAdsManager& loader = *Front().RewardLoader();
    Strings heard;
    loader.ShowAd(Sender(heard), "SettleDouble");
    EXPECT_EQ(MediationCalls("ShowRewardedAd").size(), 1u);
    // Seven events go in and five results come out: "fail" and "paid" add nothing. The reward at
    // the end comes after the hide and is still heard, which shows that the sender was kept.
    for (const char* event : {"display", "click", "reward", "hide", "fail", "paid", "reward"}) {
        Raise(AdKind::Rewarded, event);
    }
    EXPECT_EQ(heard, (Strings{"AD_Video_Display@places", "AD_CLICK@places", "AD_SUCCESS@places",
                              "AD_Video_Dismiss@places", "AD_SUCCESS@places"}));
}

TEST_F(LoaderTest, TheInterstitialSenderHearsOneResultAndIsClearedWithIt)
{
    Mediation().Script(AdKind::Interstitial).autoEvents = false;
    StartFront();
    InterstitialAdsManager& loader = *Front().InterstitialLoader();
    Strings heard;
    loader.ShowAd(Sender(heard), "default");
    // The click comes before the result but leaves no entry, and the sender is still there to hear
    // the display.
    Raise(AdKind::Interstitial, "click");
    Raise(AdKind::Interstitial, "display");
    EXPECT_FALSE(loader.HasSender());
    // With the sender cleared, the close and the failure have no one to tell, so the list stays at
    // one entry.
    Raise(AdKind::Interstitial, "hide");
    Raise(AdKind::Interstitial, "fail");
    EXPECT_EQ(heard, Strings{"AD_Interstitial_SUCCESS@places"});
}

TEST_F(LoaderTest, AShowWithNothingReadyShowsNothingAndKeepsTheSender)
{
    Mediation().Script(AdKind::Interstitial).fill = false;
    StartFront();
    InterstitialAdsManager& loader = *Front().InterstitialLoader();
    Strings heard;
    // The loader is called directly here because the front refuses a request when nothing is
    // ready, and the sender would not get this far.
    loader.ShowAd(Sender(heard), "default");
    EXPECT_TRUE(MediationCalls("ShowInterstitial").empty());
    EXPECT_TRUE(loader.HasSender());
    EXPECT_TRUE(heard.empty());
}

TEST_F(LoaderTest, EveryDisplayIsReportedWithOrWithoutASender)
{
    Mediation().Script(AdKind::Rewarded).autoEvents = false;
    Mediation().Script(AdKind::Interstitial).autoEvents = false;
    StartFront();
    // Only this display has a request behind it; the two raised after it must still be reported
    // but must not answer "gate" again.
    ASSERT_TRUE(Front().ShowInterstitial(results.Listener("gate"), "default"));
    Raise(AdKind::Interstitial, "display");
    Raise(AdKind::Interstitial, "display"); // no sender stored any more
    Raise(AdKind::Rewarded, "display");     // no show was asked for
    EXPECT_EQ(AppEventLabels("play_interstitial_platform").size(), 2u);
    EXPECT_EQ(AppEventLabels("play_video_platform").size(), 1u);
    // Both kinds of advert add to the same stored counter: two interstitial displays and one
    // rewarded display make 3.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(KRVAdNetWorkManager::Str_WatchADTimes, 0), 3);
    EXPECT_EQ(results.Results("gate"), Strings{"AD_Interstitial_SUCCESS"});
    const auto revenue = Calls("attribution", "SendEvent");
    // Checks a lower bound, so further attribution events from the same displays do not break the
    // test.
    EXPECT_GE(revenue.size(), 3u) << "each display's revenue reaches the attribution SDK";
}

} // namespace
