/*
 * Checks the warning shown before a level is replayed, which costs a life. ShowRetryTip pauses the
 * level; closing the warning resumes it, and retrying either restarts it or, with no life left,
 * opens the refill dialog. The node's recorded calls tell the outcomes apart, since a resume
 * leaves them empty and a restart adds ReStartGame. Actions follow a panel's close, so Settle
 * stands between a tap and its result.
 */
#include "support/LevelRunFixture.h"

#include "home/EnergyController.h"
#include "shell/ui/GameRetryTipPanel.h"
#include "shell/ui/MoreLife.h"

namespace {

using levelrun_test::LevelRunTest;

class RetryTip : public LevelRunTest {};

TEST_F(RetryTip, ARetryWithALifeRestartsAsALossAfterTheCloseAndACloseResumes)
{
    FakeGameplayNode& node = StartLevel();
    GameRuntimeManager::Instance().ShowRetryTip();
    driver->Step(1);
    GameRetryTipPanel* panel = driver->Find<GameRetryTipPanel>(UnderRoot("GameRetryTipPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->TipIdx(), 0) << "the life item's page";
    EXPECT_TRUE(Exists("GameRetryTipPanel/Frame/Content/Pages/Page0/Items/Heart"));
    EXPECT_EQ(Label("GameRetryTipPanel/Frame/Content/Pages/Page0/Items/Heart/Num"), "-1") << "the life it costs";
    EXPECT_FALSE(GameRuntimeManager::Instance().IsGameRun());
    Settle();
    ASSERT_TRUE(Tap("GameRetryTipPanel/Frame/BtnClose"));
    Settle();
    EXPECT_TRUE(GameRuntimeManager::Instance().IsGameRun()) << "closed: the level resumes";
    EXPECT_TRUE(node.Calls().empty());

    // Opened a second time on the same level, which also shows that the earlier close left nothing
    // behind that blocks a new warning.
    GameRuntimeManager::Instance().ShowRetryTip();
    Settle();
    ASSERT_TRUE(Tap("GameRetryTipPanel/Frame/BtnRetry"));
    EXPECT_TRUE(node.Calls().empty()) << "the replay waits for the close";
    Settle();
    EXPECT_EQ(node.Calls(), (std::vector<std::string>{"ReStartGame"}));
}

TEST_F(RetryTip, WithoutALifeTheRefillDialogDecidesAndARefusedRefillResumes)
{
    FakeGameplayNode& node = StartLevel();
    EnergyController& energy = EnergyController::Instance();
    // Adds the negative of the current amount, which brings the lives to exactly 0 whatever the
    // fixture started with.
    energy.bAddEnergy(-energy.m_nEnergy);
    GameRuntimeManager::Instance().ShowRetryTip();
    Settle();
    ASSERT_TRUE(Tap("GameRetryTipPanel/Frame/BtnRetry"));
    Settle();
    ASSERT_NE(MoreLife::Instance(), nullptr);
    EXPECT_FALSE(GameRuntimeManager::Instance().IsGameRun());
    Settle(); // the refill dialog opens when the warning has closed
    ASSERT_TRUE(Tap("MoreLife/Frame/Close"));
    Settle();
    EXPECT_EQ(MoreLife::Instance(), nullptr);
    EXPECT_FALSE(energy.bHaveEnergy(1));
    EXPECT_TRUE(GameRuntimeManager::Instance().IsGameRun());
    // A refused refill must neither restart nor leave the level, so the node has heard nothing
    // although the level runs again.
    EXPECT_TRUE(node.Calls().empty());
}

} // namespace
