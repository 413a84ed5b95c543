// The board utilities on engine objects: the flight along the ellipse, its development-view drawing,
// the camera range, the logged side arrays and the seeded grouping.

#include "tests/car_playtest/support/CarSceneFixture.h"

#include "engine/debug/DebugDraw.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/math/Random.h"

#include <cmath>

namespace {

using CarSceneTesting::CarScene;

// Checks the board utilities by their numbers: a flight or drawing is started and the driver then
// steps exact frame times, while the camera, array, grouping and path functions are called
// directly and compared with values worked out here. The scene supplies the camera, grid and node
// they need.
class GameUtilScene : public CarScene {};

TEST_F(GameUtilScene, ACarFliesAlongTheEllipseAndFacesAlongIt)
{
    engine::GameObject& car = engine::GameObject::Create("Car");
    const engine::Vector3 a{0, -10, 0}, b{2, -1, -1.57f};
    // The midpoint of A and B moved by -6 in z, here (1, -5.5, -6.785). The flight has to pass
    // through it at half time.
    const engine::Vector3 c = (a + b) * 0.5f + engine::Vector3{0, 0, -6};
    int arrived = 0;
    GameUtil::MoveAlongEllipseABC(car.GetTransform(), a, b, c, 0.35f, [&arrived] { ++arrived; });
    GameUtil::DrawEllipseTrajectory(a, b, c, 50, 10.0f);
    // Frames of a tenth of the flight: half-way is C exactly, the end is B.
    driver.Step(5, 0.035f);
    // Five frames of 0.035 s are 0.175 s, half of the 0.35 s flight.
    EXPECT_LT(engine::Vector3::Distance(car.GetTransform().Position(), c), 1e-3f) << "half-way at C";
    const engine::Vector3 facing = car.GetTransform().Forward();
    // At C the path runs parallel to the line from A to B, so a dot product of -1 means the car
    // points exactly backwards along it.
    EXPECT_NEAR(engine::Vector3::Dot(facing, (b - a).Normalized()), -1.0f, 1e-3) << "facing against the travel at C";
    EXPECT_EQ(arrived, 0);
    driver.Step(5, 0.035f);
    EXPECT_EQ(arrived, 1);
    EXPECT_LT(engine::Vector3::Distance(car.GetTransform().Position(), b), 1e-4f) << "ends at B";
    // 50 red segments and five marker lines stay for ten seconds.
    EXPECT_EQ(engine::DebugDraw::Current().size(), 55u);
    driver.StepSeconds(10.0f);
    EXPECT_TRUE(engine::DebugDraw::Current().empty());
}

TEST_F(GameUtilScene, CameraRangeAndTheBeltLog)
{
    camera->GetTransform().SetPosition({0, 2, -20});
    camera->GetTransform().SetEulerAngles({-30, 0, 0});
    camera->SetOrthographicSize(10);
    // The order is bottom, top, centre. Here the centre is 2 + 20 · tan 30° = 13.547 and half the
    // view is 10 / cos 30° = 11.547, so the view runs from 2.0 to 25.094.
    const std::array<float, 3> range = GameUtil::GetCameraVisibleRangeY(*camera);
    const float pitch = -30.0f * 0.017453292f;
    EXPECT_NEAR(range[2], 2.0f + 20.0f * std::tan(std::fabs(pitch)), 1e-3);
    EXPECT_NEAR(range[0], range[2] - 10.0f / std::cos(pitch), 1e-3);
    EXPECT_FLOAT_EQ(GameUtil::GetCameraVisibleTopY(*camera), range[1]);

    engine::ScopedLogCapture log;
    // Places the last of four rows half a unit below the top of the view: 25.094 - 3 · 1.65 - 0.5
    // = 19.644. Four rows have three gaps. The final `true` asks for the log checked below.
    const float start = GameUtil::CalculateTrashStartOffsetY(*camera, 1.65f, 4, 0.5f, true);
    EXPECT_TRUE(log.Contains("=== TrashManager偏移计算 ==="));
    EXPECT_TRUE(log.Contains("角度X=-30.0°"));
    EXPECT_TRUE(log.Contains("配置: 最多4排, 间距=1.65, 顶部边距=0.5"));
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 15);
    // z = -20: the negated z is +20, as the camera range has it.
    EXPECT_NEAR(start, (2.0f + 20.0f * std::tan(std::fabs(pitch))) + 10.0f / std::cos(pitch) - 3 * 1.65f - 0.5f, 1e-3);
}

TEST_F(GameUtilScene, BadSideArraysAreLoggedAndGiveZeros)
{
    const std::vector<int> three{1, 2, 3};
    engine::ScopedLogCapture log;
    EXPECT_EQ(GameUtil::ShiftArray(&three, 1), std::vector<int>(4, 0));
    EXPECT_EQ(GameUtil::FlipX(nullptr), std::vector<int>(4, 0));
    EXPECT_EQ(GameUtil::ProcessArray(&three, 0, false, false), std::vector<int>(4, 0));
    // One error for each call above; a null array is treated like one of the wrong length.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("数组必须为4个元素！", engine::LogLevel::Error));
    const std::vector<int> four{1, 2, 3, 4};
    EXPECT_EQ(GameUtil::ArrayToString(&four), "[1,2,3,4]");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
}

TEST_F(GameUtilScene, TheGroupingIsReproducibleUnderTheSharedSeed)
{
    std::vector<int> data(12);
    std::iota(data.begin(), data.end(), 0);
    // The generator is shared, so it is seeded again before each call; the second would otherwise
    // continue the first one's sequence.
    engine::Random::InitState(5);
    const auto first = GameUtil::FisherYatesRandomGrouping(&data, 3);
    engine::Random::InitState(5);
    EXPECT_EQ(GameUtil::FisherYatesRandomGrouping(&data, 3), first);
    // Twelve values and an argument of 3 give three groups, so the argument is the number of
    // groups; as a group size it would give four.
    EXPECT_EQ(first.size(), 3u);
}

TEST_F(GameUtilScene, PathsOverThePieceMap)
{
    grid->GenerateGridMap(1, 3, -8.0f);
    AddCar(1, 0, BlockColor::Red);
    EXPECT_FALSE(GameUtil::CanReachTop(0, 0, 3, 1, node->blocksMap));
    // The car's own cell does not count as an obstacle, only the cells beyond it.
    EXPECT_TRUE(GameUtil::CanReachTop(1, 0, 3, 1, node->blocksMap));
    EXPECT_FALSE(GameUtil::GetPathToTop(0, 0, 3, 1, node->blocksMap));
    // The utilities look only at the map, under "row_col" keys. The car object still exists, but
    // the way is free.
    node->blocksMap.erase("1_0");
    EXPECT_EQ(GameUtil::GetPathToTop(0, 0, 3, 1, node->blocksMap),
              (std::vector<CarRules::Cell>{{0, 0}, {1, 0}, {2, 0}}));
    // The map is empty now, so the refusal comes from the predicate alone: a cell for which it
    // returns false cannot be crossed.
    EXPECT_FALSE(
        GameUtil::CanReachTop(0, 0, 3, 1, node->blocksMap, [](const std::string& key) { return key != "1_0"; }));
}

} // namespace
