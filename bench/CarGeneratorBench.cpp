// Cost of the car-level generator on square boards of the default parameters (six barriers, three
// storages, five colours), each level from its own seed. The exit test that every barrier and storage
// trial runs floods the board from the exits once per pass; the per-car search it replaced is timed
// beside it. The ratio case prints the cost per cell of a 32 x 32 board over that of an 8 x 8 one
// (1 is linear in cells) and whether the 32 x 32 board stays within 20 ms.

#include "car_editor/generator/LevelAutoGenerator.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/math/Random.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace {

namespace Gen = LevelAutoGenerator;

enum class Counts { Fixed, Automatic, Hardest };

/// The default parameters on a side x side board: six barriers and three storages (Fixed), or the
/// automatic counts at the default difficulty 3 (about a tenth of the cells are barriers) or at 6 (up
/// to a fifth).
LevelGeneratorConfig Board(int side, Counts counts)
{
    LevelGeneratorConfig config;
    config.width = side;
    config.height = side;
    if (counts != Counts::Fixed) {
        config.difficultyLevel = counts == Counts::Hardest ? 6 : 3;
        config.barrierCount = -1;
        config.storageCount = -1;
    }
    return config;
}

/// Milliseconds for one level of the board from the seed, with the given exit search.
double MillisecondsOf(int side, std::uint32_t seed, Gen::ExitSearch search, Counts counts)
{
    const LevelGeneratorConfig config = Board(side, counts);
    const Gen::ExitSearch before = Gen::GetExitSearch();
    Gen::SetExitSearch(search);
    engine::ScopedLogCapture quiet;
    engine::Random::InitState(seed);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Gen::GenerateLevel(config));
    const auto end = std::chrono::steady_clock::now();
    Gen::SetExitSearch(before);
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void GenerateSquare(benchmark::State& state, Gen::ExitSearch search, Counts counts)
{
    const int side = static_cast<int>(state.range(0));
    std::uint32_t seed = 1;
    double total = 0.0;
    for (auto _ : state) {
        const double ms = MillisecondsOf(side, seed++, search, counts);
        state.SetIterationTime(ms / 1000.0);
        total += ms;
    }
    state.counters["ms"] = total / static_cast<double>(state.iterations());
    state.counters["us_per_cell"] = total * 1000.0 / static_cast<double>(state.iterations()) / (side * side);
}

void GenerateFlood(benchmark::State& state) { GenerateSquare(state, Gen::ExitSearch::FloodFromExits, Counts::Fixed); }
BENCHMARK(GenerateFlood)->Arg(8)->Arg(16)->Arg(32)->UseManualTime()->Unit(benchmark::kMillisecond);

void GenerateFloodAutomatic(benchmark::State& state)
{
    GenerateSquare(state, Gen::ExitSearch::FloodFromExits, Counts::Automatic);
}
BENCHMARK(GenerateFloodAutomatic)->Arg(8)->Arg(16)->Arg(32)->UseManualTime()->Unit(benchmark::kMillisecond);

void GenerateFloodHardest(benchmark::State& state)
{
    GenerateSquare(state, Gen::ExitSearch::FloodFromExits, Counts::Hardest);
}
BENCHMARK(GenerateFloodHardest)->Arg(8)->Arg(16)->Arg(32)->UseManualTime()->Unit(benchmark::kMillisecond);

void GeneratePerCarSearch(benchmark::State& state)
{
    GenerateSquare(state, Gen::ExitSearch::SearchPerCar, Counts::Fixed);
}
BENCHMARK(GeneratePerCarSearch)
    ->Arg(8)
    ->Arg(16)
    ->Arg(32)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void GeneratePerCarSearchAutomatic(benchmark::State& state)
{
    GenerateSquare(state, Gen::ExitSearch::SearchPerCar, Counts::Automatic);
}
BENCHMARK(GeneratePerCarSearchAutomatic)
    ->Arg(8)
    ->Arg(16)
    ->Arg(32)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

/// The ratio case, per kind of counts (0 fixed, 1 automatic, 2 hardest): 20 levels of each size.
void LinearInCells(benchmark::State& state)
{
    constexpr int kRuns = 20;
    const auto counts = static_cast<Counts>(state.range(0));
    double small = 0.0;
    double large = 0.0;
    for (auto _ : state) {
        small = 0.0;
        large = 0.0;
        for (std::uint32_t seed = 1; seed <= kRuns; ++seed) {
            small += MillisecondsOf(8, seed, Gen::ExitSearch::FloodFromExits, counts);
            large += MillisecondsOf(32, seed, Gen::ExitSearch::FloodFromExits, counts);
        }
    }
    small /= kRuns;
    large /= kRuns;
    const double ratio = (large / (32.0 * 32.0)) / (small / (8.0 * 8.0));
    state.counters["ms_8x8"] = small;
    state.counters["ms_32x32"] = large;
    state.counters["per_cell_ratio"] = ratio;
    state.counters["goal_met"] = large <= 20.0 ? 1.0 : 0.0;
}
BENCHMARK(LinearInCells)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
