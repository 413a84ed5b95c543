// A paid gift-chain box bought through the store, against a kill at every commit of the store: the box's
// rewards and its claimed mark are saved together or not at all, so a new start pays it at most once
// and never leaves it marked unpaid; and a box the store charged for before the kill is paid, once, at
// the next start.
#include "tests/services/support/KillHarness.h"
#include "tests/shop/support/OfferEventsFixture.h"

#include "shop/ContinuousGiftPanel.h"
#include "shop/PurchaseManager.h"

#include "engine/core/GameObject.h"
#include "engine/sdk/Sdks.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace offer_event_kill_tests {

using shop_test::OfferEventsTest;

class OfferEventKillTest : public OfferEventsTest {
protected:
    // Replays a start without a new process: the profile in memory is dropped, then read again
    // from storage, then the chain's record. Being static, it can be handed to the harness as a
    // plain function.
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
    // Box 1 is marked as claimed so that the paid box 2 is next. Its rewards are set to 700 coins
    // and two of item 20001, so a grant shows in two separate balances.
    ContinuousGift::ContinuousGiftConfig chain = Chain(1, 3);
    (*chain.continuousGiftConfigItems)[0].IsGet = true;
    (*chain.continuousGiftConfigItems)[1].rewards = "99991,700;20001,2";
    Gifts().DataCheck(chain);
    Gifts().CheckHotUpdateAssetsVersion("1");
    const std::int32_t coins = UserData::m_nCoin();
    const std::int32_t lightning = UserData::GetItemNum(20001);

    services_test::KillHarness harness(&OfferEventKillTest::Reboot);
    // Comes after the chain is stored and the balances are read, so that the checks can measure
    // each run against those starting amounts.
    harness.Seed();
    int paidRuns = 0;
    // The first function plays the session and reports whether it got to its end; the second
    // checks what a new start finds, with the number of the commit at which the kill fell.
    const int commits = harness.AtEveryCommit(
        [this] {
            // Reboot does not initialise the purchase front, so the session does it before it buys
            // anything.
            PurchaseManager::Instance().OnInit();
            ContinuousGiftPanel::ShowView();
            driver->Step(2);
            ContinuousGiftPanel* panel = ActivityViewManager::GetView<ContinuousGiftPanel>("");
            engine::GameObject* box =
                panel != nullptr ? panel->content->GetGameObject().Find("2/buttonEffect") : nullptr;
            // A missing panel or box, or a tap that does not land, reports the session as not
            // finished.
            if (box == nullptr || !driver->Tap(*box)) {
                return false;
            }
            return driver->StepUntil([] { return Gifts().FindItem(2)->IsGet; }, 30);
        },
        [&](std::uint64_t k) {
            // The record is looked up anew after the restart and may be missing, so null is
            // checked before the mark is read.
            const bool claimed = Gifts().FindItem(2) != nullptr && Gifts().FindItem(2)->IsGet;
            const bool paid = UserData::m_nCoin() == coins + 700;
            EXPECT_EQ(claimed, paid) << "kill at commit " << k;
            // The second reward follows the same flag as the coins, so a grant saved halfway would
            // show here.
            EXPECT_EQ(UserData::GetItemNum(20001), lightning + (paid ? 2 : 0)) << "kill at commit " << k;
            // The balance is either untouched or exactly 700 higher. A double grant of 1400 counts
            // as not paid and fails here.
            EXPECT_TRUE(UserData::m_nCoin() == coins || paid) << "kill at commit " << k;
            paidRuns += paid ? 1 : 0;
        });
    // Without these two counts the test would also pass if no commit ever happened or no session
    // ever paid.
    EXPECT_GT(commits, 0);
    EXPECT_GT(paidRuns, 0) << "the finished session paid the box";
}

TEST_F(OfferEventKillTest, ABoxTheStoreChargedForBeforeAKillIsPaidOnceAtTheNextStart)
{
    OpenPackage();
    ContinuousGift::ContinuousGiftConfig chain = Chain(1, 3);
    (*chain.continuousGiftConfigItems)[0].IsGet = true;
    (*chain.continuousGiftConfigItems)[1].rewards = "99991,700;20001,2";
    Gifts().DataCheck(chain);
    Gifts().CheckHotUpdateAssetsVersion("1");
    const std::int32_t coins = UserData::m_nCoin();
    engine::sdk::Store& store = engine::sdk::Sdks::Current().GetStore();
    // The store's answer comes a few frames after its charge, so a kill can fall between the two.
    store.Script().frames = 3;

    // Written by the start function and read by the check, which is how the check learns whether
    // this kill left a charge unanswered.
    std::size_t unfinishedAtStart = 0;
    services_test::KillHarness harness([&] {
        Reboot();
        // Counted before the managers are initialised, because their start is what settles such
        // orders.
        unfinishedAtStart = store.Unfinished().size();
        // The chain is ready before the purchase front asks the store, so an old order that comes
        // back finds the box it belongs to.
        Gifts().OnInit();
        PurchaseManager::Instance().OnInit();
        // The answer takes 3 frames, so 3 + 2 = 5 frames let it arrive and be granted within the
        // start itself.
        driver->Step(store.Script().frames + 2);
    });
    harness.Seed();
    int chargedBeforeTheKill = 0;
    const int commits = harness.AtEveryCommit(
        [this] {
            // The start function has already initialised the purchase front, so this session goes
            // straight to the panel.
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
            EXPECT_EQ(UserData::m_nCoin(), coins + (claimed ? 700 : 0)) << "kill at commit " << k;
            // A charge left open at the start has to end as a claimed box. For other kills either
            // result is fine, as long as coins and mark agree.
            if (unfinishedAtStart > 0) {
                ++chargedBeforeTheKill;
                EXPECT_TRUE(claimed) << "charged before the kill at commit " << k << ", paid at the start";
            }
            // Holds for every kill: an order left open after the start could come back and pay the
            // box again.
            EXPECT_TRUE(store.Unfinished().empty()) << "kill at commit " << k;
        });
    EXPECT_GT(commits, 0);
    EXPECT_GT(chargedBeforeTheKill, 0) << "some kill fell between the charge and the grant";
}

TEST_F(OfferEventKillTest, EachOffersPackPaidForBeforeAKillIsGrantedOnceWhenTheStoreAnswersAtTheNextStart)
{
    struct Case {
        const char* name;
        std::function<PurchaseManager::Order()> order; // as the offer's screen asks it
        // A function rather than a ready order, so the pack is built from the offer's record at
        // the moment of buying.
        std::function<bool()> marked;                  // the offer records the pack as taken
        std::int32_t coins;
    };
    const std::vector<Case> cases{
        {"the gift pack",
         [] {
             PurchaseManager::Order order;
             order.pack = GiftPackManager::Instance().PackModel();
             // Grant and mark sit in one callback. It lives in memory only, so after a kill the
             // offer has to find its own way to the same grant, which is what the cases check.
             order.grantAndMark = [] { GiftPackManager::Instance().GrantPurchase(); };
             return order;
         },
         [] { return GiftPackManager::Instance().GiftPackData().IsDone; }, 600},
        {"the gift chain's paid box",
         [] {
             PurchaseManager::Order order;
             order.pack = ContinuousGiftManager::PackModel(*Gifts().FindItem(2));
             order.grantAndMark = [] { Gifts().ClaimBox(2); };
             return order;
         },
         [] { return Gifts().FindItem(2)->IsGet; }, 20},
        {"the vertical chain's paid box",
         [] {
             PurchaseManager::Order order;
             order.pack = ContinuousGiftVerticalManager::PackModel(*Vertical().FindItem(2));
             order.grantAndMark = [] { Vertical().ClaimBox(2); };
             return order;
         },
         [] { return Vertical().FindItem(2)->IsGet; }, 20},
        {"the exchange store's token pack",
         [] {
             // This offer's sign of a purchase is the token count reaching 50, not a flag; the
             // coins come on top of the tokens.
             PurchaseManager::Order order;
             order.pack = ConvertStoreManager::Instance().PackModel();
             order.grantAndMark = [] { ConvertStoreManager::Instance().GrantPurchase(); };
             return order;
         },
         [] { return ConvertStoreManager::Instance().StoreData().MyCollectionsCount == 50; }, 300},
    };
    // All four offers are live together, so each order that comes back has to find its own offer
    // among them.
    GiftPackManager::Instance().DataCheck(GiftPack(3));
    ContinuousGift::ContinuousGiftConfig chain = Chain(1, 3);
    (*chain.continuousGiftConfigItems)[0].IsGet = true;
    Gifts().DataCheck(chain);
    ContinuousGiftVerticalConfig vertical = VerticalChain(1, 3);
    (*vertical.continuousGiftConfigVerticalItems)[0].IsGet = true;
    Vertical().DataCheck(vertical);
    ConvertStoreManager::Instance().DataCheck(Store(1));
    engine::sdk::Store& store = engine::sdk::Sdks::Current().GetStore();
    // Longer than the session below lasts, since that one steps no frames, and shorter than the 8
    // frames of a start, so the answer always falls into the next start.
    store.Script().frames = 5;
    const std::int32_t coins = UserData::m_nCoin();

    // A start: the offers' records and restorers, then the purchase front, which asks the store.
    services_test::KillHarness harness([this] {
        Reboot();
        GiftPackManager::Instance().OnInit();
        Gifts().OnInit();
        Vertical().OnInit();
        ConvertStoreManager::Instance().OnInit();
        PurchaseManager::Instance().OnInit();
        driver->Step(8);
    });
    harness.Seed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the case: a pack already marked would let the check after the restart pass
        // without any grant.
        ASSERT_FALSE(c.marked());
        // Ended right after the buy: the store has charged, its answer has not reached the game.
        const auto outcome = harness.Run(0, [&c] { return PurchaseManager::Instance().Buy(c.order()); });
        ASSERT_EQ(outcome, services_test::KillHarness::Outcome::Finished);
        EXPECT_TRUE(c.marked());
        // Every case is measured against the same starting balance, not against the one before it,
        // so a run must not keep the coins of an earlier case.
        EXPECT_EQ(UserData::m_nCoin(), coins + c.coins) << "granted once";
        EXPECT_TRUE(store.Unfinished().empty());
    }
}

} // namespace offer_event_kill_tests
