// Cost of the rules engine's frame step on a large level while ants walk (the aim is at most 50
// microseconds per frame; a 60 fps frame is 16,700), and of the ring scan on the same picture mid-game.

#include "ant_logic/game/AntGameController.h"
#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/pixel/PixelGrid.h"
#include "ant_logic/pixel/RingScanner.h"
#include "ant_logic/simulation/HeadlessLevelBuilder.h"
#include "bench/BenchLevels.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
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

// One level attempt, built as the game and the headless runs build it, played by tapping every column
// that takes a tap.
struct Session {
    std::unique_ptr<HeadlessLevelRuntime> Runtime;
    AntGameController* Engine = nullptr;
    std::vector<ViewCommand> Commands;

    explicit Session(const AntLevelConfig& level)
    {
        std::string error;
        Runtime = HeadlessLevelBuilder::Build(level, 20260820, error);
        if (Runtime == nullptr) {
            std::fprintf(stderr, "bench level does not build: %s\n", error.c_str());
            std::abort();
        }
        Engine = Runtime->Controller.get();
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
    const RingScanner scanner(session.Runtime->Grid, nullptr, nullptr, nullptr);
    std::int32_t color = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scanner.ScanRing(color));
        color = color % kColors + 1;
    }
}
BENCHMARK(BM_ScanRingLargeLevelMidGame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
