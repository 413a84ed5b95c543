// The configuration tables: the shipped ones load, and broken ones fail their load without stopping
// anything else.
#include "services/ModelManager.h"
#include "services/TaskModels.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/log/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Loads the configuration tables through ModelManager and then asks it for prices, shop entries,
// areas and rewards. The tables are static members that stay empty until a load call fills them,
// so each test loads before it looks anything up. Tests of broken content first write their own
// files into a ResourceCopy, then call Start on its path, and only then load. A failed load shows
// in three places: the returned false, an error in the captured log, and the state the table is
// left in.
class ModelManagerTest : public services_test::ServicesFixture {};

TEST_F(ModelManagerTest, EveryTableTheBootReadsLoads)
{
    engine::ScopedLogCapture log;
    EXPECT_TRUE(ModelManager::LoadLevelConfigs());
    EXPECT_TRUE(ModelManager::LoadOtherConfigs());
    // A loader that logs an error but still returns true passes the two checks above, so the log
    // is counted as well.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    // An ASSERT, because the lines below dereference these optionals, and that is undefined while
    // one of them is empty.
    ASSERT_TRUE(ModelManager::LevelChestList && ModelManager::BuyPropsDict && ModelManager::m_mapShopItemDict &&
                ModelManager::StarChestModel && ModelManager::GoldReserveList && ModelManager::DiscountGiftConfig &&
                ModelManager::m_listDecorateModel);
    EXPECT_EQ(ModelManager::LevelChestList->size(), 3u);
    EXPECT_EQ(ModelManager::BuyPropsDict->size(), 7u);
    for (const GoldReserveData& tier : *ModelManager::GoldReserveList) {
        EXPECT_EQ(tier.CoinList.size(), 3u) << tier.Id;
    }
    ASSERT_EQ(ModelManager::m_listDecorateModel->size(), 2u);
    // A new area in the configuration needs an entry here, since at() throws for a name the map
    // does not hold.
    const std::map<std::string, std::size_t> partCounts{{"Garden", 5u}, {"Pond", 3u}};
    for (const AreaModel& area : *ModelManager::m_listDecorateModel) {
        ASSERT_TRUE(area.m_mapDecorateSceneDict.has_value()) << area.Name;
        EXPECT_EQ(area.m_mapDecorateSceneDict->size(), partCounts.at(area.Name)) << area.Name;
    }
    EXPECT_EQ(ModelManager::DiscountGiftConfig->IntervalTime, 172800);
    EXPECT_EQ(ModelManager::GetPropPrice(10011), 100);
    EXPECT_EQ(ModelManager::GetShopModelByProductID("coins_large")->ID, 1102);
    EXPECT_EQ(ModelManager::GetShopModelByProductID("none"), nullptr);
    EXPECT_EQ(ModelManager::m_mapShopItemDict->at(1).GetRewardDict().at(99993), 3600);
    EXPECT_EQ(ModelManager::LevelChestList->at(0).GetRewardDit().at(99991), 100);
}

TEST_F(ModelManagerTest, PricesDivideCoinsByTheCountOfOnePurchase)
{
    services_test::ResourceCopy resources;
    resources.Write("Configs/BuyProps.json", R"([{"Prop_Id": 1, "Price_Info": {"Coin": 100, "Num": 3}},
                                                 {"Prop_Id": 2, "Price_Info": {"Coin": 100, "Num": 0}}])");
    Start(resources.Path());
    // The file is already in place, yet the price is 0: GetPropPrice looks only at the loaded
    // table and does not load it on demand.
    EXPECT_EQ(ModelManager::GetPropPrice(1), 0) << "the table is not loaded yet";
    ASSERT_TRUE(ModelManager::LoadBuyPropsModel());
    // Integer division drops the remainder: 100 coins for 3 pieces is 33 each.
    EXPECT_EQ(ModelManager::GetPropPrice(1), 33);
    // A Num of 0 cannot be divided by, so the price is 0, the same answer an unknown id gets on
    // the next line.
    EXPECT_EQ(ModelManager::GetPropPrice(2), 0);
    EXPECT_EQ(ModelManager::GetPropPrice(3), 0);
}

TEST_F(ModelManagerTest, ABrokenKeyedTableFailsItsLoadAndALaterCallTriesAgain)
{
    services_test::ResourceCopy resources;
    // Each file fails in its own way: a repeated key here, then a missing file, then JSON cut off
    // in the middle. The level chests below are valid but listed out of order.
    resources.Write("Configs/BuyProps.json", R"([{"Prop_Id": 1}, {"Prop_Id": 1}])");
    resources.Remove("Configs/ShopModel.json");
    resources.Write("Configs/StarChest.json", "[{\"Id\": ");
    // Level 20 stands before level 5, so finding 5 at the front later shows that the loader sorts.
    // Chest_Id gives the same order here, so the test does not fix which of the two fields is the
    // sort key.
    resources.Write("Configs/LevelChest.json", R"([{"Chest_Id": 2, "Level_Id": 20}, {"Chest_Id": 1, "Level_Id": 5}])");
    Start(resources.Path());
    engine::ScopedLogCapture log;
    EXPECT_FALSE(ModelManager::LoadLevelConfigs());
    EXPECT_TRUE(log.Contains("\"Configs/BuyProps\"", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Prop_Id 1 is repeated", engine::LogLevel::Error));
    // The first record with Prop_Id 1 was readable, but a repeated key rejects the whole table; no
    // partial table is kept.
    EXPECT_FALSE(ModelManager::BuyPropsDict.has_value());
    EXPECT_EQ(ModelManager::LevelChestList->front().Level_Id, 5) << "the other table loaded, sorted";
    EXPECT_FALSE(ModelManager::LoadOtherConfigs());
    EXPECT_TRUE(log.Contains("\"Configs/ShopModel\"", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("\"Configs/StarChest\"", engine::LogLevel::Error));
    EXPECT_TRUE(ModelManager::GoldReserveList.has_value()) << "the tables after them still load";

    // The file is mended after the failed load and without a new Start, so success here means the
    // load reads the file again and does not remember the failure.
    resources.Write("Configs/BuyProps.json", R"([{"Prop_Id": 1}, {"Prop_Id": 2}])");
    EXPECT_TRUE(ModelManager::LoadBuyPropsModel());
    EXPECT_EQ(ModelManager::BuyPropsDict->size(), 2u);
}

TEST_F(ModelManagerTest, AnAreaWhosePartsDoNotReadGetsNoPartMap)
{
    services_test::ResourceCopy resources;
    // Parts are keyed by Name, so two parts called Pond cannot both go into the map. Only the
    // second area is affected, and Garden at index 0 keeps its parts.
    resources.Write("Configs/Decoration/Scenes/Pond.json", R"([{"Name": "Pond"}, {"Name": "Pond"}])");
    Start(resources.Path());
    engine::ScopedLogCapture log;
    EXPECT_FALSE(ModelManager::LoadDecorateModel());
    EXPECT_TRUE(log.Contains("part Name \"Pond\" is repeated", engine::LogLevel::Error));
    ASSERT_EQ(ModelManager::m_listDecorateModel->size(), 2u) << "the areas stay";
    EXPECT_TRUE(ModelManager::m_listDecorateModel->at(0).m_mapDecorateSceneDict.has_value());
    EXPECT_FALSE(ModelManager::m_listDecorateModel->at(1).m_mapDecorateSceneDict.has_value());

    // With true, the next area is given only if it has its part map, so Pond is withheld here.
    // With false, the same question returns area 2 whatever state its parts are in.
    const auto [garden, next] = ModelManager::GetCurrentAreaAndNextUnlockAreaByID(1, true);
    ASSERT_NE(garden, nullptr);
    EXPECT_EQ(next, nullptr) << "the next area has no parts";
    EXPECT_EQ(ModelManager::GetCurrentAreaAndNextUnlockAreaByID(1, false).second->ID, 2);
    EXPECT_EQ(ModelManager::GetCurrentAreaAndNextUnlockAreaByID(2, false).second, nullptr) << "the last area";
    EXPECT_EQ(ModelManager::GetCurrentAreaAndLastUnlockAreaByID(2, false).second->ID, 1);
    // An unknown ID gives a null current area. Indexes count from 0, so with two areas index 2 is
    // already one past the end.
    EXPECT_EQ(ModelManager::GetCurrentAreaAndNextUnlockAreaByID(9, false).first, nullptr);
    EXPECT_EQ(ModelManager::GetAreaModelByIndex(2), nullptr);

    resources.Write("Configs/Decoration/Decoration.json", "{not a list");
    // The two areas loaded earlier are gone after the failed reload, but the optional still holds
    // a list. This differs from BuyPropsDict, which has no value at all after a failed load.
    EXPECT_FALSE(ModelManager::ReloadDecorateModel());
    ASSERT_TRUE(ModelManager::m_listDecorateModel.has_value());
    EXPECT_TRUE(ModelManager::m_listDecorateModel->empty()) << "an unreadable area list leaves the empty table";
}

TEST_F(ModelManagerTest, TheDiscountGiftIsReplacedOnlyByARecordThatReads)
{
    // The shipped record has OpenLevel 5. It has to be loaded first, so that the rejected text has
    // something to leave untouched.
    ASSERT_TRUE(ModelManager::LoadDiscountGiftConfig());
    engine::ScopedLogCapture log;
    ModelManager::RefreshDiscountGift("{\"OpenLevel\": ");
    EXPECT_TRUE(log.Contains("创建失败，DiscountGift错误！", engine::LogLevel::Error));
    EXPECT_EQ(ModelManager::DiscountGiftConfig->OpenLevel, 5);
    // A record that names just one field still counts as readable and replaces the old one.
    ModelManager::RefreshDiscountGift("{\"OpenLevel\": 4}");
    EXPECT_EQ(ModelManager::DiscountGiftConfig->OpenLevel, 4);
}

TEST_F(ModelManagerTest, TaskRecordsReadTheirSmallTextFormats)
{
    TaskModel task;
    // Rewards are id:count entries joined by '#'. A single entry gets no box: the sprite is null
    // and Box stays empty.
    task.Reward = "99991:10";
    EXPECT_EQ(task.GetBoxSprite(), nullptr);
    EXPECT_EQ(task.Box, "");
    task.Reward = "99991:10#10011:1#10012:1#10013:2";
    // Called for its side effect: it works out the box name from the reward list and stores it in
    // Box, so it has to run before Box is read.
    task.GetBoxSprite();
    EXPECT_EQ(task.Box, "icon_box3");
    EXPECT_EQ(task.RewardLength(), 4);
    EXPECT_EQ(task.GetFirstReward(), std::make_pair(99991, 10));

    TaskModelJson config;
    // The result pairs a number from before the colon with the one after it. Both numbers before
    // the colon are 5, so the test does not tell which of them is returned.
    config.LevelCreateGap = "5-5:12";
    // Text that is not a number reads as 0.
    config.LevelCreateFactor = "x";
    EXPECT_EQ(config.GetShowAndHideGap(), std::make_pair(5, 12));
    EXPECT_EQ(config.GetCreateFactor(), 0);

    engine::ScopedLogCapture log;
    ShopModel broken;
    // One id given twice voids the whole reward: the result is neither 5, 6 nor their sum, but an
    // empty dictionary and a logged error.
    broken.RewardType = "99991:5#99991:6";
    EXPECT_TRUE(broken.GetRewardDict().empty());
    EXPECT_TRUE(log.Contains("shop entry", engine::LogLevel::Error));
}

} // namespace
