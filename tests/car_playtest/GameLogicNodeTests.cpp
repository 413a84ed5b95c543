// The car play-test played through "GameScene" as a designer plays it: taps at the cars, 1/60 s
// frames, the level run in its play-test state.

#include "tests/car_playtest/support/CarLevelRun.h"

namespace {

using CarSceneTesting::CarLevelRun;

class CarPlaytest : public CarLevelRun {};

TEST_F(CarPlaytest, AColumnOfCarsIsWonInOrder)
{
    engine::ScopedLogCapture capture(false);
    GameLogicNode& node = Play("car_win_3x1");
    ASSERT_EQ(node.alreadySlotItems.size(), 3u);
    for (engine::Camera* camera : {node.mainCamera.Get(), node.carCamera.Get()}) {
        EXPECT_FLOAT_EQ(camera->OrthographicSize(), 19.0f);
        EXPECT_FLOAT_EQ(camera->GetTransform().Position().y, -3.0f);
    }
    EXPECT_FALSE(GameRuntimeManager::Instance().IsGameRealStart());

    TapCell(0, 0);
    EXPECT_EQ(Count("CarCanot"), 1);
    EXPECT_TRUE(GameRuntimeManager::Instance().IsGameRealStart()) << "a refused tap starts the clock";
    Idle(0.5f);

    for (const int row : {2, 1, 0}) {
        TapCell(row, 0);
        EXPECT_TRUE(UntilSlotsFree()) << "row " << row;
    }
    Idle(1.5f); // the last departure
    EXPECT_EQ(Count("CarClick"), 3);
    EXPECT_EQ(Count("CarFull"), 3);
    EXPECT_TRUE(IsOpen<GameWinPanel>());
    EXPECT_TRUE(node.blocksMap.empty());
}

TEST_F(CarPlaytest, TwoParkedCarsWithNoPassengerFail)
{
    engine::ScopedLogCapture capture(false);
    Play("car_fail_2x1");
    TapCell(0, 0);
    Idle(2.0f);
    EXPECT_FALSE(IsOpen<GameFailPanel>());
    TapCell(0, 1);
    Idle(2.0f);
    int fails = 0;
    for (const engine::LogEntry& entry : capture.Entries()) {
        fails += entry.message == "Game Fail!! 所有车位已满且无乘客在路上或排队" ? 1 : 0;
    }
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(IsOpen<GameFailPanel>());
}

} // namespace
