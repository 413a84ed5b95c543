/*
 * Pays out a stored gold reserve through a tip and checks when each part of the payout happens.
 * The coins are credited and the reserve emptied as the tip opens; the flight of coins is only for
 * show and starts when the tip closes. The fixture counts the NextDialog message, which hands
 * control back after the flight, and only when the tip was opened with true.
 */
#include "home/GoldReserveGetTip.h"
#include "tests/home/support/HomeFixture.h"

#include "foundation/notify/AppMessenger.h"
#include "rewards/CommonHomeGetRewardTip.h"

#include <gtest/gtest.h>

namespace {

class GoldReserveGetTipTest : public home_test::HomeFixture {
protected:
    GoldReserveGetTipTest()
    {
        UserData::SetLevelPass(10);
        UserData::GoldReserveUnlock();
        AppMessenger::Instance().AddListener<>(static_cast<int>(MessageDefines::NextDialog), [this] { ++nexts; });
    }
    // AddAmassGoldNum takes a change, not a total, so the difference is passed: with 200 stored,
    // Reserve(700) adds 500.
    void Reserve(std::int32_t coins) { UserData::AddAmassGoldNum(coins - UserData::m_nAmassGoldNum, false); }
    bool FlightDone()
    {
        return driver->StepUntil([] { return !CommonHomeGetRewardTip::IsShow(); });
    }
    int nexts = 0;
};

TEST_F(GoldReserveGetTipTest, TheReserveIsTakenAtOpeningAndFliesOnContinue)
{
    Reserve(700);
    SetCoins(100);
    // Read beforehand because the count is static and may not start at zero; only its rise by one
    // matters.
    const std::int32_t taken = UserData::m_nGetGoldReserveNum;
    GoldReserveGetTip::ShowView(true);
    EXPECT_EQ(UserData::m_nCoin(), 800) << "credited before anything shows";
    EXPECT_EQ(UserData::m_nAmassGoldNum, 0);
    EXPECT_EQ(UserData::m_nGetGoldReserveNum, taken + 1);
    driver->Step(2);
    EXPECT_EQ(Text("GoldReseverGetTip/amassNum"), "700");
    EXPECT_FALSE(Shown("GoldReseverGetTip/tipNode"));
    driver->StepSeconds(0.3f);
    ASSERT_TRUE(driver->Tap(Ui("GoldReseverGetTip/mask")));
    EXPECT_NE(GoldReserveGetTip::Instance(), nullptr) << "the mask does nothing before the fade";
    // With the earlier 0.3 s this passes the fade, after which the tip node is up and the mask can
    // be bound.
    driver->StepSeconds(0.3f);
    EXPECT_TRUE(Shown("GoldReseverGetTip/tipNode"));
    driver->StepSeconds(0.5f);
    ASSERT_TRUE(GoldReserveGetTip::Instance()->IsMaskBound());
    ASSERT_TRUE(driver->Tap(Ui("GoldReseverGetTip/mask")));
    EXPECT_EQ(GoldReserveGetTip::Instance(), nullptr);
    EXPECT_EQ(nexts, 0) << "the hand-back waits for the flight";
    ASSERT_TRUE(FlightDone());
    driver->Step(2);
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(UserData::m_nCoin(), 800) << "credited once";
}

TEST_F(GoldReserveGetTipTest, TheContinueButtonClosesAtOnceAndWithoutCheckNextNothingIsHandedBack)
{
    Reserve(0);
    GoldReserveGetTip::ShowView(false);
    driver->Step(2);
    EXPECT_EQ(Text("GoldReseverGetTip/amassNum"), "0");
    ASSERT_TRUE(driver->Tap(Ui("GoldReseverGetTip/continueBtn"))) << "transparent but already live";
    EXPECT_EQ(GoldReserveGetTip::Instance(), nullptr);
    EXPECT_FALSE(CommonHomeGetRewardTip::IsShow()) << "nothing to fly";
    driver->StepSeconds(1.0f);
    EXPECT_EQ(nexts, 0);
}

} // namespace
