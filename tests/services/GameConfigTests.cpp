// The remote game configuration, the tuning values and the run-time globals.
#include "services/ActivitySwitch.h"
#include "services/GameConfig.h"
#include "services/GameData.h"
#include "services/GameService.h"
#include "services/ItemConfig.h"
#include "services/UserData.h"
#include "tests/services/support/ServicesFixture.h"

#include "ads_analytics/GameDebugger.h"
#include "engine/device/Device.h"
#include "engine/log/ScopedLogCapture.h"

#include <gtest/gtest.h>

namespace {

// Feeds configuration text to UserData::InitServerGameDataInfo and reads the effect from the
// static values of GameConfig, UserData and ActivitySwitch. Readable text overwrites them, with
// record defaults for absent members, while empty or unreadable text brings in the shipped
// configuration. The last test follows the run-time globals as the service starts, the network
// changes and the scene changes. These values are process-wide, so a test sets the ones it depends
// on before it acts.
class GameConfigTest : public services_test::ServicesFixture {};

TEST_F(GameConfigTest, AbsentMembersTakeTheRecordDefaults)
{
    // Set before the entry is read: the entry has no member for this value, so 95 has to survive
    // the call.
    GameConfig::nWatchAdGap = 95;
    UserData::InitServerGameDataInfo("{\"IALevel\": 12}");
    EXPECT_EQ(GameConfig::ShowInterstitalLevel, 12);
    EXPECT_EQ(GameConfig::nWatchAdGap, 95) << "the record copies the current value when it is made";
    EXPECT_FALSE(GameConfig::IsReport) << "no isReport turns the level reports off";
    EXPECT_EQ(UserData::GameBannerOpenLevel, 0);
    EXPECT_TRUE(GameConfig::ShowFailShop);
    EXPECT_TRUE(GameConfig::SectionTimeAdd.empty());
}

TEST_F(GameConfigTest, AnEmptyOrUnreadableEntryAppliesTheShippedConfiguration)
{
    // One case for each way to end up with the shipped values: no text, broken JSON, JSON that is
    // no object, and a member of the wrong type.
    const char* entries[] = {"", "{not json", "null", "{\"isReport\": \"yes\"}"};
    for (const char* entry : entries) {
        services_test::ResetServices();
        // Starts as the opposite of the shipped value, so that true afterwards proves the
        // configuration was applied.
        GameConfig::IsReport = false;
        engine::ScopedLogCapture log;
        UserData::InitServerGameDataInfo(entry);
        EXPECT_TRUE(GameConfig::IsReport) << entry;
        EXPECT_EQ(UserData::GameBannerOpenLevel, 2) << entry;
        EXPECT_EQ(GameConfig::ShowInterstitalLevel, 8) << entry;
        EXPECT_EQ(GameConfig::SectionTimeAdd.size(), 2u) << entry;
        // Compares two conditions: the empty entry must log no warning, and the other three must
        // log at least one.
        EXPECT_EQ(std::string(entry).empty(), log.Count(engine::LogLevel::Warning) == 0) << entry;
    }
}

TEST_F(GameConfigTest, SectionTimeAddGivesTheFirstRangeHoldingTheLevel)
{
    // The list arrives as text inside a JSON string, not as a JSON array, which is why a piece
    // such as [a,b,c] can get this far.
    UserData::InitServerGameDataInfo(
        R"({"isReport": true, "sectionTimeAdd": "[[1,10,30],[11,20,60],[5,15,99],[2,3],[a,b,c]]"})");
    ASSERT_EQ(GameConfig::SectionTimeAdd.size(), 3u) << "a piece of two parts and one of words are skipped";
    const struct {
        int level;
        int extra;
    } cases[] = {{1, 30}, {10, 30}, {11, 60}, {15, 60}, {20, 60}, {21, 0}, {0, 0}};
    // Both ends of a range count, and the earlier range wins an overlap: level 10 lies in 1-10 and
    // 5-15 and gets 30, level 15 lies in 11-20 and 5-15 and gets 60. The 99 is therefore never
    // given, and levels 0 and 21 lie in no range and get 0.
    for (const auto& c : cases) {
        EXPECT_EQ(GameConfig::GetLevelTimeAdd(c.level), c.extra) << c.level;
    }
}

TEST_F(GameConfigTest, TheSwitchListStaysEmptyWhateverOpenFlagSays)
{
    // An entry put in beforehand shows that reading the configuration also empties the list,
    // rather than just adding nothing to it.
    ActivitySwitch::Instance().mOpenList.push_back(ActivitySwitchType::GoldReserve);
    UserData::InitServerGameDataInfo(R"({"OpenFlag": "0|1|2|3|4"})");
    for (const auto type :
         {ActivitySwitchType::PickOne, ActivitySwitchType::HornorPass, ActivitySwitchType::GoldReserve,
          ActivitySwitchType::ContinuousGift, ActivitySwitchType::DiscountGift}) {
        EXPECT_FALSE(ActivitySwitch::Instance().IsOpen(type));
    }
}

TEST_F(GameConfigTest, GlobalsFollowTheServiceTheDeviceAndTheScene)
{
    EXPECT_EQ(GameConfig::EnergyMax(), 5) << "without the honour pass";
    EXPECT_TRUE(ItemConfig::bIsEndlessItem(20102));
    EXPECT_TRUE(ItemConfig::bIsEndlessItem(99993));
    EXPECT_FALSE(ItemConfig::bIsEndlessItem(20111));

    GameService& service = GameService::Instance();
    EXPECT_EQ(service.GetGameName(), "testModel") << "before the configuration is loaded";
    EXPECT_TRUE(GameData::DebugMode());
    service.OnInit();
    EXPECT_EQ(GameData::AppName(), "AndroidGameName");
    EXPECT_FALSE(GameData::DebugMode()) << "the shipped configuration is production";
    EXPECT_FALSE(GameDebugger::IsDebug());

    engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(GameData::bIsNetworkAvailable());
    engine::Device::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(GameData::bIsNetworkAvailable());

    // Entering the game scene copies the passed level into LevelChestCache, so the level must be
    // set before the scene changes.
    UserData::SetLevelPass(9);
    GameData::OnChangeScene(GameScene::Game);
    EXPECT_TRUE(GameData::ForceQuitMinusEnergy);
    EXPECT_EQ(UserData::LevelChestCache, 9);
    EXPECT_EQ(GameData::CurScene, GameScene::Game);
    GameData::OnChangeScene(GameScene::Home);
    EXPECT_FALSE(GameData::ForceQuitMinusEnergy);
    EXPECT_EQ(GameData::CurScene, GameScene::Home);
}

} // namespace
