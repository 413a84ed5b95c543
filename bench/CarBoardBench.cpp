// Cost of building a car play-test board: the scene node's set-up of a generated 8 x 8 level (64
// pieces, about 180 passengers, the wall ring), as every level start and every restart (R) does, and
// the template instantiations it is made of.

#include "car_editor/generator/LevelAutoGenerator.h"
#include "car_playtest/CarGameScene.h"
#include "car_playtest/GameLogicNode.h"
#include "engine/core/Application.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/math/Random.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "engine/ui/UiComponents.h"
#include "foundation/FoundationComponents.h"
#include "shell/ShellComponents.h"
#include "shell/level/LevelDataManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_CarBoardSetUp(benchmark::State& state)
{
    engine::ScopedLogCapture quiet;
    engine::testing::Driver driver(ANT_RESOURCES_DIR);
    RegisterFoundationComponents();
    RegisterShellComponents();
    CarGameScene::Register(driver.App());
    engine::Random::InitState(1);
    LevelDataManager::Instance().DebugRun(
        std::make_shared<GameLevelConfig>(LevelAutoGenerator::GenerateLevel(LevelGeneratorConfig())));
    driver.LoadScene(CarGameScene::kSceneName);
    driver.Step(1);
    GameLogicNode* node = GameLogicNode::Instance();
    if (node == nullptr) {
        state.SkipWithError("no node");
        return;
    }
    for (auto _ : state) {
        node->InitGame();
        state.PauseTiming();
        driver.Step(1); // frees the old board
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CarBoardSetUp)->Unit(benchmark::kMillisecond);

void BM_InstantiateCar(benchmark::State& state)
{
    engine::ScopedLogCapture quiet;
    engine::testing::Driver driver(ANT_RESOURCES_DIR);
    CarGameScene::Register(driver.App());
    engine::GameObject& parent = engine::GameObject::Create("Board");
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) {
            benchmark::DoNotOptimize(engine::Instantiate("Prefabs/Blocks/BlockItem", &parent));
        }
        state.PauseTiming();
        for (engine::GameObject* child : parent.Children()) {
            engine::Destroy(*child);
        }
        driver.Step(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateCar)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
