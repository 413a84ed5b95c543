// The interstitial gate of the level flow: the level threshold, the gap of real time, removed adverts,
// no advert ready, play-test, and a showing the advert front refuses; the continuation always runs.
#include "tests/shell/support/ShellFixture.h"

#include "services/GameData.h"
#include "shop/RemoveAdManager.h"

namespace {

using engine::sdk::AdKind;
using shell_test::ShellTest;

// Exercises the gate that decides whether an interstitial plays before the level flow goes on. Ask
// sends a request and tells whether the continuation has run, while Shows and Tries count the
// calls that reached mediation and the attempts reported as events. Both counts are running totals
// within a test, so an unchanged number means that the last request added nothing. Time is moved
// by stepping one long frame, and two tests replace the advert front with a lambda to control its
// answer.
class InterstitialGateTest : public ShellTest {
protected:
    InterstitialGateTest()
    {
        StartRunServices();
        StartFront();
        driver->Step(2);
    }
    /// Asks the gate at level; true when the continuation has run (now or after stepping frames).
    bool Ask(std::int32_t level, int frames = 0)
    {
        // Cleared first so that an earlier request's continuation cannot be taken for this one's.
        // With frames left at 0, true means that the gate continued during the call itself.
        continued = false;
        IntersitalAdController::ShowIntersitial(level, [this] { continued = true; }, nullptr);
        driver->Step(frames);
        return continued;
    }
    std::size_t Shows() { return MediationCalls("ShowInterstitial").size(); }
    std::size_t Tries() { return AppEventLabels("showInterstitialAd_try").size(); }

    bool continued = false;
};

TEST_F(InterstitialGateTest, FromLevelEightAtMostOnceInTheGapOfRealTime)
{
    EXPECT_TRUE(Ask(7)) << "below the threshold: at once";
    EXPECT_EQ(Tries(), 0u);
    EXPECT_EQ(Shows(), 0u);

    // The result is ignored because the continuation is not due yet: it runs when the advert's
    // result arrives, within the ten frames stepped below.
    Ask(8);
    EXPECT_EQ(Shows(), 1u);
    EXPECT_EQ(Tries(), 1u);
    driver->Step(10);
    EXPECT_TRUE(continued) << "after the advert's result";
    EXPECT_EQ(AppEventLabels("showInterstitialAd_success").size(), 1u);

    driver->Step(1, 30.0f);
    EXPECT_TRUE(Ask(9)) << "30 s later: at once, without reports";
    EXPECT_EQ(Tries(), 1u);
    EXPECT_EQ(Shows(), 1u);

    driver->Step(1, 91.0f);
    // Makes an advert ready again, so that the elapsed time alone decides this request. The two
    // long frames add up to 30 + 91 = 121 s.
    Mediation().SetReady(AdKind::Interstitial, Unit(AdKind::Interstitial), true);
    Ask(9);
    EXPECT_EQ(Shows(), 2u) << "121 s after the first request another may play";
    driver->Step(10);
    EXPECT_TRUE(continued);
}

TEST_F(InterstitialGateTest, NoAdvertReadyIsReportedAndTheNextRequestMayTryAgain)
{
    Mediation().SetReady(AdKind::Interstitial, Unit(AdKind::Interstitial), false);
    EXPECT_TRUE(Ask(8));
    EXPECT_EQ(Tries(), 1u);
    EXPECT_EQ(AppEventLabels("showInterstitialAd_notReady").size(), 1u);
    // Because the gap has not begun, the second request straight after is a new attempt and raises
    // the count to 2.
    EXPECT_EQ(IntersitalAdController::NextAdTime(), 0) << "the gap is not started";
    EXPECT_TRUE(Ask(8));
    EXPECT_EQ(Tries(), 2u);
}

TEST_F(InterstitialGateTest, RemovedAdvertsPlayTestAndTheBypassContinueAtOnceUnreported)
{
    // Level 20 is well above the threshold, so it cannot be the reason for continuing. The first
    // two conditions are switched off again before the next is tried, so each is tested alone; the
    // debug run comes last.
    RemoveAdManager::Instance().SetIsAdRemoved(true);
    EXPECT_TRUE(Ask(20));
    RemoveAdManager::Instance().SetIsAdRemoved(false);
    GameData::VideoOpen = true;
    EXPECT_TRUE(Ask(20));
    GameData::VideoOpen = false;
    LevelDataManager::Instance().DebugRun(std::make_shared<GameLevelConfig>());
    EXPECT_TRUE(Ask(20));
    EXPECT_EQ(Tries(), 0u);
    EXPECT_EQ(Shows(), 0u);
}

TEST_F(InterstitialGateTest, AnAcceptedInterstitialWhoseResultNeverComesContinuesAfterTenSecondsOnce)
{
    // The front takes the showing but never reports back; the handler is kept for a late result.
    AdResultHandle late;
    // Returning true tells the gate that the showing was accepted, which leaves it waiting for a
    // handler call that the test makes by hand.
    IntersitalAdController::s_ShowInterstitial = [&late](AdResultHandle handler, const std::string&) {
        late = std::move(handler);
        return true;
    };
    int continuations = 0;
    IntersitalAdController::ShowIntersitial(8, [&continuations] { ++continuations; }, nullptr);
    // 9.9 s and then 0.2 s put the two checks on either side of the ten second limit.
    driver->Step(1, 9.9f);
    EXPECT_EQ(continuations, 0) << "the flow waits for the advert";
    driver->Step(1, 0.2f);
    EXPECT_EQ(continuations, 1) << "10 s without a result";
    driver->Step(1, 20.0f);
    EXPECT_EQ(continuations, 1) << "once";
    // Taken after the timeout, so that the late success can be shown to leave the advert count
    // unchanged as well.
    const int counted = UserData::GetIntersitialAdsCount();
    ASSERT_TRUE(late);
    late(AdResult::AD_Interstitial_SUCCESS, "net", "unit", "default");
    EXPECT_EQ(continuations, 1) << "a late result does nothing";
    EXPECT_EQ(UserData::GetIntersitialAdsCount(), counted);

    // A result in time continues once and the ten seconds then do nothing.
    driver->Step(1, 130.0f);
    IntersitalAdController::ShowIntersitial(8, [&continuations] { ++continuations; }, nullptr);
    ASSERT_TRUE(late);
    late(AdResult::AD_Interstitial_SUCCESS, "net", "unit", "default");
    // One continuation came from the timeout and one from this result; the 11 s step then passes
    // the limit without adding a third.
    EXPECT_EQ(continuations, 2);
    driver->Step(1, 11.0f);
    EXPECT_EQ(continuations, 2);
}

TEST_F(InterstitialGateTest, AShowingTheAdvertFrontRefusesContinuesAtOnce)
{
    // The front drops the handler and returns false, so no result can ever arrive and the gate has
    // to continue by itself. The attempt is still reported.
    IntersitalAdController::s_ShowInterstitial = [](AdResultHandle, const std::string&) { return false; };
    EXPECT_TRUE(Ask(8));
    EXPECT_EQ(Tries(), 1u);
}

} // namespace
