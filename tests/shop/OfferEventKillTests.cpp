// A paid gift-chain box bought through the store, against a kill at every commit of the store: the box's
// rewards and its claimed mark are saved together or not at all, so a new start pays it at most once
// and never leaves it marked unpaid.
#include "tests/services/support/KillHarness.h"
#include "tests/shop/support/OfferEventsFixture.h"

#include "shop/ContinuousGiftPanel.h"
#include "shop/PurchaseManager.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

namespace offer_event_kill_tests {

using shop_test::OfferEventsTest;

class OfferEventKillTest : public OfferEventsTest {
protected:
    static void Reboot()
    {
        UserData::ResetForNewRun();
        UserData::Init();
        ContinuousGiftManager::Instance().Load();
    }
};

TEST_F(OfferEventKillTest, APaidChainBoxAndItsClaimSurviveAKillAtEveryCommitTogether)
{
    OpenPackage();
    ContinuousGift::ContinuousGiftConfig chain = Chain(1, 3);
    (*chain.continuousGiftConfigItems)[0].IsGet = true;
    (*chain.continuousGiftConfigItems)[1].rewards = "99991,700;20001,2";
    Gifts().DataCheck(chain);
    Gifts().CheckHotUpdateAssetsVersion("1");
    const std::int32_t coins = UserData::m_nCoin();
    const std::int32_t lightning = UserData::GetItemNum(20001);

    services_test::KillHarness harness(&OfferEventKillTest::Reboot);
    harness.Seed();
    int paidRuns = 0;
    const int commits = harness.AtEveryCommit(
        [this] {
            PurchaseManager::Instance().OnInit();
            ContinuousGiftPanel::ShowView();
            driver->Step(2);
            ContinuousGiftPanel* panel = ActivityViewManager::GetView<ContinuousGiftPanel>("");
            engine::GameObject* box =
                panel != nullptr ? panel->content->GetGameObject().Find("2/buttonEffect") : nullptr;
            if (box == nullptr || !driver->Tap(*box)) {
                return false;
            }
            return driver->StepUntil([] { return Gifts().FindItem(2)->IsGet; }, 30);
        },
        [&](std::uint64_t k) {
            const bool claimed = Gifts().FindItem(2) != nullptr && Gifts().FindItem(2)->IsGet;
            const bool paid = UserData::m_nCoin() == coins + 700;
            EXPECT_EQ(claimed, paid) << "kill at commit " << k;
            EXPECT_EQ(UserData::GetItemNum(20001), lightning + (paid ? 2 : 0)) << "kill at commit " << k;
            EXPECT_TRUE(UserData::m_nCoin() == coins || paid) << "kill at commit " << k;
            paidRuns += paid ? 1 : 0;
        });
    EXPECT_GT(commits, 0);
    EXPECT_GT(paidRuns, 0) << "the finished session paid the box";
}

} // namespace offer_event_kill_tests
