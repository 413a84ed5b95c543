/*
 * Drives the turntable panel with simulated taps and stepped time, with the drawn sector fixed,
 * and checks coins, props, counters and what is on screen. A spin goes from the start button to a
 * rewarded video; the video's success credits the prize and saves the counts, and the turning face
 * and the chest only follow. Saved state and displayed state are therefore checked separately.
 * Other cases cover an abandoned or missing video, the daily limit, the restart of the box cycle
 * and a panel destroyed in mid-turn.
 */
#include "home/LoadingAdUIPanel.h"
#include "home/TurntableUIPanel.h"
#include "tests/home/support/HomeFixture.h"

#include "engine/core/Application.h"
#include "engine/ui/Image.h"
#include "rewards/CommomRewardPopTip.h"
#include "rewards/CommonAwardItemCell.h"
#include "rewards/CommonHomeGetRewardTip.h"

#include <gtest/gtest.h>

namespace {

class TurntableTest : public home_test::HomeFixture {
protected:
    TurntableTest()
    {
        // The draw is pinned to the member drawn, so the prize is the same on each run. The lambda
        // captures this, which is why the destructor has to clear the override before the fixture
        // is gone.
        TurntableUIPanel::s_DrawOverride = [this] { return drawn; };
        UserData::AddTodayTurnCount(0, true);
        UserData::AddTurntableNum(0, true);
    }
    ~TurntableTest() override { TurntableUIPanel::s_DrawOverride = nullptr; }

    static void SetTurns(int turns)
    {
        // The call with true resets the count and the next one adds to it, so the result does not
        // depend on what was stored before.
        UserData::AddTurntableNum(0, true);
        UserData::AddTurntableNum(turns, false);
    }
    TurntableUIPanel& Open()
    {
        TurntableUIPanel& panel = TurntableUIPanel::Instance();
        panel.ShowTurntableUIPanel();
        driver->Step(2);
        return panel;
    }
    bool Idle()
    {
        // HasInstance is asked first, so a destroyed panel makes the wait run to its limit and
        // answer false instead of passing as idle.
        return driver->StepUntil(
            [] { return TurntableUIPanel::HasInstance() && !TurntableUIPanel::Instance().IsTurning(); }, 900);
    }
    int drawn = 7;
};

TEST_F(TurntableTest, TheFaceEndsTenTurnsPlusTheSectorAngle)
{
    // Ten full turns are -3600 degrees and each sector adds -45, so sector 7 gives -3600 - 315 =
    // -3915.
    EXPECT_FLOAT_EQ(TurntableUIPanel::TargetAngle(7), -3915.0f);
    EXPECT_FLOAT_EQ(TurntableUIPanel::TargetAngle(0), -3600.0f);
}

TEST_F(TurntableTest, TheTwentiethSpinCreditsAtTheVideoTurnsAndOpensTheFirstBox)
{
    // 19 is one short of the first box, so this spin pays twice: 1000 coins + 400 for the drawn
    // sector + 200 from the box = 1600.
    SetTurns(19);
    SetCoins(1000);
    const std::int32_t picks = UserData::GetItemNum(10012);
    TurntableUIPanel& panel = Open();
    EXPECT_EQ(Text("TurntableUIPanel/turnNum"), "19");
    ASSERT_TRUE(driver->Tap(Ui("TurntableUIPanel/startBtn")));
    EXPECT_EQ(VideoShows(), 1u);
    EXPECT_FALSE(Shown("TurntableUIPanel/closeBtn"));
    WatchVideo();
    EXPECT_EQ(UserData::m_nCoin(), 1600) << "the prize and the box its count reaches, credited at the video's success";
    EXPECT_EQ(UserData::GetItemNum(10012), picks + 1);
    EXPECT_EQ(UserData::m_nCacheTodayTurnCount, 1);
    EXPECT_EQ(UserData::m_nTurntableNum, 20) << "saved with the prize";
    EXPECT_EQ(Text("TurntableUIPanel/turnNum"), "19") << "shown once the spin ends";
    // One of the day's five spins is used up, so the dot shows 4 while the turn is still running.
    EXPECT_EQ(Text("TurntableUIPanel/startBtn/RedPoint/pointNum"), "4");
    // The face is at its target by now, but the panel still counts as turning while the chest is
    // open.
    driver->StepSeconds(3.05f);
    EXPECT_FLOAT_EQ(panel.FaceAngle(), -3915.0f);
    EXPECT_EQ(UserData::m_nTurntableNum, 20);
    ASSERT_TRUE(driver->StepUntil([this] { return driver->Find(Ui("OpenChest")) != nullptr; }));
    EXPECT_EQ(UserData::m_nCoin(), 1600) << "the first box's chest: 200 coins";
    EXPECT_EQ(UserData::GetItemNum(10012), picks + 1) << "and one pick-box prop";
    EXPECT_FALSE(Shown("TurntableUIPanel/proRewardList/box_1")) << "the marker hides while its box is open";
    EXPECT_TRUE(panel.IsTurning());
    driver->StepSeconds(1.5f);
    ASSERT_TRUE(driver->Tap(Ui("OpenChest/Frame/ClaimTran/BtnClaim")));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(UserData::m_nCoin(), 1600) << "nothing twice";
    EXPECT_TRUE(Shown("TurntableUIPanel/closeBtn"));
    EXPECT_EQ(Text("TurntableUIPanel/turnNum"), "20");
    EXPECT_TRUE(Shown("TurntableUIPanel/proRewardList/box_1")) << "the marker is back after the box";
}

TEST_F(TurntableTest, AnAbandonedVideoGivesTheCloseButtonBackAndCountsNothing)
{
    SetCoins(100);
    Open();
    ASSERT_TRUE(driver->Tap(Ui("TurntableUIPanel/startBtn")));
    AbandonVideo();
    EXPECT_FALSE(TurntableUIPanel::Instance().IsTurning());
    EXPECT_TRUE(Shown("TurntableUIPanel/closeBtn"));
    // Both counters move only when a video succeeds, so giving up costs no spin of the day and no
    // step towards a box.
    EXPECT_EQ(UserData::m_nCacheTodayTurnCount, 0);
    EXPECT_EQ(UserData::m_nTurntableNum, 0);
    EXPECT_EQ(UserData::m_nCoin(), 100);
    ASSERT_TRUE(driver->Tap(Ui("TurntableUIPanel/closeBtn")));
    driver->Step(1);
    EXPECT_FALSE(TurntableUIPanel::HasInstance());
}

TEST_F(TurntableTest, WithNoVideoTheWaitPanelsNoVideoBoxGivesTheCloseBack)
{
    SetCoins(100);
    Open();
    VideoReady(false); // gone between the last readiness check and the tap
    ASSERT_TRUE(driver->Tap(Ui("TurntableUIPanel/startBtn")));
    EXPECT_FALSE(Shown("TurntableUIPanel/closeBtn"));
    // The wait panel needs these steps before its no-video box is up; closing that box is what
    // ends the turn.
    driver->Step(251);
    ASSERT_TRUE(LoadingAdUIPanel::Instance().IsNoAdShown());
    EXPECT_FALSE(Shown("TurntableUIPanel/closeBtn")) << "not while the box is up";
    ASSERT_TRUE(driver->Tap(Ui("LoadingAdUIPanel/ImageNoAdd/ButtonClose")));
    EXPECT_TRUE(Shown("TurntableUIPanel/closeBtn"));
    EXPECT_FALSE(TurntableUIPanel::Instance().IsTurning());
    EXPECT_EQ(UserData::m_nCacheTodayTurnCount, 0);
    EXPECT_EQ(UserData::m_nCoin(), 100);
    ASSERT_TRUE(driver->Tap(Ui("TurntableUIPanel/closeBtn")));
    driver->Step(1);
    EXPECT_FALSE(TurntableUIPanel::HasInstance());
}

TEST_F(TurntableTest, APanelOpenedAtEightyStartsTheCycleAgain)
{
    // A stored 85 becomes 0 on opening, not 5: the surplus over eighty is dropped.
    SetTurns(85);
    TurntableUIPanel& panel = Open();
    EXPECT_EQ(UserData::m_nTurntableNum, 0);
    EXPECT_FLOAT_EQ(panel.m_proFg->FillAmount(), 0.0f);
    // The markers stand 125 apart starting at -135, so box 3 is at -135 + 2 * 125 = 115.
    const float xs[] = {-135.0f, -10.0f, 115.0f, 240.0f};
    for (int k = 1; k <= 4; ++k) {
        engine::GameObject* marker = driver->Find(Ui("TurntableUIPanel/proRewardList/box_" + std::to_string(k)));
        ASSERT_NE(marker, nullptr);
        EXPECT_FLOAT_EQ(engine::RectTransform::Of(*marker)->AnchoredPosition().x, xs[k - 1]) << k;
        EXPECT_EQ(marker->Find("itemListMask")->ChildCount(), 2u) << "the box's two rewards in its preview";
    }
}

TEST_F(TurntableTest, TheWheelsPreviewsAndTheRewardListShareOnePoolOfCells)
{
    // Either screen first, the other still gets its cells (the pool once took one handle type per key).
    for (const bool wheelFirst : {true, false}) {
        SCOPED_TRACE(wheelFirst);
        CommomRewardPopTip::Clear();
        // Two rewards go in, so two active cells must come out. They are counted before the close,
        // and the last 3 seconds let the closing play out before the other screen is used.
        auto openList = [this] {
            CommomRewardPopTip::ShowRewardPopUIPanel({{99991, 10}, {10011, 1}}, "t");
            driver->StepSeconds(1.0f);
            std::size_t cells = 0;
            if (CommomRewardPopTip* list = CommomRewardPopTip::Existing()) {
                for (engine::GameObject* child : list->GetGameObject().Children()) {
                    cells += child->ActiveSelf() && child->GetComponent<CommonAwardItemCell>() != nullptr ? 1 : 0;
                }
                list->OnCloseBtnClick();
            }
            CommonHomeGetRewardTip::TryClose();
            driver->StepSeconds(3.0f);
            return cells;
        };
        // The list runs before the wheel in one pass and after it in the other, so each screen is
        // once the first to take cells.
        if (!wheelFirst) {
            EXPECT_EQ(openList(), 2u);
        }
        Open();
        engine::GameObject* marker = driver->Find(Ui("TurntableUIPanel/proRewardList/box_1"));
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->Find("itemListMask")->ChildCount(), 2u);
        if (wheelFirst) {
            EXPECT_EQ(openList(), 2u);
        }
        TurntableUIPanel::Instance().Hide(true);
        driver->Step(30);
    }
}

TEST_F(TurntableTest, FiveSpinsADayThenTheDotHidesAndTheButtonIsCovered)
{
    UserData::AddTodayTurnCount(5, false);
    Open();
    EXPECT_FALSE(Shown("TurntableUIPanel/startBtn/RedPoint"));
    EXPECT_EQ(Text("TurntableUIPanel/startBtn/RedPoint/pointNum"), "0");
    EXPECT_TRUE(Shown("TurntableUIPanel/disableBtnBg"));
    // The handler is called directly because the button is covered; it has to refuse by itself,
    // without asking for a video.
    TurntableUIPanel::Instance().OnStartBtnClick();
    EXPECT_EQ(VideoShows(), 0u);
    UserData::AddTodayTurnCount(3, false);
    EXPECT_EQ(UserData::m_nCacheTodayTurnCount, 5) << "never above five";
}

TEST_F(TurntableTest, ATurnCutShortByASceneLoadKeepsThePrize)
{
    SetTurns(19);
    SetCoins(0);
    Open();
    ASSERT_TRUE(driver->Tap(Ui("TurntableUIPanel/startBtn")));
    WatchVideo();
    driver->StepSeconds(1.0f);
    // The panel goes one second into the turn, before the chest opens. The following 3 seconds
    // pass the point where the turn would have ended, and the total stays at 0 + 400 + 200 = 600,
    // so the credit must not wait for the panel.
    engine::Destroy(TurntableUIPanel::Instance().GetGameObject());
    driver->StepSeconds(3.0f);
    EXPECT_FALSE(TurntableUIPanel::HasInstance());
    EXPECT_EQ(UserData::m_nCoin(), 600) << "the watched video's prize and the box it reached stay";
    EXPECT_EQ(UserData::m_nTurntableNum, 20) << "the spin's count was saved with its prize";
}

} // namespace
