/*
 * Opens and closes the waiting spinner through UserData::ShowOrHideBuyWattingUIPanel and checks
 * the result through BuyWaitingUIPanel::Existing(), which is null when none is open. Time moves
 * only when the driver steps frames or seconds, so the spinner's turning and its thirty-second
 * life can be measured exactly. The last test covers the separate CommomAdItemTip, which is closed
 * by taps on its buttons.
 */
#include "rewards/BuyWaitingUIPanel.h"
#include "rewards/CommomAdItemTip.h"
#include "tests/rewards/support/RewardFixture.h"

#include "services/GameData.h"
#include "services/UserData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The spinner opens only in the Home scene, so each test starts there. CurScene is static, and the
// destructor puts it back to None for the tests that follow.
class SpinnerTest : public rewards_test::RewardFixture {
protected:
    SpinnerTest() { GameData::CurScene = GameScene::Home; }
    ~SpinnerTest() override { GameData::CurScene = GameScene::None; }
    static float CircleAngle()
    {
        BuyWaitingUIPanel* panel = BuyWaitingUIPanel::Existing();
        // NAN stands for a missing spinner or circle: it fails the EXPECT_NEAR on the angle, where
        // 0 could pass for a real reading.
        return panel != nullptr && panel->Circle() != nullptr ? panel->Circle()->LocalEulerAngles().z : NAN;
    }
};

TEST_F(SpinnerTest, TheSpinnerTurnsAndClosesItselfAfterThirtySeconds)
{
    UserData::ShowOrHideBuyWattingUIPanel(true);
    ASSERT_NE(BuyWaitingUIPanel::Existing(), nullptr);
    EXPECT_TRUE(BuyWaitingUIPanel::Existing()->IsShowing());
    EXPECT_NE(BuyWaitingUIPanel::Existing()->Circle(), nullptr) << "the template binds ImgCircle";
    driver->Step(30);
    // -100 degrees a second: half a second later the circle stands at -50 (as 310).
    const float angle = std::fmod(CircleAngle() + 360.0f, 360.0f);
    // Adding 360 before fmod brings -50 and 310 to the same 310, whichever way the engine reports
    // the angle.
    EXPECT_NEAR(angle, 310.0f, 0.5f);
    driver->StepSeconds(20.0f);
    // By the end of the next step 49.5 seconds have passed since the first show but only 29 since
    // this one, so the spinner survives only if its life restarted. Another 1.1 makes 30.1 and
    // ends it.
    UserData::ShowOrHideBuyWattingUIPanel(true); // a second show restarts the life
    driver->StepSeconds(29.0f);
    EXPECT_NE(BuyWaitingUIPanel::Existing(), nullptr);
    driver->StepSeconds(1.1f);
    EXPECT_EQ(BuyWaitingUIPanel::Existing(), nullptr) << "a lost answer never leaves it on screen";
}

TEST_F(SpinnerTest, HidingWithoutASpinnerAndShowingOutsideHomeDoNothing)
{
    UserData::ShowOrHideBuyWattingUIPanel(false);
    EXPECT_EQ(BuyWaitingUIPanel::Existing(), nullptr);
    GameData::CurScene = GameScene::Game;
    UserData::ShowOrHideBuyWattingUIPanel(true);
    EXPECT_EQ(BuyWaitingUIPanel::Existing(), nullptr);
    GameData::CurScene = GameScene::Home;
    UserData::ShowOrHideBuyWattingUIPanel(true);
    // Existing() is null straight after hiding, while the object's absence from the scene tree is
    // checked only after a frame.
    UserData::ShowOrHideBuyWattingUIPanel(false);
    EXPECT_EQ(BuyWaitingUIPanel::Existing(), nullptr);
    driver->Step(1);
    EXPECT_EQ(driver->Find("UIManager/UIRootCanvas/Root/BuyWaitingUIPanel"), nullptr);
}

// Every screen closes at a scene load; a spinner closed that way must stop turning with it (its per-frame
// action used to stay with the UI root and run on the destroyed spinner).
TEST_F(SpinnerTest, ASpinnerClosedWithEveryScreenStopsItsFrameAction)
{
    UserData::ShowOrHideBuyWattingUIPanel(true);
    ASSERT_NE(BuyWaitingUIPanel::Existing(), nullptr);
    driver->Step(2);
    UIManager::Instance().CloseAll();
    // These frames give a leftover frame action the chance to run after the close.
    driver->Step(3);
    EXPECT_EQ(BuyWaitingUIPanel::Existing(), nullptr);
    UserData::ShowOrHideBuyWattingUIPanel(true);
    driver->Step(3);
    ASSERT_NE(BuyWaitingUIPanel::Existing(), nullptr) << "a new spinner opens afterwards";
    EXPECT_TRUE(BuyWaitingUIPanel::Existing()->IsShowing());
}

TEST_F(SpinnerTest, EitherButtonOfTheAdItemTipClosesItOnce)
{
    for (const char* button : {"getBtn", "maskCloseBtn"}) {
        int closes = 0;
        CommomAdItemTip& tip = CommomAdItemTip::Instance();
        // Each pass gets its own tip and its own counter, since the previous tip is gone once its
        // button was tapped.
        tip.Close.Subscribe([&closes] { ++closes; });
        EXPECT_TRUE(tip.itemListTrans && tip.m_Mask) << "the template binds its children";
        driver->Step(1);
        ASSERT_TRUE(driver->Tap(std::string("UIManager/UIRootCanvas/Root/CommonAdItemTip/") + button)) << button;
        EXPECT_EQ(closes, 1) << button;
        EXPECT_EQ(CommomAdItemTip::Existing(), nullptr);
        driver->Step(1);
    }
}

} // namespace
