// Cost of the rules engine's frame step on a large level while ants walk, and of the ring scan on the
// same picture mid-game, the floor the step is measured against in the same run. Aims: a frame step
// of 40 x 40 cells, 10 colours and about 60 ants at most 5 us on average, and a frame that runs a
// spawn beat (one that sends out an ant) at most 100 us at its 99th percentile; "floor_us" is the
// fastest of several batches of ring scans, and the "_x_floor" counters give the step against it.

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
            if (Engine->CanClickBox(col)) {
                Engine->AssignBoxFromColumn(col, Commands);
            }
        }
        Engine->OnUpdate(1.0f / 60.0f, Commands);
    }
};

// The large level after ten seconds of play, as the ring scan floor sees it.
std::unique_ptr<Session> MidGame(const AntLevelConfig& level)
{
    auto session = std::make_unique<Session>(level);
    for (int i = 0; i < 600; ++i) {
        session->Frame();
    }
    return session;
}

// One ring scan of the mid-game picture, in microseconds: the fastest of 30 batches of 100 scans, so
// that a busy machine raises it as little as it can.
double ScanRingFloor()
{
    const AntLevelConfig level = LargeLevel();
    const std::unique_ptr<Session> session = MidGame(level);
    const RingScanner scanner(session->Runtime->Grid, nullptr, nullptr, nullptr);
    double best = 1e300;
    std::int32_t color = 1;
    for (int batch = 0; batch < 30; ++batch) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 100; ++i) {
            scanner.ForgetReading();
            benchmark::DoNotOptimize(scanner.ScanRing(color));
            color = color % kColors + 1;
        }
        best = std::min(
            best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / 100.0);
    }
    return best;
}

bool SpawnedAnAnt(const std::vector<ViewCommand>& commands)
{
    return std::any_of(commands.begin(), commands.end(), [](const ViewCommand& c) {
        return c.type == ViewCommand::Type::AntEnterState && c.State == AntState::Spawn;
    });
}

void BM_OnUpdateLargeLevel(benchmark::State& state)
{
    const double floor = ScanRingFloor();
    const AntLevelConfig level = LargeLevel();
    auto session = std::make_unique<Session>(level);
    std::size_t ants = 0;
    std::size_t won = 0;
    std::size_t lost = 0;
    std::vector<double> frames;
    std::vector<double> beats;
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
        benchmark::DoNotOptimize(session->Commands.data());
        frames.push_back(took);
        if (SpawnedAnAnt(session->Commands)) {
            beats.push_back(took);
        }
        ants += session->Engine->Ants().size();
    }
    double total = 0;
    for (const double frame : frames) {
        total += frame;
    }
    const double mean = total / static_cast<double>(frames.size());
    double beatP99 = 0;
    if (!beats.empty()) {
        const auto at = beats.begin() + static_cast<std::ptrdiff_t>(static_cast<double>(beats.size() - 1) * 0.99);
        std::nth_element(beats.begin(), at, beats.end());
        beatP99 = *at;
    }
    state.counters["ants"] = static_cast<double>(ants) / static_cast<double>(frames.size());
    state.counters["won"] = static_cast<double>(won);
    state.counters["lost"] = static_cast<double>(lost);
    state.counters["floor_us"] = floor;
    state.counters["mean_us"] = mean;
    state.counters["beat_p99_us"] = beatP99;
    state.counters["mean_x_floor"] = mean / floor;
    state.counters["beat_p99_x_floor"] = beatP99 / floor;
    state.counters["max_us"] = *std::max_element(frames.begin(), frames.end());
}
BENCHMARK(BM_OnUpdateLargeLevel)->Unit(benchmark::kMicrosecond);

// The ring scan of one colour after ten seconds of play on the large level.
void BM_ScanRingLargeLevelMidGame(benchmark::State& state)
{
    const AntLevelConfig level = LargeLevel();
    const std::unique_ptr<Session> session = MidGame(level);
    const RingScanner scanner(session->Runtime->Grid, nullptr, nullptr, nullptr);
    std::int32_t color = 1;
    for (auto _ : state) {
        scanner.ForgetReading();
        benchmark::DoNotOptimize(scanner.ScanRing(color));
        color = color % kColors + 1;
    }
}
BENCHMARK(BM_ScanRingLargeLevelMidGame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
