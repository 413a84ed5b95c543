// The purchase front over the store stand-in: what the store's answers grant, what they never grant,
// one purchase at a time, and a purchase whose answer comes after the game was killed.
#include "shop/PurchaseManager.h"

#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "home/EnergyController.h"
#include "progression_events/honour_pass/HonorPassManager.h"
#include "services/EncryptSet.h"
#include "services/ModelManager.h"
#include "services/SavedText.h"
#include "services/UserData.h"
#include "tests/progression_events/support/HonorPassSeason.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/log/ScopedLogCapture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/Sdks.h"

#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

namespace {

using engine::sdk::Sdks;
using engine::sdk::StoreResult;

/// A coin pack of 500 coins sold as "pack_a".
ShopModel CoinPack()
{
    // The store answers with GoogleItemId, so this is the name completions are matched by.
    // RewardType parts id and amount with a colon, unlike the comma lists of the timed offers.
    ShopModel pack;
    pack.ID = 77;
    pack.Type = 3;
    pack.GoogleItemId = "pack_a";
    pack.Price = "0.99";
    pack.RewardType = "99991:500";
    return pack;
}

// Each test starts with a run on the kept data folder. A later Boot() with no arguments opens the
// same folder again, which is how the tests play a kill and a restart.
class PurchaseManagerTest : public services_test::ServicesFixture {
protected:
    PurchaseManagerTest() { Boot(); }

    /// A new run; on a fresh data folder unless keep, with the orders seenBefore granted in earlier runs.
    void Boot(bool keep = true, const std::vector<std::string>& seenBefore = {})
    {
        services_test::StartAt at;
        if (keep) {
            at.data = keptData.Path();
        }
        Start(at);
        // The earlier orders are written before the front's OnInit, so it starts with them already
        // on record.
        if (!seenBefore.empty()) {
            SavedText::WriteList(PurchaseManager::kOrderIdsKey, seenBefore);
        }
        BootProfile();
        PurchaseManager::Instance().OnInit();
    }

    // Looked up on each call, so a test never holds on to the store of the run before a Boot.
    engine::sdk::Store& Store() { return Sdks::Current().GetStore(); }

    /// A buy of the coin pack that counts what the front hands back.
    bool Buy(bool screenOpen = true)
    {
        PurchaseManager::Order order;
        order.pack = CoinPack();
        // The pack is captured by copy because the order is moved into the front and outlives this
        // function. The balance is read right after the grant, so a test can tell whether coins
        // were added at that moment or later.
        order.grantAndMark = [this, pack = order.pack] {
            PurchaseManager::GrantCataloguePack(pack);
            ++granted;
            coinsAtGrant = UserData::m_nCoin();
        };
        order.present = [this] { ++presented; };
        // The answer to this question decides whether a purchase is presented; false plays a
        // screen that was closed while the store was busy.
        order.screenExists = [this, screenOpen] { return screenOpen; };
        order.onNotBought = [this] { ++notBought; };
        // True means the front took the order. While another purchase is pending it returns false
        // and the new order is dropped.
        return PurchaseManager::Instance().Buy(std::move(order));
    }

    std::vector<std::string> SavedOrders() { return SavedText::ReadList<std::string>(PurchaseManager::kOrderIdsKey); }

    int granted = 0;
    int presented = 0;
    int notBought = 0;
    // Starts at -1, a value no balance has, so a grant that never ran cannot match by accident.
    int coinsAtGrant = -1;
};

// A grant needs all of these: the product that is pending, an order id not seen before, and an id
// that can be saved. An answer that misses one of them is ignored and leaves the purchase waiting,
// while a cancel or failure of the pending product ends it.
TEST_F(PurchaseManagerTest, OnlyAnUnseenCompletionOfThePendingProductGrantsAndOnlyOnce)
{
    struct Answer {
        char kind; // 'C' completion, 'X' cancel, 'F' failure
        std::string product;
        std::string order;
    };
    struct Case {
        const char* name;
        std::vector<std::string> seenBefore;
        std::vector<Answer> answers;
        int coins;     // added to the profile
        int notBought; // purchases ended without a grant
        bool pending;  // still waiting afterwards
    };
    // In "then a new order" the first answer repeats O-1111 and changes nothing, so the purchase
    // is still waiting when O-2222 arrives and grants the 500 coins. The id with "#" is refused
    // because that sign parts the entries of the saved list.
    const std::vector<Case> cases{
        {"a completion", {}, {{'C', "pack_a", "O-1111"}}, 500, 0, false},
        {"a cancel", {}, {{'X', "pack_a", ""}}, 0, 1, false},
        {"a failure", {}, {{'F', "pack_a", ""}}, 0, 1, false},
        {"another product", {}, {{'C', "pack_b", "O-1111"}}, 0, 0, true},
        {"an order granted in an earlier run", {"O-1111"}, {{'C', "pack_a", "O-1111"}}, 0, 0, true},
        {"then a new order", {"O-1111"}, {{'C', "pack_a", "O-1111"}, {'C', "pack_a", "O-2222"}}, 500, 0, false},
        {"the same completion twice", {}, {{'C', "pack_a", "O-1111"}, {'C', "pack_a", "O-1111"}}, 500, 0, false},
        {"no order id", {}, {{'C', "pack_a", ""}}, 0, 0, true},
        {"an id that would split the saved list", {}, {{'C', "pack_a", "O#1"}}, 0, 0, true},
        {"a cancel of another product", {}, {{'X', "pack_b", ""}}, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh data folder, or an order granted by one case would count as seen
        // in the next.
        Boot(false, c.seenBefore);
        Store().Script().result = StoreResult::None;
        granted = presented = notBought = 0;
        const int coins = UserData::m_nCoin();
        ASSERT_TRUE(Buy());
        for (const Answer& a : c.answers) {
            switch (a.kind) {
            case 'C': Store().Events().Completed.Invoke(a.product, a.order); break;
            case 'X': Store().Events().Cancelled.Invoke(a.product); break;
            default: Store().Events().Failed.Invoke(a.product, "declined"); break;
            }
        }
        EXPECT_EQ(UserData::m_nCoin() - coins, c.coins);
        const bool bought = c.coins > 0;
        EXPECT_EQ(granted, bought ? 1 : 0);
        EXPECT_EQ(presented, granted);
        EXPECT_EQ(notBought, c.notBought);
        EXPECT_EQ(PurchaseManager::Instance().IsPending(), c.pending);
        EXPECT_EQ(UserData::IsPurchaseUser(), bought);
        // Only a grant adds to the saved orders: "then a new order" starts with one and ends with
        // two, while a refused answer leaves the list as it was.
        EXPECT_EQ(SavedOrders().size(), c.seenBefore.size() + (bought ? 1u : 0u));
        // The pending product is stored exactly as long as the purchase waits. That entry is what
        // lets a later run recognise an answer that comes after a kill.
        EXPECT_EQ(EncryptSet::HasKey(PurchaseManager::kPendingKey), c.pending);
    }
}

TEST_F(PurchaseManagerTest, ThroughTheStandInATapWhilePendingAsksNothingAndAClosedScreenStillGetsTheGoods)
{
    // The answer is due on the second frame, so one step leaves nothing granted and the next one
    // grants.
    Store().Script().frames = 2;
    engine::ScopedLogCapture log;
    ASSERT_TRUE(Buy(false));
    EXPECT_FALSE(Buy(false)) << "a second tap while the first purchase waits";
    // The refused tap must not reach the store either, where it could charge the player twice; the
    // recorder shows a single call.
    EXPECT_EQ(Sdks::Current().Recorder().CallsTo("store", "Purchase").size(), 1u);
    driver->Step(1);
    EXPECT_EQ(granted, 0);
    driver->Step(1);
    // The goods are in the profile at the completion, before any presentation, and the closed screen
    // shows nothing.
    EXPECT_EQ(granted, 1);
    // The balance noted inside the grant equals the final one, so nothing was added after it.
    EXPECT_EQ(coinsAtGrant, UserData::m_nCoin());
    EXPECT_EQ(presented, 0);
    EXPECT_FALSE(PurchaseManager::Instance().IsPending());
    ASSERT_EQ(SavedOrders().size(), 1u);
    const std::string order = SavedOrders()[0];
    EXPECT_FALSE(log.Contains(order)) << "the order id reaches the log only shortened";
    EXPECT_TRUE(log.Contains(PurchaseManager::Shortened(order)));
    // The next purchase may start now.
    EXPECT_TRUE(Buy());
    // This time the screen is open: the second purchase raises the grants to 2 but the
    // presentations only to 1, since the first one was never shown.
    driver->Step(2);
    EXPECT_EQ(granted, 2);
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(SavedOrders().size(), 2u);
}

TEST_F(PurchaseManagerTest, APurchaseAnsweredAfterAKillIsGrantedOnceOnTheNextRun)
{
    // After a restart the order's callbacks are gone, so the front can only find the goods through
    // the catalogue, by product id. The pack has to be added there again after each Boot that is
    // followed by a grant.
    ModelManager::m_mapShopItemDict->emplace(CoinPack().ID, CoinPack());
    Store().Script().result = StoreResult::None;
    const int coins = UserData::m_nCoin();
    ASSERT_TRUE(Buy());
    // The saved key is spelled out here and not taken from the constant, so a change of the name,
    // which would lose the purchases waiting on players' devices, fails the test.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Bramblo_StorePendingProduct", ""), "pack_a");

    // Killed before the store answered; the store delivers the completion when the game starts again.
    Boot();
    ModelManager::m_mapShopItemDict->emplace(CoinPack().ID, CoinPack());
    // No Buy was made in this run; the grant rests on the pending product saved by the run before.
    Store().Events().Completed.Invoke("pack_a", "O-3333");
    EXPECT_EQ(UserData::m_nCoin(), coins + 500);
    EXPECT_TRUE(UserData::IsPurchaseUser());
    Store().Events().Completed.Invoke("pack_a", "O-3333");
    // A new order id alone is not enough. The grant cleared the pending product, so this
    // completion belongs to nothing.
    Store().Events().Completed.Invoke("pack_a", "O-4444");
    EXPECT_EQ(UserData::m_nCoin(), coins + 500) << "once granted, the product waits no more";

    Boot();
    EXPECT_EQ(UserData::m_nCoin(), coins + 500);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Bramblo_StoreOrderIds", ""), "O-3333");
    EXPECT_FALSE(EncryptSet::HasKey(PurchaseManager::kPendingKey));
    // The repeat is sent in a third run, where the order is known only from the saved list.
    Store().Events().Completed.Invoke("pack_a", "O-3333");
    EXPECT_EQ(UserData::m_nCoin(), coins + 500);
}

TEST_F(PurchaseManagerTest, AChargeTheGameNeverFinishedIsDeliveredAgainAtTheNextStartAndGrantedOnce)
{
    ModelManager::m_mapShopItemDict->emplace(CoinPack().ID, CoinPack());
    // An answer five frames away leaves room for a kill between the charge, which is made at once,
    // and its delivery.
    Store().Script().frames = 5;
    const int coins = UserData::m_nCoin();
    ASSERT_TRUE(Buy());
    ASSERT_EQ(Store().Unfinished().size(), 1u) << "charged, its answer not yet delivered";
    const std::string order = Store().Unfinished()[0].orderId;

    // Killed before the answer: the next start asks the store, which delivers the same order again.
    Boot();
    ModelManager::m_mapShopItemDict->emplace(CoinPack().ID, CoinPack());
    // The store delivers by itself here, with no event invoked by hand; the frames give it time to
    // do so.
    driver->Step(6);
    EXPECT_EQ(UserData::m_nCoin(), coins + 500);
    EXPECT_EQ(SavedOrders(), std::vector<std::string>{order});
    EXPECT_TRUE(Store().Unfinished().empty()) << "finished once granted";
    Boot();
    driver->Step(6);
    EXPECT_EQ(UserData::m_nCoin(), coins + 500);

    // Granted, then killed before the store heard of it: delivered again, finished, not granted again.
    {
        // Puts the granted order back into the store's list of unfinished ones, as if the game had
        // died between saving the grant and telling the store. The inner scope closes the stream,
        // so the text is on disk before Boot starts the next run.
        std::ofstream ledger(driver->DataDir() / engine::sdk::Store::kUnfinishedFile, std::ios::trunc);
        ledger << R"([{"productId": "pack_a", "orderId": ")" << order << R"("}])";
    }
    Boot();
    driver->Step(6);
    EXPECT_EQ(UserData::m_nCoin(), coins + 500);
    EXPECT_TRUE(Store().Unfinished().empty());
    // The repeated order must still be finished although it grants nothing, or the store would
    // deliver it at every start.
    EXPECT_EQ(Sdks::Current().Recorder().CallsTo("store", "Finish").size(), 1u);
}

TEST_F(PurchaseManagerTest, TheHonourPassPackOwnsThePremiumTrackAndIsSaved)
{
    HonorPassConfig config = honour_pass_test::Season();
    // The season has to be in place before the grant, since the premium mark is set on its config.
    HonorPassManager::Instance().SetConfig(config);
    ShopModel pass;
    pass.ID = 9;
    pass.Type = 6;
    pass.GoogleItemId = "honor_pass";
    std::vector<std::uint32_t> heard;
    // Only the address of this variable matters: it is the token both registrations are made
    // under.
    const int token = 0;
    for (const std::uint32_t id : {NotifyConst::HonorPassUnlockAnimation, NotifyConst::RankingListRefresh}) {
        NotificationController::Instance().RegisterNotify(
            id, NotificationDelegate::WithToken(&token, [&heard, id](const Notification&) { heard.push_back(id); }));
    }
    EnergyController::Instance().InitEnergy(false);
    // Three lives are taken away first, so that the rise brought by the pack can be seen.
    EnergyController::Instance().bAddEnergy(-3);
    const int lives = EnergyController::Instance().m_nEnergy;
    // The result is false for this pack even though it takes effect, so a caller cannot read false
    // as nothing granted. Its effects are the VIP state, the two notices in this order and the
    // added lives.
    EXPECT_FALSE(PurchaseManager::GrantCataloguePack(pass));
    EXPECT_TRUE(HonorPassManager::Instance().IsVip());
    EXPECT_EQ(heard,
              (std::vector<std::uint32_t>{NotifyConst::HonorPassUnlockAnimation, NotifyConst::RankingListRefresh}));
    EXPECT_GT(EnergyController::Instance().m_nEnergy, lives);
    Boot();
    // The config is not set again in the new run, so the purchase mark checked below can only come
    // from the saved data.
    HonorPassManager::Instance().OnInit();
    ASSERT_NE(HonorPassManager::Instance().honorPassConfig(), nullptr);
    EXPECT_TRUE(HonorPassManager::Instance().honorPassConfig()->isBuy);
    EXPECT_TRUE(HonorPassManager::Instance().IsVip());
}

} // namespace
