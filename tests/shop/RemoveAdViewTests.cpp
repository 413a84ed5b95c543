// The remove-ads offer: when the home sequence opens it, what it offers, and buying it.
#include "shop/RemoveAdView.h"

#include "home/WorkflowHelper.h"
#include "rewards/CommomRewardPopTip.h"
#include "services/GameConfig.h"
#include "services/UserData.h"
#include "shell/systems/WorkflowSystem.h"
#include "shop/RemoveAdManager.h"
#include "tests/home/support/HomeFixture.h"

#include "engine/sdk/Sdks.h"

#include <gtest/gtest.h>

namespace {

// Checks the remove-ads offer from both ends: WorkflowHelper::Run decides whether the home
// sequence may open it, and RemoveAdView::ShowSeq opens it with a callback that tells the sequence
// to go on. The constructor clears the static run override so that Run gives its own answer.
// Buying pays out the coins, marks ads as removed and closes the view, after which Run refuses the
// same offer.
class RemoveAdViewTest : public home_test::HomeFixture {
protected:
    RemoveAdViewTest() { WorkflowHelper::s_RunOverride = nullptr; }
    static WorkInfo Offer()
    {
        WorkInfo info;
        info.Type = WorkType::RemoveAdGift;
        info.Scene = SceneType::Home;
        return info;
    }
};

TEST_F(RemoveAdViewTest, TheHomeSequenceOffersItFromPlayLevelTenAndItsCloseMovesTheSequenceOn)
{
    // The limit is a play level while SetLevelPass takes levels passed, one less: minus 2 gives
    // play level 9, just short of ten, and minus 1 below gives ten.
    UserData::SetLevelPass(GameConfig::MainUIUnlockRemoveAdAndAddCoin - 2);
    ASSERT_EQ(UserData::PlayLevel(), 9);
    EXPECT_FALSE(WorkflowHelper::Run(Offer()));
    EXPECT_EQ(RemoveAdView::Instance(), nullptr);

    UserData::SetLevelPass(GameConfig::MainUIUnlockRemoveAdAndAddCoin - 1);
    int closed = 0;
    EXPECT_TRUE(RemoveAdView::ShowSeq([&closed] { ++closed; }));
    ASSERT_NE(RemoveAdView::Instance(), nullptr);
    EXPECT_EQ(Text("RemoveAdView/Frame/BtnPlay/TxtPrice"), "US$ 4.99");
    EXPECT_EQ(Text("RemoveAdView/Frame/TransAni2/TxtRewardNum"), "x2000");
    // The parts pop in after the dialog came in: the last one 0.4 s later.
    driver->StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(RemoveAdView::Instance()->m_TransAni3->LocalScale().x, 0.0f);
    driver->StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(RemoveAdView::Instance()->m_TransAni3->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(RemoveAdView::Instance()->m_TransAni12->LocalScale().x, 1.0f);

    const int coins = UserData::m_nCoin();
    ASSERT_TRUE(driver->Tap(Ui("RemoveAdView/Frame/BtnPlay")));
    driver->Step(2);
    EXPECT_TRUE(RemoveAdManager::Instance().IsAdRemoved());
    EXPECT_EQ(UserData::m_nCoin(), coins + 2000);
    EXPECT_EQ(CommomRewardPopTip::LastRewards().at(10000), 1);
    EXPECT_EQ(CommomRewardPopTip::LastTitle(), "Coins");
    // Close is not tapped here: the purchase itself takes the view down, and the callback still
    // runs exactly once.
    driver->StepSeconds(0.5f);
    EXPECT_EQ(RemoveAdView::Instance(), nullptr);
    EXPECT_EQ(closed, 1);
    // The level still qualifies, so this refusal comes from the ad removal alone.
    EXPECT_FALSE(WorkflowHelper::Run(Offer())) << "ads removed: offered no more";
}

} // namespace
