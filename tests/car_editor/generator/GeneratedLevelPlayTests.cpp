// A generated level written as the level file's text, read back and play-tested in "GameScene".

#include "car_editor/generator/LevelAutoGenerator.h"
#include "tests/car_playtest/support/CarLevelRun.h"

#include "engine/math/Random.h"

namespace {

class GeneratedLevelPlay : public CarSceneTesting::CarLevelRun {};

TEST_F(GeneratedLevelPlay, AGeneratedLevelLoadsWholeInGameScene)
{
    engine::ScopedLogCapture capture;
    // With this seed the default layout places all three storages and all six barriers.
    engine::Random::InitState(1);
    const std::string text = engine::ToJsonText(LevelAutoGenerator::GenerateLevel(LevelGeneratorConfig()));
    auto level = std::make_shared<GameLevelConfig>();
    ASSERT_TRUE(engine::FromJsonText(text, *level));

    GameLogicNode& node = Play(level);
    EXPECT_EQ(node.blocksMap.size(), 64u);
    ASSERT_TRUE(node.trashManager);
    EXPECT_EQ(node.trashManager->QueueColumnCount(), 3);
    for (auto& [key, piece] : node.blocksMap) {
        ASSERT_TRUE(piece) << key;
        EXPECT_EQ(piece->CanMoveOut, node.CheckBlockCanMoveOut(*piece)) << key;
    }
    EXPECT_FALSE(capture.Contains("创建棋子失败"));
}

} // namespace
