// The ant scene's goals: one frame of a 40 x 40 level with 100 ants walking (aim: under 1 ms in
// release), hiding 1,000 picture cubes of one colour, building a 40 x 40 level's views, and a frame with
// ten connect bands, and loading square levels of 100, 300 and 1000 cells a side, fresh and as a replay
// (aim: time linear in the cells; a 300 x 300 level on screen in under 1 s in release).

#include "ant_logic/ant/AntPathSegment.h"
#include "ant_logic/level/AntLevelJson.h"
#include "ant_view/AntViewComponents.h"
#include "ant_view/ant/AntView.h"
#include "ant_view/game/AntGameNode.h"
#include "ant_view/game/AntGameScene.h"
#include "bench/BenchLevels.h"
#include "engine/anim/AnimationComponents.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/testing/Driver.h"
#include "engine/ui/UiComponents.h"
#include "foundation/FoundationComponents.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>

namespace {

// A 40 x 40 picture whose first `firstColourCells` cells (row by row) are colour 3 and the rest colour 5,
// with five columns of boxes carrying exactly those ants.
AntLevelConfig BigLevel(int firstColourCells)
{
    nlohmann::ordered_json level;
    level["levelId"] = 77;
    level["pixelRows"] = 40;
    level["pixelCols"] = 40;
    level["palette"] = {{{"id", 3}, {"r", 9}, {"g", 93}, {"b", 252}}, {{"id", 5}, {"r", 7}, {"g", 178}, {"b", 255}}};
    nlohmann::ordered_json pixels = nlohmann::ordered_json::array();
    for (int i = 0; i < 1600; ++i) {
        pixels.push_back({{"r", i / 40}, {"c", i % 40}, {"color", i < firstColourCells ? 3 : 5}});
    }
    level["pixels"] = pixels;
    level["boxColumns"] = 5;
    nlohmann::ordered_json boxes = nlohmann::ordered_json::array();
    for (const auto& [color, cells] : {std::pair{3, firstColourCells}, std::pair{5, 1600 - firstColourCells}}) {
        for (int left = cells; left > 0; left -= 20) {
            boxes.push_back(
                {{"col", static_cast<int>(boxes.size()) % 5}, {"antCount", std::min(20, left)}, {"color", color}});
        }
    }
    level["boxes"] = boxes;
    AntLevelReadResult read = AntLevelJson::Read(level.dump());
    return *read.Level;
}

struct Scene {
    Scene()
    {
        engine::Log::SetStderrEnabled(false);
        driver = std::make_unique<engine::testing::Driver>(ANT_RESOURCES_DIR);
        engine::RegisterUiComponents();
        engine::RegisterAnimationComponents();
        engine::RegisterPhysicsComponents();
        RegisterFoundationComponents();
        RegisterAntViewComponents();
        AntGameScene::Register(driver->App());
        driver->LoadScene(AntGameScene::Name);
        driver->Step(1);
        node = driver->Find<AntGameNode>("AntGameNode");
    }
    ~Scene() { engine::Log::SetStderrEnabled(true); }

    std::unique_ptr<engine::testing::Driver> driver;
    AntGameNode* node = nullptr;
};

void BM_FrameOfA40x40LevelWith100AntsWalking(benchmark::State& state)
{
    Scene scene;
    scene.node->LoadAndStart(BigLevel(1000));
    scene.driver->Step(40);
    std::vector<ViewCommand> walks;
    for (int id = 0; id < 100; ++id) {
        ViewCommand walk = ViewCommand::Of(ViewCommand::Type::AntEnterState);
        walk.EntityId = 10000 + id;
        walk.Color = 3;
        walk.State = AntState::ToPixel;
        const float x = -7.0f + 0.14f * static_cast<float>(id);
        auto points = std::make_shared<const std::vector<Vec3>>(
            std::vector<Vec3>{Vec3(x, 0.5f, 0), Vec3(x, 14.0f, 0), Vec3(-x, 14.0f, 0)});
        walk.Target = points->back();
        walk.Path = std::make_shared<AntPathSegment>(points, std::vector<float>{500.0f, 500.0f}, 1000.0f);
        walks.push_back(walk);
    }
    scene.node->PlayCommands(walks);
    for (auto _ : state) {
        scene.driver->Step(1);
    }
}
BENCHMARK(BM_FrameOfA40x40LevelWith100AntsWalking)->Unit(benchmark::kMicrosecond);

void BM_HideOneThousandCubesOfOneColour(benchmark::State& state)
{
    Scene scene;
    const AntLevelConfig level = BigLevel(1000);
    std::vector<ViewCommand> hides;
    for (int i = 0; i < 1000; ++i) {
        ViewCommand hide = ViewCommand::Of(ViewCommand::Type::PixelHide);
        hide.PixelCell = GridPos(i % 40, i / 40);
        hides.push_back(hide);
    }
    for (auto _ : state) {
        state.PauseTiming();
        scene.node->LoadAndStart(level);
        scene.driver->Step(1);
        std::vector<ViewCommand> list = hides;
        state.ResumeTiming();
        scene.node->PlayCommands(list);
    }
}
BENCHMARK(BM_HideOneThousandCubesOfOneColour)->Unit(benchmark::kMillisecond);

void BM_LoadA40x40Level(benchmark::State& state)
{
    Scene scene;
    const AntLevelConfig level = BigLevel(1000);
    for (auto _ : state) {
        scene.node->LoadAndStart(level);
        scene.driver->Step(1);
    }
}
BENCHMARK(BM_LoadA40x40Level)->Unit(benchmark::kMillisecond);

// Four colours in 10 x 10 patches, boxes of at most 60 ants over ten columns.
AntLevelConfig SquareLevelOfPatches(int side)
{
    return bench::SquareLevel(
        side, 4, 10, [](int row, int col) { return 1 + (row / 10 + col / 10) % 4; }, bench::BoxesOfAtMost(60));
}

void BM_LoadASquareLevel(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    Scene scene;
    const AntLevelConfig level = SquareLevelOfPatches(side);
    for (auto _ : state) {
        scene.node->LoadAndStart(level);
        scene.driver->Step(1);
    }
    state.SetComplexityN(static_cast<std::int64_t>(side) * side);
}
BENCHMARK(BM_LoadASquareLevel)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Iterations(1)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// A replay of a square level: the same load, after the views of the level before it go back to the pool.
void BM_ReplayASquareLevel(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    Scene scene;
    const AntLevelConfig level = SquareLevelOfPatches(side);
    scene.node->LoadAndStart(level);
    scene.driver->Step(1);
    for (auto _ : state) {
        scene.node->LoadAndStart(level);
        scene.driver->Step(1);
    }
    state.SetComplexityN(static_cast<std::int64_t>(side) * side);
}
BENCHMARK(BM_ReplayASquareLevel)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Iterations(1)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace

// Five columns of four boxes, each column's boxes connected two by two: ten bands rebuilt every frame
// while the heads lift (aim: the bands add no allocation and a few microseconds to a frame).
void BM_FrameWithTenConnectBands(benchmark::State& state)
{
    nlohmann::ordered_json level;
    level["levelId"] = 78;
    level["pixelRows"] = 2;
    level["pixelCols"] = 20;
    level["palette"] = {{{"id", 3}, {"r", 9}, {"g", 93}, {"b", 252}}};
    nlohmann::ordered_json pixels = nlohmann::ordered_json::array();
    for (int i = 0; i < 40; ++i) {
        pixels.push_back({{"r", i / 20}, {"c", i % 20}, {"color", 3}});
    }
    level["pixels"] = pixels;
    level["boxColumns"] = 5;
    nlohmann::ordered_json boxes = nlohmann::ordered_json::array();
    for (int col = 0; col < 5; ++col) {
        for (int idx = 0; idx < 4; ++idx) {
            boxes.push_back(
                {{"col", col}, {"antCount", 2}, {"color", 3}, {"ConnectCol", col}, {"ConnectIdx", idx ^ 1}});
        }
    }
    level["boxes"] = boxes;
    Scene scene;
    scene.node->LoadAndStart(*AntLevelJson::Read(level.dump()).Level);
    scene.driver->Step(2);
    for (auto _ : state) {
        scene.driver->Step(1);
    }
}
BENCHMARK(BM_FrameWithTenConnectBands)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
