// Runs per second of the batch simulator on a level of 20 x 20 cells, on one processor and on all of
// them. The work queue should scale with the processors: the designer's batch of every policy at 1,500
// runs each aims at a speed-up of 12 on 15 processors over one processor, both measured in the same run
// (the "speedup" and "efficiency" counters of BM_DesignerBatch), with a run costing about the same
// processor time either way. The chunked runner (with a callback) waits for the slowest run of every
// chunk. Allocations are counted here, as a run's allocator traffic is what its threads share.

#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/level/LevelValidator.h"
#include "ant_logic/simulation/LevelSimulator.h"
#include "ant_logic/simulation/SimBatchRunner.h"
#include "bench/BenchLevels.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace {

// Allocations are counted only while a counting pass runs, so the timed passes pay one load a call.
std::atomic<bool> g_CountAllocations{false};
std::atomic<std::int64_t> g_Allocations{0};

void* Allocate(std::size_t size)
{
    if (g_CountAllocations.load(std::memory_order_relaxed)) {
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align)
{
    if (g_CountAllocations.load(std::memory_order_relaxed)) {
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
    }
    const auto alignment = static_cast<std::size_t>(align);
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr int Side = 20;
constexpr int Colors = 4;
constexpr int Columns = 4;
constexpr int AntsPerBox = 10;
constexpr int RunsPerBatch = 240;

// Four colours in rings about the centre, their ants in boxes of ten dealt round-robin to four
// columns, outer colours first. Its 42 boxes take more than the 20 budgeted taps, so every run settles,
// freezes and plays the greedy continuation to the win: the whole level, every time.
AntLevelConfig BenchLevel()
{
    AntLevelConfig cfg = bench::SquareLevel(
        Side, Colors, Columns,
        [](int r, int c) {
            const int ring = std::min(std::min(r, c), std::min(Side - 1 - r, Side - 1 - c));
            return 1 + std::min(Colors - 1, ring * Colors / (Side / 2));
        },
        bench::BoxesOfAtMost(AntsPerBox));
    cfg.levelId = 9100;
    const LevelValidationResult verdict = LevelValidator::Validate(cfg);
    if (!verdict.Ok) {
        std::fprintf(stderr, "bench level does not validate: %s\n", verdict.Reason.value_or("").c_str());
        std::abort();
    }
    return cfg;
}

const AntLevelConfig& Level()
{
    static const AntLevelConfig level = BenchLevel();
    return level;
}

void Report(benchmark::State& state, int processors)
{
    state.counters["processors"] = processors;
    state.counters["runs_per_s"] = benchmark::Counter(
        static_cast<double>(RunsPerBatch) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// LevelSimulator::RunBatch with one policy: the designer's batch, spread over the processors by the
// work queue.
void BM_RunBatch(benchmark::State& state)
{
    const int processors =
        state.range(0) > 0 ? static_cast<int>(state.range(0)) : SimBatchRunner::MachineProcessorCount();
    for (auto _ : state) {
        const auto results = LevelSimulator::RunBatch(Level(), LevelSimulator::DefaultMasterSeed, RunsPerBatch,
                                                      LevelSimulator::DefaultN, {SimPolicy::Random}, {}, processors);
        benchmark::DoNotOptimize(results.at(SimPolicy::Random).FailureRate);
    }
    Report(state, processors);
}

// The same runs in chunks of one per processor, as the tuner's final runs are played.
void BM_RunBatchChunked(benchmark::State& state)
{
    const int processors = SimBatchRunner::MachineProcessorCount();
    const std::vector<std::int32_t> seeds =
        LevelSimulator::DeriveSeeds(LevelSimulator::DefaultMasterSeed, RunsPerBatch);
    const auto progress = [](std::int32_t, std::int32_t) { return true; };
    for (auto _ : state) {
        const BatchRun batch = SimBatchRunner::Run(Level(), seeds, LevelSimulator::DefaultN, SimPolicy::Random, true,
                                                   progress, processors);
        benchmark::DoNotOptimize(batch.Records.size());
    }
    Report(state, processors);
}

// Seconds of processor time the whole process has used.
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// `antdesign batch` with its default policies at 1,500 runs each, on one processor, on 4 and 8 where the
// machine has more, and on all of them, in three interleaved rounds; each count keeps its fastest round,
// so that a burst of other work on a shared machine spoils one round, not the figure. The iteration's
// time is the fastest round on all processors. Counters: "speedup" (all against one; aim: at least 12
// on 15 processors), "speedup_4" and "speedup_8", the processor time one run takes in those rounds
// ("cpu_ms_per_run_1", "_4", "_8", "_all"; "cpu_ratio": how much more a run costs when every processor
// plays at once) and "allocs_per_run", the allocations of a run.
void BM_DesignerBatch(benchmark::State& state)
{
    constexpr int RunsPerPolicy = 1500;
    constexpr int Rounds = 3;
    // Random and Greedy play every seed; Sequential plays one.
    constexpr double Runs = 2.0 * RunsPerPolicy + 1.0;
    const int processors = SimBatchRunner::MachineProcessorCount();
    struct Played {
        double Seconds = 0;
        double CpuSeconds = 0;
    };
    const auto play = [](int threads, int runsPerPolicy) {
        const auto start = std::chrono::steady_clock::now();
        const double cpu = ProcessCpuSeconds();
        const auto results = LevelSimulator::RunBatch(Level(), LevelSimulator::DefaultMasterSeed, runsPerPolicy,
                                                      LevelSimulator::DefaultN, {}, {}, threads);
        benchmark::DoNotOptimize(results.size());
        return Played{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                      ProcessCpuSeconds() - cpu};
    };
    std::vector<int> counts = {1};
    for (const int count : {4, 8}) {
        if (processors > count) {
            counts.push_back(count);
        }
    }
    if (processors > 1) {
        counts.push_back(processors);
    }
    constexpr int CountedRunsPerPolicy = 50;
    std::int64_t allocations = 0;
    std::map<int, Played> best;
    for (auto _ : state) {
        g_Allocations.store(0);
        g_CountAllocations.store(true);
        play(1, CountedRunsPerPolicy);
        g_CountAllocations.store(false);
        allocations = g_Allocations.load();
        best.clear();
        for (int round = 0; round < Rounds; ++round) {
            for (const int count : counts) {
                const Played played = play(count, RunsPerPolicy);
                Played& kept = best[count];
                if (kept.Seconds == 0 || played.Seconds < kept.Seconds) {
                    kept = played;
                }
            }
        }
        state.SetIterationTime(best.at(processors).Seconds);
    }
    const Played& alone = best.at(1);
    const Played& all = best.at(processors);
    state.counters["processors"] = processors;
    state.counters["speedup"] = alone.Seconds / all.Seconds;
    state.counters["efficiency"] = alone.Seconds / all.Seconds / processors;
    state.counters["cpu_ms_per_run_1"] = alone.CpuSeconds * 1000.0 / Runs;
    state.counters["cpu_ms_per_run_all"] = all.CpuSeconds * 1000.0 / Runs;
    state.counters["cpu_ratio"] = all.CpuSeconds / alone.CpuSeconds;
    for (const int count : {4, 8}) {
        if (const auto it = best.find(count); it != best.end() && count != processors) {
            state.counters["speedup_" + std::to_string(count)] = alone.Seconds / it->second.Seconds;
            state.counters["cpu_ms_per_run_" + std::to_string(count)] = it->second.CpuSeconds * 1000.0 / Runs;
        }
    }
    state.counters["allocs_per_run"] = static_cast<double>(allocations) / (2.0 * CountedRunsPerPolicy + 1.0);
}

} // namespace

// Argument 0 means every processor of the machine.
BENCHMARK(BM_RunBatch)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RunBatchChunked)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DesignerBatch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

BENCHMARK_MAIN();
