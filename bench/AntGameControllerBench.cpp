// Cost of the rules engine's frame step on a large level while ants walk (the aim is at most 50
// microseconds per frame; a 60 fps frame is 16,700), and of the ring scan on the same picture mid-game.

#include "ant_logic/box/AntLevelArena.h"
#include "ant_logic/box/BoxQueue.h"
#include "ant_logic/box/SlotManager.h"
#include "ant_logic/game/AntGameConfig.h"
#include "ant_logic/game/AntGameController.h"
#include "ant_logic/game/GameGeometry.h"
#include "ant_logic/game/Random.h"
#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/level/QueueAssembly.h"
#include "ant_logic/pixel/PixelGrid.h"
#include "ant_logic/pixel/RingScanner.h"
#include "bench/BenchLevels.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 40;
constexpr int kColors = 10;
constexpr int kBoxesPerColor = 3;
constexpr int kColumns = 5;

// 40 x 40 cells in diagonal bands of ten colours, so that every colour meets the edge; three boxes per
// colour share its cells, dealt to five columns in turn.
AntLevelConfig LargeLevel()
{
    return bench::SquareLevel(
        kSide, kColors, kColumns, [](int r, int c) { return 1 + (r + 2 * c) / 3 % kColors; },
        bench::EvenBoxes(kBoxesPerColor));
}

GameGeometry Geometry(float cellSize)
{
    std::vector<Vec3> edges = {Vec3(0, 0.5f, 0), Vec3(-7.5f, 7.5f, 0), Vec3(7.5f, 7.5f, 0), Vec3(0, 14.5f, 0)};
    std::vector<Vec3> starts;
    for (int i = 0; i < 5; ++i)
        starts.emplace_back(-5.0f + 2.5f * static_cast<float>(i), -6.0f, 0.0f);
    return GameGeometry(PathGeometry(edges, starts), WorldGridMapper(Vec3(0, 7.5f, 0), cellSize, kSide, kSide), nullptr,
                        AntHoleGeometry(Vec3(0, -2.5f, 0), 0.5f));
}

// One level attempt, built as the view builds it, played by tapping every column that takes a tap.
struct Session {
    const AntLevelConfig& Level;
    AntLogic::Random Random{20260820u};
    AntLevelArena Arena;
    PixelGrid Grid{kSide, kSide};
    BoxQueue Queue{kColumns, Arena};
    SlotManager Slots;
    AntGameConfig Config;
    std::unique_ptr<AntGameController> Engine;
    std::vector<ViewCommand> Commands;

    explicit Session(const AntLevelConfig& level) : Level(level)
    {
        for (const auto& p : *level.pixels)
            Grid.SetSolid(p->r, p->c, p->color);
        const auto columns = QueueAssembly::Build(level);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            for (const QueueItemSpec& spec : columns[c])
                Queue.Enqueue(static_cast<std::int32_t>(c), QueueAssembly::CreateBox(spec, *level.boxes, Arena));
        }
        Config.CellSize = 13.0f / kSide;
        Engine = std::make_unique<AntGameController>(Grid, Queue, Slots, Config, level.iceBlocks, level.keys,
                                                     level.woodenBlocks, &Random, level.pipes, level.bigBlocks,
                                                     level.caves, level.clamps);
        Engine->SetGeometry(Geometry(Config.CellSize));
        Commands = Engine->ConsumeBindCommands();
    }

    void Frame()
    {
        Commands.clear();
        for (std::int32_t col = 0; col < kColumns && !Engine->IsSlotsFull(); ++col) {
            if (Engine->CanClickBox(col))
                Engine->AssignBoxFromColumn(col, Commands);
        }
        Engine->OnUpdate(1.0f / 60.0f, Commands);
    }
};

void BM_OnUpdateLargeLevel(benchmark::State& state)
{
    const AntLevelConfig level = LargeLevel();
    auto session = std::make_unique<Session>(level);
    std::size_t ants = 0;
    std::size_t frames = 0;
    std::size_t won = 0;
    std::size_t lost = 0;
    double slowest = 0;
    for (auto _ : state) {
        if (session->Engine->IsLevelOver()) {
            state.PauseTiming();
            ++(session->Engine->IsLevelWon() ? won : lost);
            session = std::make_unique<Session>(level);
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        session->Frame();
        const auto took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, took);
        benchmark::DoNotOptimize(session->Commands.data());
        ants += session->Engine->Ants().size();
        ++frames;
    }
    state.counters["ants"] = benchmark::Counter(static_cast<double>(ants) / static_cast<double>(frames));
    state.counters["won"] = static_cast<double>(won);
    // The slowest single frame (a spawn beat that scans and plans for every slot box), in microseconds.
    state.counters["max_us"] = slowest;
    state.counters["lost"] = static_cast<double>(lost);
}
BENCHMARK(BM_OnUpdateLargeLevel)->Unit(benchmark::kMicrosecond);

// The ring scan of one colour after ten seconds of play on the large level.
void BM_ScanRingLargeLevelMidGame(benchmark::State& state)
{
    const AntLevelConfig level = LargeLevel();
    Session session(level);
    for (int i = 0; i < 600; ++i)
        session.Frame();
    const RingScanner scanner(session.Grid, nullptr, nullptr, nullptr);
    std::int32_t color = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scanner.ScanRing(color));
        color = color % kColors + 1;
    }
}
BENCHMARK(BM_ScanRingLargeLevelMidGame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
