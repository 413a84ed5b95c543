/*
 * Opens reward chests under stepped time and checks their layout, crediting and closing. A chest
 * credits its rewards as soon as it is shown, so the tests read balances before ShowView and
 * compare afterwards. Items and the claim area follow on a timer, and a claim, plain or with a
 * video, closes the chest after an animation, which ends the life of the chest pointer. The
 * fixture records ItemChange messages; clearing the record after the opening separates those of
 * the close from those of the credit.
 */
#include "rewards/ChestItem.h"
#include "rewards/OpenChest.h"
#include "tests/rewards/support/RewardFixture.h"

#include "ads_analytics/AdMediationManager.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Clock.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/ui/Button.h"
#include "foundation/notify/AppMessenger.h"
#include "home/EnergyController.h"
#include "services/EncryptSet.h"
#include "services/GameData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kChest = "UIManager/UIRootCanvas/Root/OpenChest";

class ChestTest : public rewards_test::RewardFixture {
protected:
    ChestTest()
    {
        GameData::VideoOpen = false;
        AppMessenger::Instance().AddListener<int>(static_cast<int>(MessageDefines::ItemChange),
                                                  [this](int id) { itemChanges.push_back(id); });
    }
    static void SetLives(std::int32_t lives)
    {
        EnergyController& energy = EnergyController::Instance();
        energy.EnterGameInitEnergy();
        // The count is zeroed after the initialising call, so whatever that call set is dropped
        // and the add starts from 0.
        energy.m_nEnergy = 0;
        energy.bAddEnergy(lives);
    }
    /// The end of the unlimited lives (unix seconds), or now when none runs.
    static std::int64_t VipEnd()
    {
        const std::string end = EncryptSet::GetString("EnergyVipTime", "0");
        // An empty string would make stoll throw, so it is read as 0. An end in the past also
        // gives the present, so the difference between two calls is the time added in between,
        // give or take a second of clock.
        return std::max<std::int64_t>(std::stoll(end.empty() ? "0" : end), engine::Clock::UnixSeconds());
    }
    std::vector<int> itemChanges;
};

TEST_F(ChestTest, ItemsSpreadOnTheLineAfterAPauseAndTheClaimAreaWaitsForTheFirst)
{
    struct Row {
        std::vector<ChestItemInfo> rewards;
        std::vector<float> xs;
    };
    // One item sits at 0, two lie 200 apart and three lie 150 apart, with each row centred on 0.
    const std::vector<Row> rows = {
        {{{99991, 10}, {10011, 1}}, {-100.0f, 100.0f}},
        {{{99991, 10}}, {0.0f}},
        {{{99991, 1}, {10011, 1}, {10012, 1}}, {-150.0f, 0.0f, 150.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rewards.size());
        OpenChest* chest = OpenChest::ShowView(row.rewards, false, "", false);
        ASSERT_NE(chest, nullptr);
        EXPECT_FALSE(chest->ClaimTran->GetGameObject().ActiveSelf());
        EXPECT_TRUE(chest->m_winningSpine->GetGameObject().ActiveSelf());
        EXPECT_FALSE(chest->m_giftSpine->GetGameObject().ActiveSelf());
        // The checks fall at 0.75, 1.05 and 1.4 s: no items yet, then items without the claim
        // area, then both.
        driver->StepSeconds(0.75f);
        EXPECT_TRUE(chest->Items().empty()) << "0.8 s before the items come";
        driver->StepSeconds(0.3f);
        ASSERT_EQ(chest->Items().size(), row.rewards.size());
        EXPECT_FALSE(chest->ClaimTran->GetGameObject().ActiveSelf()) << "the first item is still on its way";
        driver->StepSeconds(0.35f);
        EXPECT_TRUE(chest->ClaimTran->GetGameObject().ActiveSelf());
        for (std::size_t i = 0; i < row.xs.size(); ++i) {
            EXPECT_NEAR(chest->Items()[i]->GetTransform().LocalPosition().x, row.xs[i], 1e-3f) << i;
            EXPECT_NEAR(chest->Items()[i]->GetTransform().LocalPosition().y, chest->EndTran->LocalPosition().y, 1e-3f);
        }
        chest->OnClaimClick();
        // Lets the close animation end before the next row opens its chest.
        driver->StepSeconds(0.5f);
    }
}

TEST_F(ChestTest, RewardsAreCreditedAtOpenAndTheCloseSendsCoinChangesOnlyForItems)
{
    const std::int32_t coins = UserData::m_nCoin();
    const std::int32_t flowers = UserData::GetItemNum(99994);
    SetLives(2);
    OpenChest* chest = OpenChest::ShowView({{99991, 100}, {99994, 3}, {99995, 1}}, true, "", false);
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->m_giftSpine->GetGameObject().ActiveSelf());
    EXPECT_EQ(UserData::m_nCoin(), coins + 100) << "credited when it opens";
    EXPECT_EQ(UserData::GetItemNum(99994), flowers + 3);
    EXPECT_EQ(EnergyController::Instance().m_nEnergy, 3);
    int closed = 0;
    chest->CloseCallback.Subscribe([&closed] { ++closed; });
    driver->StepSeconds(1.5f);
    // Messages up to here belong to the opening; what is recorded from now on comes from the claim
    // and the close.
    itemChanges.clear();
    engine::ScopedLogCapture log;
    ASSERT_TRUE(driver->Tap(std::string(kChest) + "/Frame/ClaimTran/BtnClaim"));
    EXPECT_EQ(closed, 0) << "the close animation runs first";
    driver->StepSeconds(0.5f);
    EXPECT_EQ(closed, 1);
    // The coin and the flower entry both send the coin id 99991 and the lives entry sends nothing,
    // hence two equal ids from three rewards.
    EXPECT_EQ(itemChanges, (std::vector<int>{99991, 99991})) << "coins and flowers, not lives";
    EXPECT_TRUE(log.Contains("OnClose", engine::LogLevel::Info));
    EXPECT_EQ(UserData::m_nCoin(), coins + 100) << "nothing twice";
    EXPECT_EQ(driver->Find(kChest), nullptr);
}

TEST_F(ChestTest, AWatchedVideoDoublesEveryRewardLivesAndLivesTimeIncluded)
{
    AdMediationManager::Instance().Init();
    // Init and two frames bring an advert to the ready state. The assertion after them ends the
    // test if they don't, since the doubled amounts depend on a played video.
    driver->Step(2);
    ASSERT_TRUE(AdMediationManager::Instance().IsCanShow()) << "the advert stand-in is filled";
    const std::int32_t coins = UserData::m_nCoin();
    SetLives(2);
    OpenChest* chest = OpenChest::ShowView({{99991, 100}, {99995, 1}}, false, "1", true);
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->m_commonGiftBox->GetGameObject().ActiveSelf());
    EXPECT_EQ(UserData::m_nCoin(), coins + 100);
    EXPECT_EQ(EnergyController::Instance().m_nEnergy, 3) << "while it shows";
    driver->StepSeconds(1.5f);
    EXPECT_TRUE(chest->AdButton()->Interactable());
    ASSERT_TRUE(driver->Tap(std::string(kChest) + "/Frame/ClaimTran/BtnClaimAd"));
    driver->StepSeconds(1.0f);
    EXPECT_EQ(driver->Find(kChest), nullptr) << "closed after the video";
    // The video credits the rewards a second time on top of the opening: 100 + 100 coins, and 2 +
    // 1 + 1 = 4 lives.
    EXPECT_EQ(UserData::m_nCoin(), coins + 200);
    EXPECT_EQ(EnergyController::Instance().m_nEnergy, 4);

    // Read before the chest opens, because opening already adds the first 600 s. The video adds
    // its 600 s to the running end and not to the present, so the total is 1200.
    const std::int64_t vip = VipEnd();
    OpenChest* timed = OpenChest::ShowView({{99993, 600}}, false, "", false);
    ASSERT_NE(timed, nullptr);
    EXPECT_NEAR(static_cast<double>(VipEnd() - vip), 600.0, 1.0);
    driver->StepSeconds(1.5f);
    timed->OnAdClaimClick();
    driver->StepSeconds(1.0f);
    EXPECT_NEAR(static_cast<double>(VipEnd() - vip), 1200.0, 1.0);
}

} // namespace
