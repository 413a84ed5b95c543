// The limited-time pack and the pick-one offer as records: who is offered them, how a server copy
// merges with the stored one, what a buy grants and marks (once, at the store's completion, also when
// the answer comes after a kill), and texts that do not read.
#include "shop/DiscountGiftOffer.h"
#include "shop/LimitedTimePackManager.h"
#include "shop/PickOneManager.h"
#include "shop/PurchaseManager.h"

#include "services/EncryptSet.h"
#include "services/UserData.h"
#include "tests/services/support/KillHarness.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/Sdks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// In seconds, as the offers' dates are. Boot multiplies it by 1000 for the clock. The windows are
// written around it: kNow - 100 has opened, kNow + 100 has not.
constexpr std::int64_t kNow = 1'700'000'000;

// A reward list is pairs of id and count, joined by semicolons. The default lists share id 99991,
// so a sale gives 1000 + 500 = 1500 of it, besides two of 10011 and one of 20001.
std::string PackJson(std::int64_t periods, std::int64_t start, std::int64_t end, int userType = 1,
                     const std::string& big = "99991,1000;10011,2", const std::string& small = "99991,500;20001,1")
{
    return "{\"periods\": " + std::to_string(periods) + ", \"startTime\": " + std::to_string(start) +
           ", \"endTime\": " + std::to_string(end) +
           ", \"openLevel\": \"0-99999\", \"userType\": " + std::to_string(userType) +
           ", \"productId\": \"limited_pack\", \"productPrice\": \"$4.99\"" + ", \"bigRewards\": \"" + big +
           "\", \"smallRewards\": \"" + small + "\"}";
}

// The buy-all carries an award of 9999 that no test expects to see. The two packs add up to 300 of
// 99991 and 3 of 20001, so a grant taken from the wrong place shows at once.
std::string PickJson(std::int64_t periods, std::int64_t start, std::int64_t end)
{
    return "{\"periods\": " + std::to_string(periods) + ", \"startTime\": " + std::to_string(start) +
           ", \"endTime\": " + std::to_string(end) + ", \"openLevel\": \"0-99999\"" +
           ", \"allPack\": {\"shopId\": \"pick_all\", \"awards\": \"99991,9999\", \"price\": \"$5.99\"}" +
           ", \"packs\": [{\"shopId\": \"pick_a\", \"awards\": \"99991,100;20001,1\", \"price\": \"$1.99\"}," +
           " {\"shopId\": \"pick_b\", \"awards\": \"99991,200;20001,2\", \"price\": \"$2.99\"}]}";
}

// Runs the offer managers without screens. The test plays the store's part by raising its events,
// and a second Boot in the middle of a test stands for a killed and restarted game: the memory
// starts over while the data folder is kept.
class OfferManagersTest : public services_test::ServicesFixture {
protected:
    OfferManagersTest() { Boot(); }

    /// A new run on the kept data folder, as the boot starts the offers.
    void Boot()
    {
        services_test::StartAt at;
        at.data = keptData.Path();
        at.unixMilliseconds = kNow * 1000;
        Start(at);
        BootProfile();
        // The offers start before PurchaseManager, so what they set up for purchases of an earlier
        // run is in place when it begins. Tests that complete a purchase after a restart depend on
        // this part of the boot.
        LimitedTimePackManager::Instance().OnInit();
        PickOneManager::Instance().OnInit();
        DiscountGiftOffer::ListenForEarlierPurchases();
        PurchaseManager::Instance().OnInit();
    }

    static LimitedTimePackManager& Pack() { return LimitedTimePackManager::Instance(); }
    static PickOneManager& Pick() { return PickOneManager::Instance(); }
    // Asked for afresh on each use and never held, so that after another Boot the test speaks to
    // the store of the current run.
    static engine::sdk::Store& Store() { return engine::sdk::Sdks::Current().GetStore(); }
    // Raises the store's completion event by hand. Tests that use it script the store's result as
    // None, which leaves a started purchase without an answer until this call.
    static void Complete(const std::string& product, const std::string& order)
    {
        Store().Events().Completed.Invoke(product, order);
    }
    // Parses what is stored, so a change made only in the manager's memory does not show here.
    static LimitedTimePackConfig SavedPack()
    {
        LimitedTimePackConfig saved;
        EXPECT_TRUE(engine::FromJsonText(EncryptSet::GetString("LimitedTimePack", ""), saved));
        return saved;
    }
};

TEST_F(OfferManagersTest, TheLimitedPackIsOfferedByPayerType)
{
    // Type 1 is for everyone, 2 for payers and 3 for players who never paid. Types 0 and 4 are
    // shown to nobody in the rows that use them. The rows with a payer must come last, because the
    // mark stays on for the rest of the test.
    const struct {
        int userType;
        bool payer;
        bool shown;
    } cases[] = {{1, false, true},
                 {2, false, false},
                 {3, false, true},
                 {0, false, false},
                 // From the first purchase on (the mark never goes back).
                 {1, true, true},
                 {2, true, true},
                 {3, true, false},
                 {4, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("userType " + std::to_string(c.userType) + (c.payer ? ", a payer" : ", never paid"));
        // The rows share edition 5, so without emptying the record a copy would be merged as a
        // known edition instead of being taken as new.
        Pack().Config() = {};
        if (c.payer && !UserData::IsPurchaseUser()) {
            UserData::SetIsPurchaseUser(true);
        }
        // The window opened a minute ago and has an hour to run, so only the type of payer decides
        // the result.
        Pack().RefreshConfig(PackJson(5, kNow - 60, kNow + 3600, c.userType));
        EXPECT_EQ(Pack().Config().IsShowIcon(), c.shown);
    }
    Pack().Config().isBuy = true;
    EXPECT_FALSE(Pack().Config().IsShowIcon()) << "bought";
    Pack().Config().isBuy = false;
    Pack().Config().endTime = kNow - 1;
    EXPECT_FALSE(Pack().Config().IsShowIcon()) << "ended";
}

// Walks one record through the merge rules in order, and each step builds on the one before:
// nothing stored, the same edition, an older one, a newer one, and text that does not read.
TEST_F(OfferManagersTest, ServerCopiesMergeWithTheStoredPackByEdition)
{
    // Nothing stored and the copy not yet open: nothing is taken; once it has started it is.
    Pack().RefreshConfig(PackJson(5, kNow + 100, kNow + 3600));
    EXPECT_EQ(Pack().Config().periods, 0);
    Pack().RefreshConfig(PackJson(5, kNow - 100, kNow + 3600));
    EXPECT_EQ(Pack().Config().periods, 5);

    Pack().Config().isBuy = true;
    Pack().Save();
    // The same edition with a later end and other rewards: the server's values are taken over,
    // while the purchase, which only the player's record knows, is kept. The merged record is also
    // saved.
    Pack().RefreshConfig(PackJson(5, kNow - 100, kNow + 7200, 1, "99991,10"));
    EXPECT_TRUE(Pack().Config().isBuy) << "the same edition keeps its purchase";
    EXPECT_EQ(Pack().Config().endTime, kNow + 7200);
    EXPECT_EQ(Pack().Config().bigRewards, "99991,10");
    EXPECT_TRUE(SavedPack().isBuy);
    EXPECT_EQ(SavedPack().endTime, kNow + 7200);

    Pack().RefreshConfig(PackJson(4, kNow - 100, kNow + 9000));
    EXPECT_EQ(Pack().Config().periods, 5) << "an older edition is ignored";
    EXPECT_TRUE(Pack().Config().isBuy);

    // 6 is above the stored 5, so the record is replaced. That the icon shows again proves that
    // the bought mark went with the old edition, since a bought pack is not shown.
    Pack().RefreshConfig(PackJson(6, kNow - 100, kNow + 3600));
    EXPECT_EQ(Pack().Config().periods, 6);
    EXPECT_TRUE(Pack().Config().IsShowIcon()) << "a new edition is offered again";

    engine::ScopedLogCapture log;
    // Text that breaks off leaves both the record and the save at edition 6 and is only logged.
    Pack().RefreshConfig("{\"periods\": 7,");
    EXPECT_EQ(Pack().Config().periods, 6);
    EXPECT_EQ(SavedPack().periods, 6);
    EXPECT_TRUE(log.Contains("does not read"));
}

TEST_F(OfferManagersTest, AnUnreadableSaveStartsTheOffersOverAndKeepsTheText)
{
    // Both texts are cut off in the middle, so neither parses. Starting the managers again must
    // yield empty records and move on, with the original text kept under the same key plus "_bad".
    engine::PlayerPrefs::SetString("Bramblo_LimitedTimePack", "{\"periods\": ");
    engine::PlayerPrefs::SetString("Bramblo_PickOneConfig", "[1");
    engine::ScopedLogCapture log;
    Pack().OnInit();
    Pick().OnInit();
    EXPECT_EQ(Pack().Config().periods, 0);
    EXPECT_EQ(Pick().PickOneConfig().periods, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Bramblo_LimitedTimePack_bad", ""), "{\"periods\": ");
    EXPECT_EQ(engine::PlayerPrefs::GetString("Bramblo_PickOneConfig_bad", ""), "[1");
}

TEST_F(OfferManagersTest, ThePackRewardsSumBothListsInFirstOrder)
{
    LimitedTimePackConfig config;
    config.bigRewards = "99991,100;10011,1;10012,1;10013,1;30011,1";
    config.smallRewards = "99991,50;20001,1";
    const std::optional<ItemCountMap> rewards = LimitedTimePackManager::Rewards(config);
    ASSERT_TRUE(rewards);
    // Five ids in the first list and two in the second, with 99991 in both, make six entries, and
    // 99991 adds up to 100 + 50 = 150.
    EXPECT_EQ(rewards->size(), 6u);
    // 99991 comes first because it was listed first. A map sorted by id would begin with 10011.
    EXPECT_EQ(rewards->begin()->first, 99991);
    EXPECT_EQ(rewards->at(99991), 150);
    // The first entry has no count and the second is not a number, so the whole result is empty,
    // although the big list still reads well.
    config.smallRewards = "99991;x";
    engine::ScopedLogCapture log;
    EXPECT_FALSE(LimitedTimePackManager::Rewards(config)) << "a list that does not read sells nothing";
    // No price has been set in this record, so the label falls back to a fixed text. Once
    // productPrice is filled, it is used as it stands.
    EXPECT_EQ(LimitedTimePackManager::PriceLabel(config), "$9.99");
    config.productPrice = "$4.99";
    EXPECT_EQ(LimitedTimePackManager::PriceLabel(config), "$4.99");
}

TEST_F(OfferManagersTest, BuyingThePackGrantsAndMarksAtTheCompletionOnce)
{
    Pack().RefreshConfig(PackJson(5, kNow - 100, kNow + 3600));
    // The store accepts the purchase but gives no answer of its own, so the test decides when it
    // is cancelled or completed.
    Store().Script().result = engine::sdk::StoreResult::None;
    const int coins = UserData::m_nCoin();
    int shown = 0;
    // The first callback shows the rewards and the second tells whether the screen is still open.
    // Here it is open, yet the callback must not run, because the purchase is cancelled.
    ASSERT_TRUE(Pack().Buy([&shown](const ItemCountMap& rewards) { shown += rewards.at(99991); }, [] { return true; }));
    EXPECT_EQ(UserData::m_nCoin(), coins) << "nothing before the store answers";
    Store().Events().Cancelled.Invoke("limited_pack");
    EXPECT_FALSE(Pack().Config().isBuy);
    EXPECT_EQ(UserData::m_nCoin(), coins);

    // That Buy starts again shows that the cancelled order no longer stands in the way.
    ASSERT_TRUE(
        Pack().Buy([&shown](const ItemCountMap& rewards) { shown += rewards.at(99991); }, [] { return false; }));
    Complete("limited_pack", "L-0001");
    EXPECT_EQ(UserData::m_nCoin(), coins + 1500);
    EXPECT_EQ(UserData::GetItemNum(20001), 1);
    EXPECT_EQ(UserData::GetItemNum(10011), 2);
    EXPECT_TRUE(SavedPack().isBuy);
    EXPECT_EQ(shown, 0) << "the screen had closed: the goods are in, nothing shows";
    EXPECT_FALSE(Pack().Buy({}, {})) << "a bought pack starts nothing";
    // A second completion under another order number finds the pack already bought and adds
    // nothing: the balance stays at 1500 above the start and does not reach 3000.
    Complete("limited_pack", "L-0002");
    EXPECT_EQ(UserData::m_nCoin(), coins + 1500);
}

TEST_F(OfferManagersTest, APackPurchaseAnsweredAfterAKillIsGrantedOnTheNextRun)
{
    Pack().RefreshConfig(PackJson(5, kNow - 100, kNow + 3600));
    Pick().RefreshConfig(PickJson(3, kNow - 100, kNow + 3600));
    Store().Script().result = engine::sdk::StoreResult::None;
    const int coins = UserData::m_nCoin();
    // Started with empty callbacks and left unanswered, so the purchase is open when the run ends.
    ASSERT_TRUE(Pick().Buy(PickOneManager::kAllPacks, {}, {}));

    // The restart drops what the running game held about the order. The completion that follows
    // can only be granted from what was saved and from what the boot set up again.
    Boot();
    Complete("pick_all", "P-0001");
    EXPECT_EQ(UserData::m_nCoin(), coins + 300);
    EXPECT_EQ(UserData::GetItemNum(20001), 3);
    EXPECT_TRUE(Pick().PickOneConfig().isBuy);
    // A further restart reads the mark back from the save, which shows that it was not merely set
    // in memory.
    Boot();
    EXPECT_TRUE(Pick().PickOneConfig().isBuy) << "saved with the grant";
    EXPECT_FALSE(Pack().Config().isBuy) << "another offer is not touched";

    // The discount gift's bundle, the same way.
    PurchaseManager::Order discount;
    discount.pack = DiscountGiftOffer::Bundle();
    // The bundle is captured by value, since the order itself is moved into Buy on the next line
    // and may not be referred to afterwards.
    discount.grantAndMark = [bundle = discount.pack] { DiscountGiftOffer::GrantAndMark(bundle); };
    ASSERT_TRUE(PurchaseManager::Instance().Buy(std::move(discount)));
    Boot();
    Complete("discount_gift", "D-0001");
    EXPECT_EQ(UserData::DiscountGiftLoc.Buy, 1);
    // The 3 come from the two packs granted above and the 2 from the discount bundle, 5 in all.
    EXPECT_EQ(UserData::GetItemNum(20001), 3 + 2);
    Complete("discount_gift", "D-0002");
    EXPECT_EQ(UserData::GetItemNum(20001), 3 + 2) << "bought: a later completion grants nothing";
}

TEST_F(OfferManagersTest, PickOneMergesByEditionAndSellsEachOptionOnce)
{
    Pick().RefreshConfig(PickJson(3, kNow + 100, kNow + 3600));
    EXPECT_EQ(Pick().PickOneConfig().periods, 0) << "nothing stored and not yet open";
    Pick().RefreshConfig(PickJson(3, kNow - 100, kNow + 3600));
    // Stops the test if the packs did not arrive, since the steps below address them by index.
    ASSERT_EQ(Pick().PickOneConfig().packs.size(), 2u);
    EXPECT_TRUE(Pick().PickOneConfig().IsShowIcon());

    const std::optional<ItemCountMap> all = Pick().Rewards(PickOneManager::kAllPacks);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->at(99991), 300) << "the packs' awards summed, not the buy-all's own";
    EXPECT_EQ(all->at(20001), 3);
    // Packs are counted from 0, so 1 is the second pack with its 200, and 2 is past the end and
    // gives an empty result.
    EXPECT_EQ(Pick().Rewards(1)->at(99991), 200);
    EXPECT_FALSE(Pick().Rewards(2)) << "no third pack";

    Store().Script().result = engine::sdk::StoreResult::None;
    const int coins = UserData::m_nCoin();
    ASSERT_TRUE(Pick().Buy(0, {}, {}));
    Complete("pick_a", "P-0002");
    EXPECT_EQ(UserData::m_nCoin(), coins + 100);
    // Buying one pack closes the whole offer: the icon goes, and the other pack can no longer be
    // bought in this edition.
    EXPECT_FALSE(Pick().PickOneConfig().IsShowIcon());
    EXPECT_FALSE(Pick().Buy(1, {}, {})) << "one option an edition";

    Pick().RefreshConfig(PickJson(3, kNow - 100, kNow + 9000));
    EXPECT_TRUE(Pick().PickOneConfig().isBuy) << "the same edition keeps its purchase";
    EXPECT_EQ(Pick().PickOneConfig().endTime, kNow + 9000);
    // Edition 4 opens only in 5000 seconds but is still taken, because an older edition is stored.
    // The future copy at the top of the test was refused as nothing was stored then. The icon
    // stays hidden until the start.
    Pick().RefreshConfig(PickJson(4, kNow + 5000, kNow + 9000));
    EXPECT_EQ(Pick().PickOneConfig().periods, 4) << "a newer edition replaces, open or not";
    EXPECT_FALSE(Pick().PickOneConfig().isBuy);
    EXPECT_FALSE(Pick().PickOneConfig().IsShowIcon());
    Pick().RefreshConfig(PickJson(2, kNow - 100, kNow + 9000));
    EXPECT_EQ(Pick().PickOneConfig().periods, 4) << "an older one is ignored";
}

// Checks that coins and mark are written together. If a kill could separate them, a player might
// pay and get nothing, or be given the goods and still be offered the pack.
TEST_F(OfferManagersTest, EachOfferGrantAndItsBoughtMarkSurviveAKillAtEveryCommitTogether)
{
    Pack().RefreshConfig(PackJson(5, kNow - 100, kNow + 3600));
    Pick().RefreshConfig(PickJson(3, kNow - 100, kNow + 3600));
    Store().Script().result = engine::sdk::StoreResult::None;
    // Taken once for both flows, so the second must also start from a balance without the first
    // one's grant.
    const int coins = UserData::m_nCoin();
    // One sale to be tried: how it is started, which product the store then completes, how many
    // coins it brings, and where its bought mark is read.
    struct Flow {
        const char* name;
        std::function<bool()> buy;
        const char* product;
        int granted;
        std::function<bool()> marked;
    };
    const std::vector<Flow> flows{
        {"the limited pack", [] { return Pack().Buy({}, {}); }, "limited_pack", 1500,
         [] { return Pack().Config().isBuy; }},
        {"pick-one's buy-all", [] { return Pick().Buy(PickOneManager::kAllPacks, {}, {}); }, "pick_all", 300,
         [] { return Pick().PickOneConfig().isBuy; }},
    };
    // Loads the player's data and both offer records again from what was stored, so the checks see
    // only what had been written when the run was cut off.
    const auto reboot = [] {
        UserData::ResetForNewRun();
        UserData::Init();
        Pack().Load();
        Pick().Load();
    };
    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.name);
        services_test::KillHarness harness(reboot);
        harness.Seed();
        int given = 0;
        const int kills = harness.AtEveryCommit(
            [&flow] {
                // A purchase that does not start ends the attempt as failed, so no completion is
                // raised for an order that was never placed.
                if (!flow.buy()) {
                    return false;
                }
                Complete(flow.product, "K-0001");
                return true;
            },
            [&](std::uint64_t k) {
                const bool marked = flow.marked();
                // Only two outcomes pass. For the limited pack they are no mark with the coins
                // unchanged, or the mark with 1500 more. Coins without the mark fail, and so does
                // the mark without coins.
                EXPECT_EQ(UserData::m_nCoin(), coins + (marked ? flow.granted : 0)) << k;
                given += marked ? 1 : 0;
            });
        EXPECT_GE(kills, 1);
        EXPECT_GT(given, 0);
        // With the check above, given lies between 1 and the number of kills: for 3 kills, from 1
        // to 3. The lower bound rules out a run in which the grant was never seen.
        EXPECT_LT(given, kills + 1);
    }
}

} // namespace
