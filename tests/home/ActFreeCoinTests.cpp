/*
 * Runs the five-floor free-coin ladder end to end, from its stored configuration to the coins
 * credited in a driven home scene. The manager tests write the encrypted store or the remote
 * configuration, then let Load, RefreshConfig or CheckNextDay act on it. The dialog tests set the
 * current floor in UserData before opening the view, because the floor decides whether a tap pays
 * at once or first needs a video. Results are read from the saved floor, the coin balance and the
 * dialog's instance, which becomes null once it has closed.
 */
#include "home/ActFreeCoin.h"
#include "home/ActFreeCoinManager.h"
#include "home/LoadingAdUIPanel.h"
#include "tests/home/support/HomeFixture.h"

#include "engine/core/Clock.h"
#include "engine/log/ScopedLogCapture.h"
#include "events/RequestActivityManager.h"
#include "foundation/tools/StringTools.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "services/DateTools.h"
#include "services/EncryptSet.h"
#include "services/RemoteConfig.h"

#include <gtest/gtest.h>

namespace {

// The server timestamp is static state, so it is zeroed before and after each test; otherwise a
// value set by the daily-reset test would reach whatever runs next.
class ActFreeCoinTest : public home_test::HomeFixture {
protected:
    ActFreeCoinTest()
    {
        DateTools::serverTimestamp = 0;
        Manager().Load();
    }
    ~ActFreeCoinTest() override { DateTools::serverTimestamp = 0; }

    static ActFreeCoinManager& Manager() { return ActFreeCoinManager::Instance(); }
    static std::string SavedDate() { return EncryptSet::GetString(ActFreeCoinManager::DateKey, ""); }
    engine::Button* FreeCoinButton() { return driver->Find<engine::Button>(Ui("ActFreeCoin/Frame/But_freeCoin")); }
    void Open()
    {
        ActFreeCoin::ShowView(UserData::TodayLeftSeconds(), false);
        driver->StepSeconds(0.5f);
    }
    // A missing dialog counts as done, because the fifth floor closes it while the flights are
    // being awaited; without the null check the condition would dereference a null instance.
    bool FlightsDone()
    {
        return driver->StepUntil(
            [] { return ActFreeCoin::Instance() == nullptr || !ActFreeCoin::Instance()->IsPlayAni(); });
    }
};

TEST_F(ActFreeCoinTest, TheShippedConfigurationHasFiveFloorsAndOpensAtLevelFive)
{
    ASSERT_TRUE(Manager().actFreeCoinConfig);
    ASSERT_EQ(Manager().actFreeCoinConfig->ActInfos.size(), 5u);
    EXPECT_EQ(UserData::ActFreeCoinOpenLevel, 5);
    // The five-floor test relies on this total: 1000 starting coins plus 800 give its 1800.
    std::int32_t sum = 0;
    for (const ActFreeCoinInfoModel& info : Manager().actFreeCoinConfig->ActInfos) {
        sum += info.Num;
    }
    EXPECT_EQ(sum, 800);
    EXPECT_EQ(Manager().actFreeCoinConfig->ActInfos[0].GetWay, 0);
}

TEST_F(ActFreeCoinTest, AConfigurationWithFewerThanFiveFloorsIsRefusedAndTheOldOneStays)
{
    engine::ScopedLogCapture log;
    EXPECT_FALSE(Manager().RefreshConfig(std::string(R"({"OpenLevel":"3-9","ActInfos":[{"Num":1,"GetWay":0}]})")));
    EXPECT_TRUE(log.Contains("fewer than 5"));
    EXPECT_EQ(Manager().actFreeCoinConfig->ActInfos.size(), 5u);
    EXPECT_FALSE(Manager().RefreshConfig(std::string("{broken")));
    // Writing the store directly goes round the check in RefreshConfig, so Load has to reject the
    // short list by itself.
    EncryptSet::SetString(ActFreeCoinManager::SaveKey, R"({"OpenLevel":"3-9","ActInfos":[]})");
    Manager().Load();
    EXPECT_EQ(Manager().actFreeCoinConfig->ActInfos.size(), 5u) << "a saved short ladder falls back to the shipped one";
    // Exactly five floors are enough, and entries without GetWay are accepted. The open level is
    // the number before the dash, so "7-9" gives 7.
    EXPECT_TRUE(Manager().RefreshConfig(
        std::string(R"({"OpenLevel":"7-9","ActInfos":[{"Num":1},{"Num":2},{"Num":3},{"Num":4},{"Num":5}]})")));
    Manager().Load();
    EXPECT_EQ(UserData::ActFreeCoinOpenLevel, 7) << "saved and re-read by the next load";
}

TEST_F(ActFreeCoinTest, TheRemoteEntryReachesTheManagerThroughTheEventHub)
{
    RemoteConfig::SaveConfig(
        "ActFreeCoin", R"({"OpenLevel":"8-9","ActInfos":[{"Num":10},{"Num":20},{"Num":30},{"Num":40},{"Num":60}]})");
    // The manager is not called directly here; the refresh has to carry the stored entry to it.
    RequestActivityManager::Instance().RefreshAllActivity();
    ASSERT_TRUE(Manager().actFreeCoinConfig);
    EXPECT_EQ(Manager().actFreeCoinConfig->ActInfos[4].Num, 60);
    EXPECT_EQ(Manager().actFreeCoinConfig->OpenLevel, "8-9");
    EXPECT_NE(EncryptSet::GetString(ActFreeCoinManager::SaveKey, "").find("\"Num\":60"), std::string::npos) << "saved";
    RemoteConfig::RemoveConfig("ActFreeCoin");
}

TEST_F(ActFreeCoinTest, TheDailyResetFollowsTheSavedDayAndDistrustsADriftingClock)
{
    // An empty date stands for a first start. The server timestamp is still 0, and that does not
    // hold the reset back.
    EncryptSet::SetString(ActFreeCoinManager::DateKey, "");
    UserData::SetActFreeCoinCurFloor(3);
    Manager().CheckNextDay();
    EXPECT_EQ(UserData::ActFreeCoinCurFloor(), 0) << "a first start resets";
    EXPECT_EQ(SavedDate(), std::to_string(engine::Clock::UnixSeconds()) + "|0");

    UserData::SetActFreeCoinCurFloor(2);
    Manager().CheckNextDay();
    EXPECT_EQ(UserData::ActFreeCoinCurFloor(), 2) << "the same day";

    // The device clock a day ahead while the server still says today.
    DateTools::serverTimestamp = engine::Clock::UnixSeconds();
    // 86400 seconds put the device 24 hours ahead of the server, twice the 12 hours that are
    // tolerated.
    engine::Clock::AdvanceSeconds(86400);
    Manager().CheckNextDay();
    EXPECT_EQ(UserData::ActFreeCoinCurFloor(), 2) << "more than 12 h off the server: no reset";

    // Both clocks now agree on the later day. The reset still happens, so the refused check before
    // it cannot have saved the new day.
    DateTools::serverTimestamp = engine::Clock::UnixSeconds();
    Manager().CheckNextDay();
    EXPECT_EQ(UserData::ActFreeCoinCurFloor(), 0) << "a day later by both clocks";

    // Three fields instead of the two that the manager writes itself.
    EncryptSet::SetString(ActFreeCoinManager::DateKey, "12|3|4");
    UserData::SetActFreeCoinCurFloor(4);
    Manager().CheckNextDay();
    EXPECT_EQ(UserData::ActFreeCoinCurFloor(), 4) << "a date in another layout stops the reset";
}

TEST_F(ActFreeCoinTest, WithoutAReadyVideoTheButtonIsOffAlsoForTheFreeFloor)
{
    VideoReady(false);
    driver->Step(1);
    UserData::SetActFreeCoinCurFloor(0);
    Open();
    ASSERT_NE(ActFreeCoin::Instance(), nullptr);
    EXPECT_FALSE(ActFreeCoin::Instance()->IsHaveAd());
    ASSERT_NE(FreeCoinButton(), nullptr);
    EXPECT_FALSE(FreeCoinButton()->IsInteractable());
    const std::int32_t coins = UserData::m_nCoin();
    // The handler is called directly because the button is off; it must refuse by itself and leave
    // the coins alone.
    ActFreeCoin::Instance()->OnButFreeCoinClick();
    EXPECT_EQ(UserData::m_nCoin(), coins);
    VideoReady(true);
    // Just over one second, so that at least one new readiness check falls into it.
    driver->StepSeconds(1.1f);
    EXPECT_TRUE(FreeCoinButton()->IsInteractable()) << "the readiness is read again every second";
}

TEST_F(ActFreeCoinTest, FiveFloorsCreditEightHundredCoinsAndCloseTheDialog)
{
    UserData::SetActFreeCoinCurFloor(0);
    SetCoins(1000);
    Open();
    const std::string button = Ui("ActFreeCoin/Frame/But_freeCoin");
    for (int floor = 0; floor < 5; ++floor) {
        SCOPED_TRACE("floor " + std::to_string(floor));
        ASSERT_NE(ActFreeCoin::Instance(), nullptr);
        // The count is taken anew on each floor, so the comparison shows what this one tap
        // started.
        const std::size_t shows = VideoShows();
        ASSERT_TRUE(driver->Tap(button));
        if (floor > 0) {
            EXPECT_EQ(VideoShows(), shows + 1) << "a video floor";
            EXPECT_TRUE(ActFreeCoin::Instance()->IsPlayAni());
            EXPECT_FALSE(Shown("ActFreeCoin/Frame/But_close"));
            WatchVideo();
        } else {
            EXPECT_EQ(VideoShows(), shows) << "the first floor is free";
        }
        // Checked before the flights end: the floor moves on with the reward, not with the arrival
        // of the coins.
        EXPECT_EQ(UserData::ActFreeCoinCurFloor(), floor + 1) << "saved at the reward";
        ASSERT_TRUE(FlightsDone());
        driver->StepSeconds(1.6f);
    }
    EXPECT_EQ(UserData::m_nCoin(), 1800);
    EXPECT_EQ(UserData::ActFreeCoinCurFloor(), 5);
    driver->StepSeconds(0.5f);
    EXPECT_EQ(ActFreeCoin::Instance(), nullptr) << "the fifth floor closes the dialog";

    // Reopened with all five floors taken, the button shows the time left today instead of its
    // usual text and cannot be pressed.
    Open();
    EXPECT_TRUE(Shown("ActFreeCoin/Frame/But_freeCoin/Txt_leftTime"));
    EXPECT_FALSE(Shown("ActFreeCoin/Frame/But_freeCoin/Text"));
    EXPECT_EQ(Text("ActFreeCoin/Frame/But_freeCoin/Txt_leftTime"), StringTools::GetMinSecond(ActFreeCoin::TodayLeft()));
    EXPECT_FALSE(FreeCoinButton()->IsInteractable());
}

TEST_F(ActFreeCoinTest, AnAbandonedVideoLeavesTheFloorAndTheDialogUsable)
{
    UserData::SetActFreeCoinCurFloor(1);
    Open();
    ASSERT_TRUE(driver->Tap(Ui("ActFreeCoin/Frame/But_freeCoin")));
    // Close is called directly because the close button is hidden while a reward is running.
    ActFreeCoin::Instance()->Close();
    driver->StepSeconds(0.5f);
    EXPECT_NE(ActFreeCoin::Instance(), nullptr) << "closing is refused during a reward";
    // Giving up the video ends the reward state without moving the floor, so floor 1 can be tried
    // again.
    AbandonVideo();
    EXPECT_FALSE(ActFreeCoin::Instance()->IsPlayAni());
    EXPECT_TRUE(Shown("ActFreeCoin/Frame/But_close"));
    EXPECT_EQ(UserData::ActFreeCoinCurFloor(), 1);
    ASSERT_TRUE(driver->Tap(Ui("ActFreeCoin/Frame/But_close")));
    driver->StepSeconds(0.5f);
    EXPECT_EQ(ActFreeCoin::Instance(), nullptr);
}

TEST_F(ActFreeCoinTest, WithNoVideoTheWaitPanelsNoVideoBoxGivesTheCloseBack)
{
    UserData::SetActFreeCoinCurFloor(1);
    Open();
    VideoReady(false); // gone between the last readiness check and the tap
    ASSERT_TRUE(driver->Tap(Ui("ActFreeCoin/Frame/But_freeCoin")));
    EXPECT_FALSE(Shown("ActFreeCoin/Frame/But_close"));
    // The box comes from the wait panel, which needs frames to pass before it gives up on a video.
    driver->Step(251);
    ASSERT_TRUE(LoadingAdUIPanel::Instance().IsNoAdShown());
    ASSERT_TRUE(driver->Tap(Ui("LoadingAdUIPanel/ImageNoAdd/ButtonClose")));
    EXPECT_TRUE(Shown("ActFreeCoin/Frame/But_close"));
    EXPECT_FALSE(ActFreeCoin::Instance()->IsPlayAni());
    EXPECT_EQ(UserData::ActFreeCoinCurFloor(), 1);
    ASSERT_TRUE(driver->Tap(Ui("ActFreeCoin/Frame/But_close")));
    driver->StepSeconds(0.5f);
    EXPECT_EQ(ActFreeCoin::Instance(), nullptr);
}

} // namespace
