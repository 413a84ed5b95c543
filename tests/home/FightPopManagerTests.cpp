/*
 * Checks a queue of event panels that opens one at a time, 0.1 s after its gate IsCheckDialog is
 * set. Opening a panel shuts the gate, and the panel's destruction opens it again for the next
 * entry. The fixture clears the shared managers before and after each test and loads the default
 * package first, since a panel comes from it.
 */
#include "home/FightPopManager.h"

#include "events/ActivityViewManager.h"
#include "events/airship_race/AirshipRaceManager.h"
#include "events/airship_race/AirshipRacePanel.h"
#include "events/sailing_race/SailingRaceManager.h"
#include "events/sailing_race/SailingRacePanel.h"
#include "tests/home/support/HomeFixture.h"

#include "engine/assets/AssetPackages.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "services/content/OfflineAssetsManager.h"

#include <gtest/gtest.h>

namespace {

// Has no behaviour of its own; a routine needs a component on a live object to run on.
class RoutineHost : public engine::Component {};

class FightPopManagerTest : public home_test::HomeFixture {
protected:
    FightPopManagerTest()
    {
        Reset();
        // The race's panel comes from the packaged set, once its manager calls it ready.
        engine::assets::AssetPackages::Initialize();
        RoutineHost& host = engine::GameObject::Create("RoutineHost").AddComponent<RoutineHost>();
        bool opened = false;
        host.StartRoutine(engine::RoutineFrom([&]() -> engine::Routine {
            co_await OfflineAssetsManager::Instance().InitDefaultPackage();
            opened = true;
        }));
        // Loading runs over several frames, so frames are stepped here until the routine reports
        // its end.
        driver->StepUntil([&] { return opened; }, 30);
        // Set by hand, so that the race counts as ready without its own update having run.
        SailingRaceManager::Instance().HotUpdateIsReady = true;
    }
    ~FightPopManagerTest() override { Reset(); }
    // Static, so the constructor and the destructor share it. Views are cleared before the
    // packages that panels are loaded from.
    static void Reset()
    {
        Pops().Reset();
        ActivityViewManager::Reset();
        SailingRaceManager::Instance().ResetForNewRun();
        AirshipRaceManager::Instance().ResetForNewRun();
        engine::assets::AssetPackages::Destroy();
        OfflineAssetsManager::Instance().Reset();
    }
    static FightPopManager& Pops() { return FightPopManager::Instance(); }
};

TEST_F(FightPopManagerTest, EachFinishedStageOpensOneTenthOfASecondAfterTheGateOpens)
{
    Pops().AddPop(PopUIType::AirshipRace);
    Pops().AddPop(PopUIType::SailingRace);
    Pops().IsCheckDialog = true;
    // Three frames make 0.09 s, just short of the delay, and the fourth makes 0.12 s.
    driver->Step(3, 0.03f);
    EXPECT_FALSE(ActivityViewManager::HasView<AirshipRacePanel>()) << "0.1 s has not passed";
    driver->Step(1, 0.03f);
    ASSERT_TRUE(ActivityViewManager::HasView<AirshipRacePanel>()) << "the airship's panel is open";
    EXPECT_FALSE(ActivityViewManager::HasView<SailingRacePanel>());
    EXPECT_FALSE(Pops().IsCheckDialog) << "the gate waits for the airship's panel";
    ActivityViewManager::CloseView<AirshipRacePanel>();
    // One frame lets the closed panel be destroyed. The delay then starts anew, so again three
    // frames are too few and the fourth opens the next panel.
    driver->Step(1, 0.03f);
    EXPECT_TRUE(Pops().IsCheckDialog) << "its destruction opened the gate again";
    driver->Step(3, 0.03f);
    EXPECT_FALSE(ActivityViewManager::HasView<SailingRacePanel>());
    driver->Step(1, 0.03f);
    EXPECT_TRUE(ActivityViewManager::HasView<SailingRacePanel>()) << "the race panel is open";
    EXPECT_TRUE(Pops().Queue().empty());
    EXPECT_FALSE(Pops().IsCheckDialog) << "the gate waits for the race panel";
    // Another 0.3 s, three times the delay, shows that time alone does not open the gate while the
    // panel lives.
    driver->Step(10, 0.03f);
    EXPECT_FALSE(Pops().IsCheckDialog);
    ActivityViewManager::CloseView<SailingRacePanel>();
    driver->Step(1, 0.03f);
    EXPECT_TRUE(Pops().IsCheckDialog) << "a panel the queue opened lets it go on when destroyed";
}

TEST_F(FightPopManagerTest, AnEmptyQueueClosesTheGateAndAClosedGateHoldsTheQueue)
{
    Pops().IsCheckDialog = true;
    // 0.12 s is enough for the delay to pass once; with nothing to open, the gate shuts.
    driver->Step(4, 0.03f);
    EXPECT_FALSE(Pops().IsCheckDialog);
    Pops().AddPop(PopUIType::AirshipRace);
    // 0.4 s in all, four times the delay, yet the entry has to stay in the queue because the gate
    // was not set again.
    driver->Step(20, 0.02f);
    EXPECT_FALSE(ActivityViewManager::HasView<AirshipRacePanel>()) << "kept for the next time the gate opens";
    EXPECT_EQ(Pops().Queue().size(), 1u);
}

} // namespace
