#include "home/FightPopManager.h"

#include "events/AirshipRacePanel.h"
#include "events/sailing_race/SailingRacePanel.h"
#include "tests/services/support/ServicesFixture.h"

#include <gtest/gtest.h>

namespace {

class FightPopManagerTest : public services_test::ServicesFixture {
protected:
    FightPopManagerTest() { Pops().Reset(); }
    ~FightPopManagerTest() override { Pops().Reset(); }
    static FightPopManager& Pops() { return FightPopManager::Instance(); }
};

TEST_F(FightPopManagerTest, EachFinishedStageOpensOneTenthOfASecondAfterTheGateOpens)
{
    Pops().AddPop(PopUIType::AirshipRace);
    Pops().AddPop(PopUIType::SailingRace);
    const int airship = AirshipRacePanel::ShowCount();
    const int sailing = SailingRacePanel::ShowCount();
    Pops().IsCheckDialog = true;
    driver->Step(3, 0.03f);
    EXPECT_EQ(AirshipRacePanel::ShowCount(), airship) << "0.1 s has not passed";
    driver->Step(1, 0.03f);
    EXPECT_EQ(AirshipRacePanel::ShowCount(), airship + 1);
    EXPECT_EQ(SailingRacePanel::ShowCount(), sailing);
    EXPECT_TRUE(Pops().IsCheckDialog) << "the panel's destruction at the end of the frame opened the gate again";
    driver->Step(3, 0.03f);
    EXPECT_EQ(SailingRacePanel::ShowCount(), sailing);
    driver->Step(1, 0.03f);
    EXPECT_EQ(SailingRacePanel::ShowCount(), sailing + 1);
    EXPECT_TRUE(Pops().Queue().empty());
}

TEST_F(FightPopManagerTest, AnEmptyQueueClosesTheGateAndAClosedGateHoldsTheQueue)
{
    Pops().IsCheckDialog = true;
    driver->Step(4, 0.03f);
    EXPECT_FALSE(Pops().IsCheckDialog);
    const int airship = AirshipRacePanel::ShowCount();
    Pops().AddPop(PopUIType::AirshipRace);
    driver->Step(20, 0.02f);
    EXPECT_EQ(AirshipRacePanel::ShowCount(), airship) << "kept for the next time the gate opens";
    EXPECT_EQ(Pops().Queue().size(), 1u);
}

} // namespace
