// The item map and its single write, reward grants and the report snapshot.
#include "services/EncryptSet.h"
#include "services/HttpUtils.h"
#include "services/ModelManager.h"
#include "services/UserData.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/arch/Event.h"
#include "engine/core/Clock.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/notify/AppMessenger.h"
#include "home/EnergyController.h"
#include "progression_events/space_trip/SpaceTripManager.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::PlayerPrefs;

// The fixture boots a profile and records what UserData announces: changed item ids through the
// messenger, timed grants and prop counts through the architecture's events. The tests add items
// and then compare these lists with the counts in memory and the text in PlayerPrefs.
class UserDataItemsTest : public services_test::ServicesFixture {
protected:
    UserDataItemsTest()
    {
        // The boot comes before the listeners, so nothing it announces gets into the lists.
        BootProfile();
        AppMessenger::Instance().AddListener<int>(static_cast<int>(MessageDefines::ItemChange),
                                                  [this](int id) { itemChanges.push_back(id); });
        timed = AppArchitecture::Interface().RegisterEvent<EvtInfinitePropGet>(
            [this](const EvtInfinitePropGet& e) { timedGrants.push_back({e.PropID, e.Seconds}); });
        props = AppArchitecture::Interface().RegisterEvent<EvtPropChange>(
            [this](const EvtPropChange& e) { propChanges.push_back({e.PropId, e.Count}); });
    }

    std::vector<int> itemChanges;
    std::vector<std::pair<int, int>> timedGrants;
    std::vector<std::pair<int, int>> propChanges;
    // The subscriptions are declared after the vectors and so destroyed before them; their
    // handlers cannot write to a list that is already gone.
    engine::ScopedSubscription timed;
    engine::ScopedSubscription props;
};

TEST_F(UserDataItemsTest, TheItemWriteRefusesNegativeResultsAndDropsZeroEntries)
{
    ASSERT_TRUE(UserData::bAddItem(99991, 30));
    // A pre-selection is set so that the refused spend below can be seen to drop it.
    UserData::CacheSelectItemAddItem(99991);
    // 30 - 50 would be -20, so the write is refused and both the count and the saved text keep 30.
    EXPECT_FALSE(UserData::bAddItem(99991, -50)) << "-50 with 30 coins";
    EXPECT_EQ(UserData::m_nCoin(), 30);
    EXPECT_EQ(PlayerPrefs::GetString("Bramblo_Item"), "99991:30");
    EXPECT_FALSE(UserData::CacheSelectIsHaveItem(99991)) << "a refused spend still drops the pre-selection";

    // 30 + 20 makes exactly 50, so the next spend ends at 0, which is allowed. The second item
    // shows that removing the coin entry leaves the rest of the text in place.
    ASSERT_TRUE(UserData::bAddItem(99991, 20));
    ASSERT_TRUE(UserData::bAddItem(10011, 2));
    EXPECT_TRUE(UserData::bAddItem(99991, -50)) << "-50 with 50 coins";
    EXPECT_EQ(UserData::GetItemNum(99991), 0);
    EXPECT_EQ(UserData::m_mapItemDict.count(99991), 0u) << "a count of 0 removes the entry";
    EXPECT_EQ(PlayerPrefs::GetString("Bramblo_Item"), "10011:2");
}

TEST_F(UserDataItemsTest, TimedPropsAndLivesNeverEnterTheMap)
{
    // The count of a timed prop is its duration in seconds. It goes out as an event and the item
    // count stays 0.
    ASSERT_TRUE(UserData::bAddItem(20111, 3600));
    EXPECT_EQ(UserData::GetItemNum(20111), 0);
    ASSERT_EQ(timedGrants.size(), 1u);
    EXPECT_EQ(timedGrants[0], std::make_pair(20111, 3600));

    EnergyController& lives = EnergyController::Instance();
    // 5 - 3 leaves 2 lives, which makes room for the grants below to show.
    ASSERT_TRUE(lives.bAddEnergy(-3));
    EXPECT_EQ(lives.m_nEnergy, 2);
    EXPECT_TRUE(UserData::bAddItem(99995, 2));
    EXPECT_EQ(lives.m_nEnergy, 4);
    EXPECT_EQ(UserData::GetItemNum(99995), 0);
    // The refusal follows from the item count: it is 0 for lives, and 0 - 1 is negative, although
    // 4 lives are there. Lives are spent through EnergyController.
    EXPECT_FALSE(UserData::bAddItem(99995, -1)) << "lives are never counted, so a spend through items is refused";
    EXPECT_EQ(lives.m_nEnergy, 4);
    // 4 + 10 would exceed the maximum. The surplus is dropped and the call still succeeds.
    EXPECT_TRUE(UserData::bAddItem(99995, 10));
    EXPECT_EQ(lives.m_nEnergy, GameConfig::EnergyMax()) << "capped at the maximum";
    EXPECT_EQ(PlayerPrefs::GetString("Bramblo_Item"), "99991:0") << "only the seeded coins are in the map";
}

TEST_F(UserDataItemsTest, ItemChangeIsSentForSpendsBroadcastsAndOrdinaryItems)
{
    // Gains of 99991, 99994 and 99993 stay silent unless a broadcast is asked for, as the first
    // two rows show for coins. A spend is announced without the flag, and so are gains of the
    // other ids.
    const struct {
        int id;
        int delta;
        bool broadcast;
        bool sent;
    } cases[] = {
        {99991, 100, false, false}, {99991, 100, true, true}, {99991, -10, false, true}, {99994, 5, false, false},
        {99993, 60, false, false},  {10012, 1, false, true},  {500001, 1, false, true},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so the size checked below belongs to this one call.
        itemChanges.clear();
        ASSERT_TRUE(UserData::bAddItem(c.id, c.delta, c.broadcast)) << c.id;
        EXPECT_EQ(itemChanges.size(), c.sent ? 1u : 0u) << c.id << " " << c.delta << " " << c.broadcast;
    }
    // Both 10012 and 500001 sent ItemChange, but just the first is a game prop and sent its count
    // as well.
    EXPECT_EQ(propChanges, (std::vector<std::pair<int, int>>{{10012, 1}})) << "game props announce their count";
}

TEST_F(UserDataItemsTest, StarsUpdateTheRankingAndItsUpload)
{
    // Four passed levels make level 5 the one to play, which is the number the ranking carries.
    UserData::SetLevelPass(4);
    const int uploads = HttpUtils::ReportRankDataCount();
    ASSERT_TRUE(UserData::bAddStar(3));
    EXPECT_EQ(UserData::GetStarHave(), 3);
    EXPECT_EQ(UserData::GetSelfRankPackModel().starAmount, 3);
    EXPECT_EQ(UserData::GetSelfRankPackModel().maxLevel, 5) << "the play level";
    EXPECT_EQ(HttpUtils::ReportRankDataCount(), uploads + 1);
}

TEST_F(UserDataItemsTest, RewardGrantsRouteLivesTimeAndBalls)
{
    UserData::AddReward("", '#', ':');
    EXPECT_EQ(PlayerPrefs::GetString("Bramblo_Item"), "99991:0") << "an empty text grants nothing";

    const std::int64_t now = engine::Clock::UnixSeconds();
    // The first separator splits the text into entries, the second splits an id from its count.
    // For 99993 the count is seconds, and the stored value is the moment the unlimited lives end,
    // as a Unix time in text.
    UserData::AddReward("99993:600#10011:2", '#', ':');
    EXPECT_EQ(std::stoll(EncryptSet::GetString("EnergyVipTime", "0")), now + 600) << "ten minutes of unlimited lives";
    EXPECT_EQ(UserData::GetItemNum(10011), 2);
    engine::ScopedLogCapture log;
    // The middle entry has no count. It is logged and skipped, and the entry after it is still
    // read: 10011 goes from 2 to 3 and the coins from 0 to 5.
    UserData::AddReward("10011:1#oops#99991:5", '#', ':');
    EXPECT_TRUE(log.Contains("oops", engine::LogLevel::Warning));
    EXPECT_EQ(UserData::GetItemNum(10011), 3) << "the readable entries are granted";
    EXPECT_EQ(UserData::m_nCoin(), 5);

    const int balls = SpaceTripManager::Instance().ballCount();
    // One grant is split by id: 40000 raises the ball count of the space trip, and the 120 s of
    // 99993 go to a stored cache instead of running at once.
    UserData::AddItemNotBroad(ItemCountMap{{40000, 4}, {99993, 120}, {99991, 10}}, false);
    EXPECT_EQ(SpaceTripManager::Instance().ballCount(), balls + 4);
    EXPECT_EQ(UserData::m_nCacheEnergyNum, 120) << "without the messenger, lives time waits for the fly-in";
    EXPECT_EQ(EncryptSet::GetInt("CacheEnergyNum", 0), 120);
    // The list form adds to the same cache, 120 + 30 = 150, and 99994 raises the flower count.
    UserData::AddItemNotBroad(std::vector<ChestItemInfo>{{99993, 30}, {99994, 2}});
    EXPECT_EQ(UserData::m_nCacheEnergyNum, 150);
    EXPECT_EQ(UserData::m_nFlower(), 2);
    // -1 is no subtraction: it empties the cache, giving 0 and not 149.
    UserData::AddCacheEnergyNum(-1);
    EXPECT_EQ(UserData::m_nCacheEnergyNum, 0);
}

TEST_F(UserDataItemsTest, TheReportSnapshotSumsThePropsAtTheirPrices)
{
    ReportUserData empty = UserData::GetReportUserData();
    EXPECT_EQ(empty.prop_count, 0);
    EXPECT_EQ(empty.prop_value, 0);
    // The fallback "?" would appear if the field were absent, so this shows a present but empty
    // list of props.
    EXPECT_EQ(empty.prop_data.value_or("?"), "");

    // Two at 100 and one at 300 make a count of 3 and a value of 500. In the text, entries are
    // joined by semicolons.
    UserData::bAddItem(10011, 2);
    UserData::bAddItem(20013, 1);
    UserData::SetLevelPass(7);
    UserData::SetIsPurchaseUser(true);
    UserData::AddVideoAdsCount();
    const ReportUserData data = UserData::GetReportUserData();
    EXPECT_EQ(data.level, 7);
    EXPECT_EQ(data.prop_count, 3);
    EXPECT_EQ(data.prop_value, 2 * 100 + 300) << "BuyProps: 10011 is 300/3, 20013 is 900/3";
    EXPECT_EQ(data.prop_data.value_or(""), "10011:2;20013:1");
    EXPECT_EQ(data.iapFlag, 1);
    EXPECT_EQ(data.videoCount, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("VideoAds"), 1) << "the counters are kept without prefix";
    EXPECT_EQ(PlayerPrefs::GetInt("PurchaseFlag"), 1);
}

TEST_F(UserDataItemsTest, ADamagedItemTextKeepsItsReadableEntries)
{
    // The text is written under the kept data folder, so the next start finds it there.
    Start(ANT_RESOURCES_DIR, keptData.Path());
    PlayerPrefs::SetString("Bramblo_Item", "99991:40#junk#10011:2#10011:9");
    // Opened before the start, so a warning is caught whether the text is read there or in the
    // profile boot.
    engine::ScopedLogCapture log;
    Start(ANT_RESOURCES_DIR, keptData.Path());
    BootProfile();
    EXPECT_TRUE(log.Contains("Bramblo_Item", engine::LogLevel::Warning));
    EXPECT_EQ(UserData::m_nCoin(), 40);
    EXPECT_EQ(UserData::GetItemNum(10011), 2) << "the first of a repeated id wins";
}

// A grant of many items is one commit of the store, the item map written once, whichever form it takes.
TEST_F(UserDataItemsTest, AGrantOfManyItemsIsOneCommit)
{
    ItemCountMap items;
    for (int i = 0; i < 200; ++i) {
        // 200 turns spread over three ids give 67, 67 and 66. With the 200 ids from 100000 on,
        // each used once, the grant has 203 entries.
        items[10011 + i % 3] += 1;
        items[100000 + i] = i + 1;
    }
    // Commits are compared as differences, since the boot has already made some.
    std::uint64_t before = PlayerPrefs::CommitCount();
    UserData::AddItemNotBroad(items, false);
    EXPECT_EQ(PlayerPrefs::CommitCount() - before, 1u);
    EXPECT_EQ(UserData::GetItemNum(100199), 200);

    before = PlayerPrefs::CommitCount();
    UserData::AddItemNotBroad(std::vector<ChestItemInfo>{{99991, 5}, {10011, 1}, {10012, 2}});
    EXPECT_EQ(PlayerPrefs::CommitCount() - before, 1u);
    before = PlayerPrefs::CommitCount();
    // The separators are the caller's choice, and this text form must also end in one commit.
    UserData::AddReward("99991_1|10013_1", '|', '_');
    EXPECT_EQ(PlayerPrefs::CommitCount() - before, 1u);
    EXPECT_EQ(UserData::m_nCoin(), 6);
    // The three grants add up per id: 10013 has 66 + 1, 10011 has 67 + 1, 10012 has 67 + 2, and
    // the coins 5 + 1.
    EXPECT_EQ(UserData::GetItemNum(10013), 67);
    EXPECT_EQ(UserData::GetItemNum(10011), 68);
    EXPECT_EQ(UserData::GetItemNum(10012), 69);
    // What the file holds is the whole map of the last grant.
    const std::string saved = PlayerPrefs::GetString("Bramblo_Item");
    EXPECT_NE(saved.find("10013:67"), std::string::npos) << saved;
    EXPECT_NE(saved.find("100199:200"), std::string::npos) << saved;
}

} // namespace
