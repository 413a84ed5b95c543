// The shop and offer state of the profile.
#include "services/EncryptSet.h"
#include "services/ModelManager.h"
#include "services/UserData.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/core/Clock.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "home/VoteUIPanel.h"
#include "shop/RemoveAdManager.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::PlayerPrefs;

// Each test starts on a booted profile, and the tests then set levels, clock and tiers directly to
// reach the state they need.
class ShopStateTest : public services_test::ServicesFixture {
protected:
    ShopStateTest() { BootProfile(); }
};

TEST_F(ShopStateTest, PurchaseLimitsAndExpiriesAreCountedPerEntry)
{
    ShopModel pack;
    pack.ID = 77;
    pack.BuyTime = 2;
    pack.LimitedTime = 3600;
    EXPECT_TRUE(UserData::bCanBeBought(&pack));
    // Counts one purchase and answers whether another is allowed: 1 of 2 gives true, 2 of 2 gives
    // false. Calling it just to ask would use up a purchase.
    EXPECT_TRUE(UserData::CanBoughtAfterBought(&pack));
    EXPECT_FALSE(UserData::CanBoughtAfterBought(&pack)) << "after the second purchase";
    EXPECT_EQ(PlayerPrefs::GetString("Bramblo_ShopBoughtIDs"), "77:2");

    // The first call fixes the moment of expiry, 3600 s from now; later calls return what is left
    // of it, so 600 s later 3000 remain. An entry with LimitedTime 0 has no expiry and gives false
    // with 0.
    EXPECT_EQ(UserData::GetShopItemExpire(&pack), std::make_pair(true, 3600));
    engine::Clock::AdvanceSeconds(600.0);
    EXPECT_EQ(UserData::GetShopItemExpire(&pack), std::make_pair(true, 3000)) << "the expiry never moves";
    pack.LimitedTime = 0;
    EXPECT_EQ(UserData::GetShopItemExpire(&pack), std::make_pair(false, 0));

    // The argument is a signed change, so spending is negative. Taking 11 from 10 is refused as a
    // whole and leaves 10; taking 10 is allowed and stores 0.
    EXPECT_FALSE(UserData::bMinusWatchAdLeftTime(-11));
    EXPECT_EQ(UserData::m_nShopWatchAdLeftTime, 10);
    EXPECT_TRUE(UserData::bMinusWatchAdLeftTime(-10));
    EXPECT_EQ(PlayerPrefs::GetInt("Bramblo_ShopWatchAdLeftTime"), 0);
}

TEST_F(ShopStateTest, ABoughtEntryGrantsByItsType)
{
    const ShopModel* removeAds = ModelManager::GetRemoveAdModel();
    ASSERT_NE(removeAds, nullptr);
    EXPECT_EQ(removeAds->ID, 2001);
    UserData::AddShopItem(removeAds);
    EXPECT_TRUE(RemoveAdManager::Instance().IsAdRemoved());
    EXPECT_TRUE(UserData::IsAdRemoved());
    EXPECT_EQ(PlayerPrefs::GetInt("Bramblo_RemovedAd"), 1);

    // One entry can grant several things: coins and items are added at once, while the energy time
    // is held in a cache first.
    UserData::AddShopItem(ModelManager::GetShopModelByProductID("starter_pack"));
    EXPECT_EQ(UserData::m_nCoin(), 2000);
    EXPECT_EQ(UserData::GetItemNum(10011), 2);
    EXPECT_EQ(UserData::m_nCacheEnergyNum, 3600) << "lives time waits for the reward fly-in";
    // A product lookup may come back empty, so a null entry has to be tolerated.
    UserData::AddShopItem(nullptr);
}

TEST_F(ShopStateTest, TheDiscountGiftOpensAWindowAndAnotherAfterTheInterval)
{
    // Play level is the passed level plus one, so 9 passed means playing 10.
    UserData::SetLevelPass(9);
    const std::int64_t opened = engine::Clock::UnixSeconds();
    EXPECT_TRUE(UserData::IsDiscountGiftOpen()) << "play level 10 opens a window";
    EXPECT_EQ(UserData::DiscountGiftLoc.BeginTime, opened);
    // Seconds after the opening: the window includes second 86400 and is shut one second later.
    // Three days after the opening a new one begins. Asking is what opens it, so the query changes
    // BeginTime and saves it.
    const struct {
        double after;
        bool open;
    } cases[] = {{86400, true}, {86401, false}, {3 * 86400, true}};
    for (const auto& c : cases) {
        engine::Clock::SetUnixSeconds(opened + static_cast<std::int64_t>(c.after));
        EXPECT_EQ(UserData::IsDiscountGiftOpen(), c.open) << "+" << c.after << " s";
    }
    EXPECT_EQ(UserData::DiscountGiftLoc.BeginTime, opened + 3 * 86400) << "a new window";
    EXPECT_EQ(EncryptSet::GetData<DiscountGiftLocData>("DiscountGiftDic").BeginTime, opened + 3 * 86400);

    UserData::DiscountGiftBuy();
    EXPECT_FALSE(UserData::IsDiscountGiftOpen()) << "once bought";
    // Takes the purchase back, so that the refusal below can come from the level alone.
    UserData::DiscountGiftLoc.Buy = 0;
    UserData::SetLevelPass(49);
    EXPECT_FALSE(UserData::IsDiscountGiftOpen()) << "play level 50 is past CloseLevel";
}

TEST_F(ShopStateTest, AnUnreadableDiscountGiftRecordStartsAnew)
{
    // Starts again over the kept data, since the record, cut off before its closing brace, has to
    // be stored before the boot that reads it.
    Start(ANT_RESOURCES_DIR, keptData.Path());
    PlayerPrefs::SetString("Bramblo_DiscountGiftDic", "{\"Buy\": \"x\"");
    engine::ScopedLogCapture log;
    BootProfile();
    EXPECT_TRUE(log.Contains("Bramblo_DiscountGiftDic", engine::LogLevel::Warning));
    EXPECT_EQ(UserData::DiscountGiftLoc.Buy, 0);
    EXPECT_EQ(UserData::DiscountGiftLoc.BeginTime, 0);
}

TEST_F(ShopStateTest, TheCoinReserveFillsFromPassedLevelSixUpToItsCapacity)
{
    UserData::SetLevelPass(5);
    UserData::WinAddAmassGoldNum();
    EXPECT_EQ(UserData::m_nAmassGoldNum, 0) << "not open before passed level 6";
    UserData::SetLevelPass(6);
    UserData::WinAddAmassGoldNum();
    EXPECT_EQ(UserData::m_nAmassGoldNum, 500) << "the first win at passed level 6";
    EXPECT_EQ(UserData::CacheAmassGoldNum, 500);
    // The first win gave 500; this one adds 100, so 600 of the 3000 needed for a claim makes a
    // progress of 0.2.
    UserData::WinAddAmassGoldNum();
    EXPECT_EQ(UserData::m_nAmassGoldNum, 600) << "then the tier's AddAmassNum";
    EXPECT_FLOAT_EQ(UserData::GetAmassCanGetPro(), 600.0f / 3000.0f);
    EXPECT_FALSE(UserData::IsCanGetAmassReward());

    // 600 + 2400 is exactly 3000, which already counts as claimable and raises the red count to 1.
    // The next addition is cut at 6000, and reaching that second mark raises the count to 2.
    UserData::AddAmassGoldNum(2400, false);
    EXPECT_TRUE(UserData::IsCanGetAmassReward());
    EXPECT_EQ(UserData::m_nAmassGoldRedCount, 1);
    EXPECT_EQ(UserData::GetRedPointNum("Root|GoldReserve"), 1);
    UserData::AddAmassGoldNum(99999, false);
    EXPECT_EQ(UserData::m_nAmassGoldNum, 6000) << "capped at CoinList[2]";
    EXPECT_EQ(UserData::m_nAmassGoldRedCount, 2);
    EXPECT_TRUE(UserData::IsTotalAmassNum());
    EXPECT_EQ(PlayerPrefs::GetInt("Bramblo_AmassGoldNum"), 6000);

    UserData::AddGetGoldReserveNum(1);
    EXPECT_EQ(UserData::GoldReserveGetLevel(), 2);
    EXPECT_EQ(UserData::GetCurGoldReserveData()->Id, 2);
    // The level would pass the number of tiers, so it is held at 3 and the tier lookup stays in
    // range.
    UserData::AddGetGoldReserveNum(5);
    EXPECT_EQ(UserData::GetCurGoldReserveData()->Id, 3) << "the last tier stays";
    EXPECT_EQ(UserData::GoldReserveGetLevel(), 3);
}

TEST_F(ShopStateTest, WithoutAUsableTierTheReserveNeitherFillsNorCanBeClaimed)
{
    UserData::SetLevelPass(6);
    engine::ScopedLogCapture log;
    // Two unusable setups: no tier at all, and a tier whose CoinList has two values although the
    // cap is read from CoinList[2].
    for (const std::vector<GoldReserveData>& tiers :
         {std::vector<GoldReserveData>{}, std::vector<GoldReserveData>{GoldReserveData{1, {0, 100}, "", "", "", 50}}}) {
        ModelManager::GoldReserveList = tiers;
        UserData::WinAddAmassGoldNum();
        UserData::AddAmassGoldNum(1000, true);
        EXPECT_EQ(UserData::m_nAmassGoldNum, 0);
        EXPECT_FALSE(UserData::IsCanGetAmassReward());
        EXPECT_FALSE(UserData::IsTotalAmassNum());
        EXPECT_EQ(UserData::GetAmassCanGetPro(), 0.0f);
        EXPECT_EQ(UserData::GetCacheAmassPro(), 0.0f);
        EXPECT_EQ(UserData::GoldReserveGetLevel(), 1);
    }
    // An earlier test in the same process may already have used up the warning, so none is
    // accepted as well as one.
    EXPECT_LE(log.Count(engine::LogLevel::Warning), 1u) << "one warning per process";
}

TEST_F(ShopStateTest, PicksRateUsAndTurntableFollowTheirRules)
{
    EXPECT_EQ(UserData::Probabilitys({100}), 0);
    std::set<int> seen;
    // Two choices of weight 50 are drawn 200 times, which makes missing either of them practically
    // impossible.
    for (int i = 0; i < 200; ++i) {
        seen.insert(UserData::Probabilitys({50, 0, 50}));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 2})) << "a weight of 0 never comes up";
    engine::ScopedLogCapture log;
    // The weights add up to 30, not 100, which is logged; the pick itself is not checked.
    UserData::Probabilitys({10, 20});
    EXPECT_TRUE(log.Contains("所有概率值总和不等于100%"));

    const int shown = VoteUIPanel::ShowCount();
    int called = 0;
    UserData::OpenVoteUIPanel(15, [&called] { ++called; });
    EXPECT_EQ(VoteUIPanel::ShowCount(), shown) << "15 is not a rate-us level";
    UserData::OpenVoteUIPanel(20, [&called] { ++called; });
    EXPECT_EQ(VoteUIPanel::ShowCount(), shown + 1);
    UserData::VoteConfirmVote();
    UserData::OpenVoteUIPanel(20, [&called] { ++called; });
    EXPECT_EQ(VoteUIPanel::ShowCount(), shown + 1) << "once voted the callback runs at once";
    // Three opens, three calls: the callback runs when the level shows no panel, for the panel
    // that was shown, and when the vote is already cast.
    EXPECT_EQ(called, 3);
    EXPECT_EQ(PlayerPrefs::GetString("Bramblo_VoteData"), "{\"m_bVoted\":true}");

    // With false the amount is added, so 4 and 4 give 8; with true it replaces the count, so 0
    // resets it. The fallback of -1 in the check tells a stored 0 from a missing key.
    UserData::AddTurntableNum(4, false);
    UserData::AddTurntableNum(4, false);
    EXPECT_EQ(UserData::m_nTurntableNum, 8);
    UserData::AddTurntableNum(0, true);
    EXPECT_EQ(PlayerPrefs::GetInt("Bramblo_TurntableNum", -1), 0);
    EXPECT_FALSE(UserData::IsOpenTurntable());
    UserData::SetLevelPass(15);
    EXPECT_TRUE(UserData::IsOpenTurntable());
    EXPECT_EQ(UserData::ActFreeCoinOpenLevel, 9999) << "no free-coin configuration";
}

} // namespace
