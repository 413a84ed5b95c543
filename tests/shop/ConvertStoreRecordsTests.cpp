// The exchange store's record: entry counts and pending tokens per level, the merge by activityId, the
// balance through exchanges, the final chest, the token pack and the closing of an ended edition.
#include "tests/shop/support/OfferEventsFixture.h"

#include "engine/device/Device.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/ScopedLogCapture.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "services/EncryptSet.h"
#include "services/RemoteConfig.h"

#include <gtest/gtest.h>

namespace convert_store_records_tests {

using shop_test::OfferEventsTest;

// Drives the exchange store's manager directly, with no UI, through a level's pending tokens, the
// exchanges, the final chest, the bought pack and the end of an edition. The constructor loads
// edition 7, and the tests change the balance, the level or the configuration and then read the
// record back, in places after Load() to show that it was saved. The manager, the user data and
// the device state are shared and reached through static calls, so the order of calls within a
// test matters.
class ConvertStoreRecordsTest : public OfferEventsTest {
protected:
    ConvertStoreRecordsTest() { Manager().DataCheck(Store(7)); }
    // Reachability is global to the device, so a test that goes offline would otherwise leave the
    // tests after it offline too.
    ~ConvertStoreRecordsTest() override { engine::Device::SetInternetReachability(reachability); }

    static ConvertStoreManager& Manager() { return ConvertStoreManager::Instance(); }
    // The index counts from 0 while cell ids count from 1: Cell(0) has id 1. The first three cells
    // cost 10, 20 and 30 tokens.
    static const ConvertStoreCellData& Cell(int index) { return Manager().StoreConfig().storeCells[index]; }
    // Writes the field directly, past the manager's own crediting, to put a test at a chosen
    // balance.
    static void SetBalance(std::int32_t balance) { Manager().StoreData().MyCollectionsCount = balance; }

    // Initialised before the constructor's body runs, so it holds the state from before the test
    // changes anything.
    const engine::NetworkReachability reachability = engine::Device::InternetReachability();
};

TEST_F(ConvertStoreRecordsTest, EachEntryIntoALevelIsWorthLessAndAHiddenStoreCountsNothing)
{
    // The level being played is the one after the last passed, so 36 passed means entries are
    // counted under "37".
    UserData::SetLevelPass(36);
    std::vector<std::int32_t> pending;
    for (int entry = 0; entry < 5; ++entry) {
        Manager().IniFightTemp(true);
        pending.push_back(Manager().GetFightTempCollect());
    }
    EXPECT_EQ(pending, (std::vector<std::int32_t>{10, 5, 2, 1, 1}));
    // Reads the stored text rather than the manager's memory, which proves that the entry count
    // was saved.
    const engine::Json saved = engine::ParseJson(EncryptSet::GetString(ConvertStoreManager::SaveKey, "")).value;
    EXPECT_EQ(saved["PassLevelCount"], engine::Json::parse(R"({"37": 5})"));

    Manager().IniFightTemp(false);
    EXPECT_EQ(Manager().GetFightTempCollect(), 0);
    // Loading again drops whatever was held only in memory, so the 5 shows that the hidden entry
    // did not reach the saved record either.
    Manager().Load();
    EXPECT_EQ(Manager().StoreData().PassLevelCount.at(37), 5) << "not counted while hidden";

    // A won level credits them while online and open.
    Manager().IniFightTemp(true);
    // The sixth entry is worth 1 token, which takes the balance from 0 to 1.
    Manager().AddFightCollectToData();
    EXPECT_EQ(Manager().StoreData().MyCollectionsCount, 1);
    engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Manager().AddFightCollectToData();
    EXPECT_EQ(Manager().StoreData().MyCollectionsCount, 1) << "offline: nothing";
    // Crediting left the pending token in place, and progress still adds to it while offline: 1
    // becomes 2.
    EXPECT_TRUE(Manager().AddFightCollectProgress());
    EXPECT_EQ(Manager().GetFightTempCollect(), 2);
}

TEST_F(ConvertStoreRecordsTest, AHarderPlayLevelReplacesMoreConverts)
{
    // Entries are level#hardness, joined by "|". Hardness 0, 1 and 2 give 1, 2 and 4, but 3 falls
    // back to 1 instead of going on to 8.
    RemoteConfig::SaveConfig("LevelHard", R"({"config": "31#0|32#1|33#2|34#3"})");
    const struct {
        std::int32_t playLevel;
        std::int32_t count;
        const char* why;
    } rows[] = {
        {31, 1, "hardness 0"},
        {32, 2, "hardness 1"},
        {33, 4, "hardness 2"},
        {34, 1, "any other hardness"},
        {35, 1, "a level the table does not list"},
    };
    for (const auto& row : rows) {
        UserData::SetLevelPass(row.playLevel - 1);
        ASSERT_EQ(UserData::PlayLevel(), row.playLevel);
        EXPECT_EQ(Manager().GetConvertsReplaceCount(), row.count) << row.why;
    }
}

TEST_F(ConvertStoreRecordsTest, ANewerIdStartsAFreshRecordAndAnyIdReplacesTheConfiguration)
{
    // The first cell costs 10, so 40 leaves 30. That balance and the exchanged cell are the marks
    // by which the steps below tell a kept record from a fresh one.
    SetBalance(40);
    Manager().CellConvert(Cell(0));
    // The same id with one changed cell: the configuration is replaced and the record stays.
    ConvertStoreConfig same = Store(7);
    same.storeCells[4].amount = 1;
    Manager().RefreshConfig(engine::ToJsonText(same));
    EXPECT_EQ(Cell(4).amount, 1) << "the cells change";
    EXPECT_EQ(Manager().StoreData().MyCollectionsCount, 30);
    EXPECT_TRUE(Manager().CheckCellConverted(1));

    Manager().RefreshConfig(engine::ToJsonText(Store(5, 25)));
    EXPECT_EQ(Manager().StoreConfig().purchaseConfig.propCount, 25) << "an older id is taken as well";
    EXPECT_EQ(Manager().StoreData().MyCollectionsCount, 30);

    // Only here is the id higher than the record's, so the balance falls to 0 and cell 1 counts as
    // not exchanged again.
    Manager().RefreshConfig(engine::ToJsonText(Store(8)));
    EXPECT_EQ(Manager().StoreData().MyCollectionsCount, 0);
    EXPECT_FALSE(Manager().CheckCellConverted(1));
    Manager().Load();
    EXPECT_EQ(Manager().StoreConfig().activityId, 8) << "saved";
}

TEST_F(ConvertStoreRecordsTest, ExchangesSpendTheBalanceOnceAndTheFinalChestEmptiesIt)
{
    // Exactly the price of the cell, which shows that an equal balance is enough and that the
    // exchange leaves 0.
    SetBalance(30);
    const ConvertStoreCellData& thirty = Cell(2);
    EXPECT_TRUE(Manager().CheckCanConvert(thirty));
    const std::int32_t coins = UserData::m_nCoin();
    EXPECT_EQ(Manager().ExchangeCell(thirty).at(99991), 300);
    EXPECT_EQ(Manager().StoreData().MyCollectionsCount, 0);
    EXPECT_TRUE(Manager().CheckCellConverted(thirty.id));
    EXPECT_TRUE(Manager().ExchangeCell(thirty).empty()) << "a second exchange changes nothing";
    Manager().CellConvert(thirty);
    EXPECT_EQ(Manager().StoreData().MyCollectionsCount, 0);
    // Checked after all three calls on the same cell, so a reward credited twice would show as
    // 600.
    EXPECT_EQ(UserData::m_nCoin(), coins + 300);

    SetBalance(25);
    EXPECT_FALSE(Manager().CheckCanConvert(thirty)) << "exchanged";
    EXPECT_FALSE(Manager().CheckCanConvert(Cell(3)));
    // Without an argument the check asks about the store as a whole: 25 tokens reach a cell that
    // is still open.
    EXPECT_TRUE(Manager().CheckCanConvert()) << "the cells of 10 and 20";

    for (int i = 0; i < 9; ++i) {
        Manager().CellConvert(Cell(i));
    }
    // Set after the loop, because exchanges change the balance; a leftover above 0 is needed to
    // see the chest empty it.
    SetBalance(77);
    EXPECT_TRUE(Manager().CheckCanFetchFinalAward());
    Manager().GrantFinalAward();
    EXPECT_EQ(Manager().StoreData().MyCollectionsCount, 0);
    EXPECT_FALSE(Manager().CheckCanFetchFinalAward());
    EXPECT_FALSE(Manager().IsShowIcon(false)) << "done while open";
}

TEST_F(ConvertStoreRecordsTest, RewardTextsAddRepeatedIdsAndSkipEntriesThatAreNotTwoIntegers)
{
    struct Row {
        const char* text;
        ItemCountMap expected;
        std::size_t warnings;
    };
    // In the first row 2 and 3 add up to 5 under one id. The empty piece between two semicolons is
    // skipped silently, while "x,1" and "7" cost one warning each, hence 2.
    const Row rows[] = {
        {"2,2;2,3", {{2, 5}}, 0},
        {"99991,10;;20001,1", {{99991, 10}, {20001, 1}}, 0},
        {"x,1;99991,4;7", {{99991, 4}}, 2},
        {"", {}, 0},
    };
    for (const Row& r : rows) {
        // A new capture for each row keeps the warnings of earlier rows out of the count.
        engine::ScopedLogCapture log;
        ConvertStoreCellData cell{1, 0, r.text};
        EXPECT_EQ(Manager().GetCellAwards(cell), r.expected) << r.text;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), r.warnings) << r.text;
    }
}

TEST_F(ConvertStoreRecordsTest, ABoughtPackCreditsItsTokensOfflineAndAfterTheEndAndClosingDropsTheRest)
{
    std::vector<std::int32_t> changes;
    // The notice carries the new balance as its first parameter. It must be a std::int32_t
    // exactly, since any_cast throws on another integer type.
    NotificationDelegate listener(
        [&](const Notification& n) { changes.push_back(std::any_cast<std::int32_t>(n.param.front())); });
    NotificationController::Instance().RegisterNotify(NotifyConst::ConvertStoreChange, listener);
    engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
    const std::int32_t coins = UserData::m_nCoin();
    Manager().GrantPurchase();
    EXPECT_EQ(Manager().StoreData().MyCollectionsCount, 50);
    EXPECT_EQ(UserData::m_nCoin(), coins + 300);
    EXPECT_EQ(changes, (std::vector<std::int32_t>{50}));
    // The listener writes to a local vector by reference, so it has to be removed before the
    // test's scope ends.
    NotificationController::Instance().RemoveEventListener(NotifyConst::ConvertStoreChange, listener);

    ConvertStoreConfig ended = Store(7);
    // Keeping id 7 keeps the record, so the 50 bought tokens are still there when the edition
    // counts as ended.
    ended.endTime = kNow - 1;
    Manager().DataCheck(ended);
    EXPECT_TRUE(Manager().IsShowIcon(false)) << "ended with tokens left";
    // While tokens are left the icon outlives the end; EnterLast drops them, and with them the
    // reason to show it.
    Manager().EnterLast();
    EXPECT_EQ(Manager().StoreData().MyCollectionsCount, 0);
    EXPECT_FALSE(Manager().IsShowIcon(false));
}

} // namespace convert_store_records_tests
