// The dispatch between the stored remote configuration and the event managers: the start-up order,
// the refresh order with its receivers, what is skipped, and a bad text that stops nothing.
#include "tests/events/support/EventsFixture.h"

#include "engine/log/ScopedLogCapture.h"
#include "foundation/notify/NotifyConst.h"
#include "services/EncryptSet.h"
#include "services/RemoteConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using events_test::EventsTest;

// The dispatcher reports each step as a text, and the fixture collects them in call order.
// Comparing the whole list finds a missing step, an extra one and a changed order alike.
class DispatchTest : public EventsTest {
protected:
    DispatchTest()
    {
        // The hook is static and shared, so each test puts in its own, which writes to that test's
        // list. It is set before the test body, so no step goes unrecorded.
        RequestActivityManager::s_Trace = [this](const std::string& step) { steps.push_back(step); };
    }
    static RequestActivityManager& Dispatch() { return RequestActivityManager::Instance(); }
    std::vector<std::string> steps;
};

// The sailing race comes fifteenth of the twenty-one, so the six managers listed after it show
// that its broken save does not stop the start-up.
TEST_F(DispatchTest, StartUpRunsTheTwentyOneManagersInTheirOrderEvenOverABadSave)
{
    // Must be stored before InitAllActivity, because the race reads its save during its OnInit.
    EncryptSet::SetString(SailingRaceManager::SaveKey, "{broken");
    // Opened before the start-up, so that the warning given during it is caught.
    engine::ScopedLogCapture log;
    Dispatch().InitAllActivity();
    const std::vector<std::string> expected = {
        "OnInit MapUpdateManager",       "OnInit GiftPackManager",    "OnInit WatchAdRemoveAdManager",
        "OnInit PearlRushManager",       "OnInit AirshipRaceManager", "OnInit HonorPassManager",
        "OnInit PickOneManager",         "OnInit SoloRaceManage",     "OnInit WinningStreakManager",
        "OnInit LimitedTimePackManager", "OnInit ThreeBoxManager",    "OnInit ContinuousGiftVerticalManager",
        "OnInit ActFreeCoinManager",     "OnInit ClimbingTowerMgr",   "OnInit SailingRaceManager",
        "OnInit HundredRaceManager",     "OnInit TeamCollectManager", "OnInit ContinuousGiftManager",
        "OnInit ConvertStoreManager",    "OnInit SpaceTripManager",   "OnInit CardCollectManager",
    };
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(log.Contains("the saved record does not read", engine::LogLevel::Warning));
    // A groupId of 0 means no group, as in a record that has never joined.
    EXPECT_EQ(Race().PlayerData().groupId, 0) << "the race starts from a new record";
    EXPECT_EQ(EncryptSet::GetString(SailingRaceManager::BadSaveKey, ""), "{broken") << "the bad text is kept aside";
}

// Fills the stored configuration with readable, unreadable, empty and unhandled entries, then runs
// one refresh. Of the twenty names below, eighteen have a receiver. SailingRace, LevelConfig and
// the second HonorPass bring the steps to twenty-one.
TEST_F(DispatchTest, TheRefreshHandsEachStoredEntryOnInOrderSkippingEmptyAndUnhandledOnesThenTellsTheHome)
{
    // FindItem and Unscrew at the end have a stored text but no receiver, so they must leave no
    // step.
    const std::vector<std::string> names = {
        "GiftPack",
        "WatchAdRemoveAd",
        "PearlRush",
        "AirshipRace",
        "HonorPass",
        "PickOne",
        "LimitedTimePack",
        "ThreeBox",
        "SoloRace",
        "WinningStreak",
        "ContinuousGiftVertical",
        "ClimbingTower",
        "HundredRace",
        "TeamCollect",
        "ContinuousGift",
        "ConvertStore",
        "SpaceTrip",
        "CardsCollect",
        "FindItem",
        "Unscrew",
    };
    // An empty object is enough to be handed on; only an empty text counts as no entry.
    for (const std::string& name : names) {
        RemoteConfig::SaveConfig(name, "{}");
    }
    // Saved after the whole list, yet expected between ClimbingTower and HundredRace, so the order
    // comes from the dispatcher and not from the order of saving.
    RemoteConfig::SaveConfig("SailingRace", "{not json"); // one bad text
    RemoteConfig::SaveConfig("LevelConfig", "[]");
    RemoteConfig::SaveConfig("ActFreeCoin", ""); // an empty entry is skipped
    // Gives the race a good configuration to lose, so that the checks at the end can tell whether
    // the bad text overwrote it.
    Store(RunningConfig());
    // The reference is to a list that goes on filling, so it has to be taken before the refresh
    // and read after it.
    const std::vector<int>& homeRefreshes = Listen(NotifyConst::RefreshMainActivity);
    engine::ScopedLogCapture log;
    Dispatch().RefreshAllActivity();

    // The SailingRace step is listed although its text is bad: the entry reaches its receiver, and
    // the reading fails there.
    const std::vector<std::string> expected = {
        "GiftPack -> GiftPackManager",
        "WatchAdRemoveAd -> WatchAdRemoveAdManager",
        "PearlRush -> PearlRushManager",
        "AirshipRace -> AirshipRaceManager",
        "HonorPass -> HonorPassManager",
        "PickOne -> PickOneManager",
        "LimitedTimePack -> LimitedTimePackManager",
        "ThreeBox -> ThreeBoxManager",
        "SoloRace -> SoloRaceManage",
        "WinningStreak -> WinningStreakManager",
        "ContinuousGiftVertical -> ContinuousGiftVerticalManager",
        "ClimbingTower -> ClimbingTowerMgr",
        "SailingRace -> SailingRaceManager",
        "HundredRace -> HundredRaceManager",
        "TeamCollect -> TeamCollectManager",
        "ContinuousGift -> ContinuousGiftManager",
        "ConvertStore -> ConvertStoreManager",
        "SpaceTrip -> SpaceTripManager",
        "CardsCollect -> CardCollectManager",
        "HonorPass -> HonorPassManager", // the level table refreshes the honour pass first
        "LevelConfig -> LevelDataManager",
    };
    EXPECT_EQ(steps, expected);
    // The list holds one value for each notification received, so a single -1 also rules out a
    // notification for each entry.
    EXPECT_EQ(homeRefreshes, (std::vector<int>{-1})) << "one RefreshMainActivity, with no parameter, at the end";
    EXPECT_TRUE(log.Contains("the configuration does not read", engine::LogLevel::Warning));
    // The 7 and the 10 are the values RunningConfig gives when called without arguments.
    EXPECT_EQ(Race().Config().activityId, 7) << "the bad text changed nothing";
    EXPECT_EQ(Race().Config().raceLevelCount, 10);
}

TEST_F(DispatchTest, NamesMatchExactlyAndRefreshPearlRushParsesOnlyItsOwnEntry)
{
    // The entry exists and its text is readable, so only the lower-case name can keep it from the
    // sailing race.
    RemoteConfig::SaveConfig("sailingrace", R"({"activityId":9})");
    RemoteConfig::SaveConfig("PearlRush", "{}");
    Dispatch().ParseConfig("sailingrace");
    // Here there is neither an entry nor a receiver, and the call must pass quietly.
    Dispatch().ParseConfig("Nobody");
    Dispatch().RefreshPearlRush();
    Dispatch().RefreshHonorPass(); // no entry stored
    // Four calls leave one step: two names match no receiver, and HonorPass has a receiver but
    // nothing stored for it.
    EXPECT_EQ(steps, (std::vector<std::string>{"PearlRush -> PearlRushManager"}));
}

} // namespace
