/*
 * Drives the waiting panel for rewarded videos with scripted ad events and checks which callback
 * runs, how often, and what is reported. A ready video is shown within the request; otherwise the
 * panel counts down by frames, plays a video that becomes ready meanwhile, or turns to the
 * no-video box on frame 250. The callbacks of the fixture's request helper count into its two
 * tallies, and a test sets the readiness and raises the ad's events itself.
 */
#include "home/LoadingAdUIPanel.h"

#include "tests/ads_analytics/support/AdvertFixture.h"

#include "engine/log/ScopedLogCapture.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Label.h"
#include "foundation/ui_root/UIManager.h"
#include "services/GameData.h"
#include "shell/GameState.h"

#include <string>
#include <vector>

namespace {

using ads_test::AdKind;
using Strings = std::vector<std::string>;

class WaitPanelTest : public ads_test::AdvertTest {
protected:
    WaitPanelTest()
    {
        // The cache is emptied and the components are registered before the UI is built, so that
        // the panel is made from a fresh template whose component types are known.
        engine::Templates::ClearCache();
        RegisterGameComponents();
        UIManager::Instance();
        LoadingAdUIPanel::Reset();
        GameData::VideoOpen = false;
        // Shows go to the test: the SDK raises nothing of its own.
        Mediation().Script(AdKind::Rewarded).autoEvents = false;
    }
    ~WaitPanelTest() override
    {
        // The switch and the panel's record are static, so they are put back for the tests that
        // follow.
        GameData::VideoOpen = false;
        LoadingAdUIPanel::Reset();
    }

    LoadingAdUIPanel& Panel() { return LoadingAdUIPanel::Instance(); }
    void Ready(bool ready) { Mediation().SetReady(AdKind::Rewarded, Unit(AdKind::Rewarded), ready); }
    /// A request with callbacks that count into the test's tallies.
    void Request(const std::string& placement, bool withFail = true)
    {
        Panel().ShowLoadingUIPanel([this] { ++successes; },
                                   withFail ? std::function<void()>([this] { ++fails; }) : nullptr, placement);
    }
    std::size_t Shows() { return MediationCalls("ShowRewardedAd").size(); }
    std::string CountdownText()
    {
        return driver->ReadLabel("UIManager/UIRootCanvas/Root/LoadingAdUIPanel/ImageWatting/Text").value_or("<none>");
    }

    int successes = 0;
    int fails = 0;
};

TEST_F(WaitPanelTest, TheTemplateBindsEveryChild)
{
    EXPECT_TRUE(Panel().MissingChildren().empty());
    EXPECT_FALSE(Panel().IsWaitingShown());
}

TEST_F(WaitPanelTest, DeveloperVideoSwitchRunsSuccessAtOnceAndWithoutSuccessDoesNothing)
{
    StartFront();
    GameData::VideoOpen = true;
    // A null success is allowed. The fail tally is read only after the second request, so its 0
    // covers this call as well.
    Panel().ShowLoadingUIPanel(nullptr, [this] { ++fails; }, "LifeVideo");
    EXPECT_FALSE(Panel().IsWaitingShown());
    EXPECT_TRUE(LoadingAdUIPanel::Requests().empty());
    EXPECT_EQ(Shows(), 0u);
    Request("LifeVideo");
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(Shows(), 0u);
    EXPECT_TRUE(AppEventLabels("showVideoAd_try").empty()) << "no report";
}

TEST_F(WaitPanelTest, AReadyVideoIsShownAndTheSuccessRunsOnceFromItsReward)
{
    StartFront();
    // Drops what starting the app recorded, so the counts below belong to this request alone.
    Recorder().Clear();
    Request("SettleDouble");
    EXPECT_FALSE(Panel().IsWaitingShown()) << "shown and hidden within the call";
    EXPECT_EQ(Shows(), 1u);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(AppEventLabels("showVideoAd_try").size(), 1u);
    EXPECT_EQ(AppEventLabels("showVideoAd02").size(), 1u);

    Raise(AdKind::Rewarded, "display");
    Raise(AdKind::Rewarded, "reward");
    Raise(AdKind::Rewarded, "hide");
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(fails, 0) << "the hide after a reward is no failure";
    EXPECT_EQ(AppEventLabels("showVideoAd_success"), Strings{"AD_SUCCESS"});
}

TEST_F(WaitPanelTest, ARequestEndsOnceWhateverTheAdvertReportsAfterwards)
{
    StartFront();
    struct Row {
        const char* name;
        Strings events;
        int successes;
        int fails;
    };
    const std::vector<Row> rows = {
        {"dismissed without reward", {"display", "hide"}, 0, 1},
        {"reward after the dismiss is dropped", {"display", "hide", "reward"}, 0, 1},
        {"a second reward runs nothing", {"display", "reward", "reward", "hide"}, 1, 0},
        {"failed to display", {"fail"}, 0, 1},
    };
    for (const Row& row : rows) {
        // The rows share one panel, so the tallies start from zero and the video is made ready
        // again for each of them.
        successes = fails = 0;
        Ready(true);
        Request("WheelVideo");
        for (const std::string& event : row.events) {
            Raise(AdKind::Rewarded, event);
        }
        EXPECT_EQ(successes, row.successes) << row.name;
        EXPECT_EQ(fails, row.fails) << row.name;
    }
}

TEST_F(WaitPanelTest, AnInterstitialSuccessCountsAsSuccess)
{
    StartFront();
    Request("FreeCoin");
    // Handed straight to the panel, because the scripted events of this fixture are those of a
    // rewarded video.
    Panel().OnAdResult(AdResult::AD_Interstitial_SUCCESS, "", "", "");
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(AppEventLabels("showVideoAd_success"), Strings{"AD_Interstitial_SUCCESS"});
}

TEST_F(WaitPanelTest, NoVideoCountsDownAndShowsTheNoVideoBoxOnFrame250)
{
    StartFront();
    Ready(false);
    Request("LifeVideo");
    EXPECT_TRUE(Panel().IsWaitingShown());
    EXPECT_EQ(AppEventLabels("showVideoAd_notReady").size(), 1u);
    driver->Step(1);
    EXPECT_EQ(CountdownText(), "5");
    // With the first step this makes 249 frames, the last one on which the countdown still shows.
    driver->Step(248);
    EXPECT_TRUE(Panel().IsWaitingShown()) << "frame 249";
    EXPECT_FALSE(Panel().IsNoAdShown());
    driver->Step(1);
    EXPECT_TRUE(Panel().IsNoAdShown()) << "frame 250";
    EXPECT_FALSE(Panel().IsCountingDown());
    driver->Step(20);
    EXPECT_TRUE(Panel().IsNoAdShown()) << "stays until closed";
    // The sum of both tallies is 0 only when neither has risen, as they never go down.
    EXPECT_EQ(successes + fails, 0) << "neither callback runs";
    EXPECT_TRUE(driver->Tap("UIManager/UIRootCanvas/Root/LoadingAdUIPanel/ImageNoAdd/ButtonClose"));
    EXPECT_FALSE(Panel().IsNoAdShown());
    EXPECT_EQ(successes + fails, 0);
}

TEST_F(WaitPanelTest, AVideoReadyDuringTheCountdownPlaysAsAddBallAndStopsIt)
{
    StartFront();
    Ready(false);
    Request("ShopVideo");
    // The video turns ready after frame 29 and is shown on the next one, without a second request.
    driver->Step(29);
    EXPECT_EQ(Shows(), 0u);
    Ready(true);
    driver->Step(1);
    EXPECT_EQ(Shows(), 1u) << "frame 30";
    EXPECT_FALSE(Panel().IsWaitingShown());
    EXPECT_FALSE(Panel().IsCountingDown());
    // The report carries AddBall and not the requested ShopVideo, since this show comes from the
    // countdown.
    EXPECT_EQ(AppEventLabels("showVideoAd02"), Strings{"AddBall"});
    Raise(AdKind::Rewarded, "display");
    Raise(AdKind::Rewarded, "reward");
    EXPECT_EQ(successes, 1);
}

TEST_F(WaitPanelTest, ASecondRequestReplacesTheCallbacks)
{
    StartFront();
    int first = 0;
    Ready(false);
    // Both callbacks raise the same counter, so a final 0 proves that neither of the replaced ones
    // ran.
    Panel().ShowLoadingUIPanel([&] { ++first; }, [&] { ++first; }, "LifeVideo");
    driver->Step(10);
    Ready(true);
    Request("HonorPass");
    Raise(AdKind::Rewarded, "display");
    Raise(AdKind::Rewarded, "reward");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(successes, 1);
    // The replaced request stays in the record, in the order of the calls.
    EXPECT_EQ(LoadingAdUIPanel::Requests(), (Strings{"LifeVideo", "HonorPass"}));
}

} // namespace
